#include "mapper/enclosureatomimpl_p.h"

#include <limits>

namespace Orvelle {

EnclosureAtomImpl::EnclosureAtomImpl(const Atom::Link &link)
    : m_link(link)
{
}

bool EnclosureAtomImpl::isNull() const
{
    return m_link.isNull();
}

QString EnclosureAtomImpl::url() const
{
    return m_link.href();
}

QString EnclosureAtomImpl::title() const
{
    return m_link.title();
}

QString EnclosureAtomImpl::type() const
{
    return m_link.type();
}

qint64 EnclosureAtomImpl::length() const
{
    return m_link.length();
}

uint EnclosureAtomImpl::duration() const
{
    return 0;
}

} // namespace Orvelle
