#ifndef ORVELLE_MAPPER_JSONMAPPING_P_H
#define ORVELLE_MAPPER_JSONMAPPING_P_H

#include <Orvelle/json/object.h>
#include <Orvelle/model/person.h>

#include <QDomElement>
#include <QJsonObject>
#include <QList>
#include <QMultiMap>
#include <QString>
#include <QLatin1String>

namespace Orvelle::JSONMapping {

// Plain text as an HTML fragment, as the other formats give every title.
QString plainTextAsHtml(const QString &text);

// The author objects of "authors" (1.1), else the one "author" of 1.0, of a feed or an item,
// each a new abstract person with the author's url as its uri. Version 1.1 feeds may keep the
// deprecated member for older readers.
QList<PersonPtr> personsOf(const JSON::Object &owner);

// Each member of `object` whose key is not in `handled`, keyed by its JSON key. The value is an
// element named after its JSON type (string, number, boolean, null, array, object) with the key
// in its attribute "key" and the value as its text: a string as it is, anything else as compact
// JSON.
QMultiMap<QString, QDomElement> propertiesOf(
    const JSON::Object &object, const QList<QLatin1String> &handled);

} // namespace Orvelle::JSONMapping

#endif
