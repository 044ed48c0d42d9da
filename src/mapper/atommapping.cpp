#include "mapper/atommapping_p.h"

#include <Orvelle/core/constants.h>
#include "atom/atomtools_p.h"
#include <Orvelle/model/personimpl.h>

using namespace Qt::StringLiterals;

namespace Orvelle::AtomMapping {

QString linkHref(const ElementRef &link, const ElementWrapper &parent)
{
    if (link.isNull())
        return QString();
    // A link without an xml:base of its own has its parent's base in scope, which the parent's
    // wrapper keeps: no wrapper per link, and no walk up the tree for each.
    if (!link.hasAttributeNS(xmlNamespace(), u"base"_s))
        return Atom::linkHref(link, parent);
    return Atom::linkHref(link, link.wrapper());
}

namespace {

PersonPtr person(const ElementRef &element)
{
    // name, email and uri as Atom::Person reads them: the first of each in the Atom namespace.
    static const QString atom = Atom::atom1Namespace();
    ElementRef name;
    ElementRef email;
    ElementRef uri;
    for (ElementRef child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString localName = child.localName();
        ElementRef *slot = localName == u"name" ? &name
            : localName == u"email"              ? &email
            : localName == u"uri"                ? &uri
                                                 : nullptr;
        if (slot && slot->isNull() && child.namespaceUri() == atom)
            *slot = child;
    }
    QString address = uri.trimmedText();
    // A missing or empty uri stays null; the uri element's own xml:base counts.
    address = address.isEmpty() ? QString() : uri.wrapper().completeURI(address);
    return PersonPtr(new PersonImpl(name.trimmedText(), address, email.trimmedText()));
}

} // namespace

QList<PersonPtr> persons(const QList<ElementRef> &persons)
{
    QList<PersonPtr> result;
    result.reserve(persons.size());
    for (const ElementRef &element : persons)
        result.append(person(element));
    return result;
}

QList<PersonPtr> persons(const QList<Atom::Person> &persons)
{
    QList<PersonPtr> result;
    result.reserve(persons.size());
    for (const Atom::Person &each : persons)
        result.append(person(ElementRef::of(each)));
    return result;
}

} // namespace Orvelle::AtomMapping
