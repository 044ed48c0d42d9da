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

int EnclosureAtomImpl::length() const
{
    const uint length = m_link.length();
    // A size beyond int would turn negative; treat it like an unusable attribute.
    return length <= uint(std::numeric_limits<int>::max()) ? int(length) : 0;
}

uint EnclosureAtomImpl::duration() const
{
    return 0;
}

} // namespace Orvelle
