#ifndef ORVELLE_MAPPER_ATOMMAPPING_P_H
#define ORVELLE_MAPPER_ATOMMAPPING_P_H

#include <Orvelle/atom/link.h>
#include <Orvelle/atom/person.h>
#include "core/elementref_p.h"
#include <Orvelle/model/person.h>

#include <QList>
#include <QMultiMap>
#include <QString>

namespace Orvelle::AtomMapping {

// href of the Atom link `link`, a child of the element `parent` wraps, completed against the
// xml:base in scope of the link; null for a null link or one without href.
QString linkHref(const ElementRef &link, const ElementWrapper &parent);

// A new abstract person for each Atom person, in order.
QList<PersonPtr> persons(const QList<Atom::Person> &persons);
// The same for Atom person elements: what Atom::Person reads, in one walk of each.
QList<PersonPtr> persons(const QList<ElementRef> &persons);

} // namespace Orvelle::AtomMapping

#endif
