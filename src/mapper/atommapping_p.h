#ifndef ORVELLE_MAPPER_ATOMMAPPING_P_H
#define ORVELLE_MAPPER_ATOMMAPPING_P_H

#include <Orvelle/atom/link.h>
#include <Orvelle/atom/person.h>
#include <Orvelle/model/person.h>

#include <QDomElement>
#include <QList>
#include <QMultiMap>
#include <QString>

namespace Orvelle::AtomMapping {

// The first Atom <link> child of `parent` whose rel is exactly "alternate" (a link without rel
// counts); null if none.
QDomElement alternateLinkElement(const QDomElement &parent);

// href of alternateLinkElement(), completed against the xml:base in scope; null if none.
QString alternateLink(const QDomElement &parent);

// A new abstract person for each Atom person, in order.
QList<PersonPtr> persons(const QList<Atom::Person> &persons);
// The same for Atom person elements: what Atom::Person reads, in one walk of each.
QList<PersonPtr> persons(const QList<QDomElement> &persons);

} // namespace Orvelle::AtomMapping

#endif
