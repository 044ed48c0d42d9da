// Field precedence: term = element text (simplified); scheme = domain attribute; label: none.
#include "mapper/categoryrss2impl_p.h"

namespace Orvelle {

// Keeps the category's own wrapper as the owner, so the element taken from it has its document
// alive, just as in the other constructor.
CategoryRSS2Impl::CategoryRSS2Impl(const RSS2::Category &category)
    : m_owner(category)
    , m_element(ElementRef::of(category))
{
}

CategoryRSS2Impl::CategoryRSS2Impl(const ElementWrapper &owner, const ElementRef &element)
    : m_owner(owner)
    , m_element(element)
{
}

bool CategoryRSS2Impl::isNull() const
{
    // The element decides, not the owner: a valid item with a null element still gives a null
    // category.
    return m_element.isNull();
}

QString CategoryRSS2Impl::term() const
{
    return RSS2::Category::categoryOf(m_element);
}

QString CategoryRSS2Impl::scheme() const
{
    return RSS2::Category::domainOf(m_element);
}

QString CategoryRSS2Impl::label() const
{
    return QString();
}

} // namespace Orvelle
