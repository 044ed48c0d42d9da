#ifndef ORVELLE_MAPPER_ENCLOSUREATOMIMPL_P_H
#define ORVELLE_MAPPER_ENCLOSUREATOMIMPL_P_H

#include <Orvelle/atom/entry.h>
#include "core/elementref_p.h"
#include <Orvelle/model/enclosure.h>

namespace Orvelle {

class EnclosureAtomImpl : public Enclosure
{
public:
    // `link` is a link of `entry`, which keeps its document alive and, for a link without an
    // xml:base of its own, gives the base in scope.
    EnclosureAtomImpl(const Atom::Entry &entry, const ElementRef &link);

    bool isNull() const override;
    QString url() const override;
    QString title() const override;
    QString type() const override;
    qint64 length() const override;
    uint duration() const override;

private:
    Atom::Entry m_entry;
    ElementRef m_link;
};

} // namespace Orvelle

#endif
