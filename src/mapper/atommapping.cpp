#include "mapper/atommapping_p.h"

#include <Orvelle/core/constants.h>
#include <Orvelle/model/personimpl.h>

using namespace Qt::StringLiterals;

namespace Orvelle::AtomMapping {

QDomElement alternateLinkElement(const QDomElement &parent)
{
    const QString atom = Atom::atom1Namespace();
    const QString link = u"link"_s;
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement() || node.localName() != link || node.namespaceURI() != atom)
            continue;
        const QDomElement element = node.toElement();
        if (element.attribute(u"rel"_s, u"alternate"_s) == u"alternate")
            return element;
    }
    return QDomElement();
}

QString alternateLink(const QDomElement &parent)
{
    // Reading every link would make a wrapper per link; only the chosen href needs one, for the
    // xml:base in scope of that link.
    const QDomElement link = alternateLinkElement(parent);
    return link.isNull() ? QString() : Atom::Link(link).href();
}

QList<PersonPtr> persons(const QList<Atom::Person> &persons)
{
    QList<PersonPtr> result;
    result.reserve(persons.size());
    for (const Atom::Person &person : persons)
        result.append(PersonPtr(new PersonImpl(person.name(), person.uri(), person.email())));
    return result;
}

} // namespace Orvelle::AtomMapping
