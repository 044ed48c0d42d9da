/*
 * Presents an Atom link as the abstract Enclosure. The link supplies the address, title, type and
 * length, while the duration comes from the entry around it. Each value is read on demand, so the
 * entry must be held as long as the link.
 */
#include "mapper/enclosureatomimpl_p.h"

#include "atom/atomtools_p.h"
#include "extensions/elementaccess_p.h"
#include "extensions/fallbacks_p.h"
#include "mapper/atommapping_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle {

EnclosureAtomImpl::EnclosureAtomImpl(const Atom::Entry &entry, const ElementRef &link)
    : m_entry(entry)
    , m_link(link)
{
}

bool EnclosureAtomImpl::isNull() const
{
    return m_link.isNull();
}

QString EnclosureAtomImpl::url() const
{
    // A null link or a missing href gives a null string here.
    return AtomMapping::linkHref(m_link, m_entry);
}

QString EnclosureAtomImpl::title() const
{
    return m_link.attribute(u"title"_s, QString());
}

QString EnclosureAtomImpl::type() const
{
    return m_link.attribute(u"type"_s, QString());
}

qint64 EnclosureAtomImpl::length() const
{
    return Atom::linkLength(m_link);
}

uint EnclosureAtomImpl::duration() const
{
    // As in RSS: the entry's itunes:duration, shared by all its enclosures.
    return Extensions::itemDuration(Extensions::nodeOf(m_entry));
}

} // namespace Orvelle
