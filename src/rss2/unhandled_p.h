#ifndef ORVELLE_RSS2_UNHANDLED_P_H
#define ORVELLE_RSS2_UNHANDLED_P_H

#include <QDomElement>
#include <QList>
#include <QMultiMap>
#include <QPair>
#include <QString>

namespace Orvelle::RSS2 {

using ElementName = QPair<QString, QString>; // namespace URI, local name

/// Direct child elements of `parent` whose name is not in `handled`, in document order.
QList<QDomElement> unhandledChildren(const QDomElement &parent, const QList<ElementName> &handled);

/// The elements keyed by namespace URI followed by local name; repeated names keep every element.
QMultiMap<QString, QDomElement> propertiesByName(const QList<QDomElement> &elements);

} // namespace Orvelle::RSS2

#endif
