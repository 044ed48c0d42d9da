/*
 * Presents an Atom category through the abstract Category interface by forwarding each call to the
 * wrapped object, so a null Atom category stays null here.
 */
#include "mapper/categoryatomimpl_p.h"

namespace Orvelle {

CategoryAtomImpl::CategoryAtomImpl(const Atom::Category &category)
    : m_category(category)
{
}

bool CategoryAtomImpl::isNull() const
{
    return m_category.isNull();
}

QString CategoryAtomImpl::term() const
{
    return m_category.term();
}

QString CategoryAtomImpl::scheme() const
{
    return m_category.scheme();
}

QString CategoryAtomImpl::label() const
{
    return m_category.label();
}

} // namespace Orvelle
