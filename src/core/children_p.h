#ifndef ORVELLE_CORE_CHILDREN_P_H
#define ORVELLE_CORE_CHILDREN_P_H

#include <Orvelle/core/elementwrapper.h>

#include <QDomElement>
#include <QList>
#include <QMultiMap>
#include <QString>

namespace Orvelle {

// Each of `elements` wrapped as T.
template <typename T>
QList<T> wrapped(const QList<QDomElement> &elements)
{
    QList<T> result;
    result.reserve(elements.size());
    for (const QDomElement &element : elements)
        result.append(T(element));
    return result;
}

// The children `localName` in `namespaceURI` of `parent` (an empty namespace for none), each
// wrapped as T, in document order.
template <typename T>
QList<T> childrenAs(const ElementWrapper &parent, const QString &namespaceURI,
                    const QString &localName)
{
    return wrapped<T>(parent.elementsByTagNameNS(namespaceURI, localName));
}

struct ElementName
{
    QString namespaceURI; // QString() == u""_s: an empty one matches elements in no namespace
    QString localName;
};

// The direct child elements of `parent` that no entry of `handled` names, in document order.
QList<QDomElement> unhandledChildren(const QDomElement &parent, const QList<ElementName> &handled);

// The elements keyed by namespace URI followed by local name; repeated names keep every element.
QMultiMap<QString, QDomElement> propertiesByName(const QList<QDomElement> &elements);

} // namespace Orvelle

#endif
