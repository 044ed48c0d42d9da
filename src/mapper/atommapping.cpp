#include "mapper/atommapping_p.h"

#include "model/personimpl.h"

using namespace Qt::StringLiterals;

namespace Orvelle::AtomMapping {

QString alternateLink(const QList<Atom::Link> &links)
{
    for (const Atom::Link &link : links) {
        if (link.rel() == u"alternate")
            return link.href();
    }
    return QString();
}

QList<PersonPtr> persons(const QList<Atom::Person> &persons)
{
    QList<PersonPtr> result;
    result.reserve(persons.size());
    for (const Atom::Person &person : persons)
        result.append(PersonPtr(new PersonImpl(person.name(), person.uri(), person.email())));
    return result;
}

QMultiMap<QString, QDomElement> propertiesOf(const QList<QDomElement> &elements)
{
    QMultiMap<QString, QDomElement> properties;
    for (const QDomElement &element : elements)
        properties.insert(element.namespaceURI() + element.localName(), element);
    return properties;
}

} // namespace Orvelle::AtomMapping
