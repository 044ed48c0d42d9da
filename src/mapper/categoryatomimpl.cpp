/*
 * Presents an Atom category element as the abstract Category, reading its attributes afresh at
 * each call.
 */
#include "mapper/categoryatomimpl_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle {

CategoryAtomImpl::CategoryAtomImpl(const ElementWrapper &owner, const ElementRef &category)
    : m_owner(owner)
    , m_category(category)
{
}

bool CategoryAtomImpl::isNull() const
{
    // Null follows the element alone, whatever the state of the owner.
    return m_category.isNull();
}

// As Atom::Category reads them.
QString CategoryAtomImpl::term() const
{
    // The null default keeps a missing term distinct from an empty one.
    return m_category.attribute(u"term"_s, QString());
}

QString CategoryAtomImpl::scheme() const
{
    return m_category.attribute(u"scheme"_s, QString());
}

QString CategoryAtomImpl::label() const
{
    return m_category.attribute(u"label"_s, QString());
}

} // namespace Orvelle
