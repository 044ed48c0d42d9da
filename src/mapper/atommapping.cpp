#include "mapper/atommapping_p.h"

#include "core/constants.h"
#include "model/personimpl.h"

using namespace Qt::StringLiterals;

namespace Orvelle::AtomMapping {

QString alternateLink(const QDomElement &parent)
{
    // Reading every link would make a wrapper per link; only the chosen href needs one, for the
    // xml:base in scope of that link.
    const QString atom = Atom::atom1Namespace();
    for (QDomElement child = parent.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.localName() == u"link" && child.namespaceURI() == atom
            && child.attribute(u"rel"_s, u"alternate"_s) == u"alternate")
            return Atom::Link(child).href();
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
