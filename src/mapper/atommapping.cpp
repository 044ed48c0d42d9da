#include "mapper/atommapping_p.h"

#include <Orvelle/core/constants.h>
#include "atom/atomtools_p.h"
#include "core/domtext_p.h"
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

namespace {

PersonPtr person(const QDomElement &element)
{
    // name, email and uri as Atom::Person reads them: the first of each in the Atom namespace.
    static const QString atom = Atom::atom1Namespace();
    QDomElement name;
    QDomElement email;
    QDomElement uri;
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        const QString localName = node.localName();
        QDomElement *slot = localName == u"name" ? &name
            : localName == u"email"              ? &email
            : localName == u"uri"                ? &uri
                                                 : nullptr;
        if (slot && slot->isNull() && node.namespaceURI() == atom)
            *slot = node.toElement();
    }
    QString address = trimmedElementText(uri);
    // A missing or empty uri stays null; the uri element's own xml:base counts.
    address = address.isEmpty() ? QString() : ElementWrapper(uri).completeURI(address);
    return PersonPtr(new PersonImpl(trimmedElementText(name), address,
                                    trimmedElementText(email)));
}

} // namespace

QList<PersonPtr> persons(const QList<QDomElement> &persons)
{
    QList<PersonPtr> result;
    result.reserve(persons.size());
    for (const QDomElement &element : persons)
        result.append(person(element));
    return result;
}

QList<PersonPtr> persons(const QList<Atom::Person> &persons)
{
    QList<PersonPtr> result;
    result.reserve(persons.size());
    for (const Atom::Person &each : persons)
        result.append(person(each.element()));
    return result;
}

} // namespace Orvelle::AtomMapping
