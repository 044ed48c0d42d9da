// Field precedence: term = element text (simplified); scheme = domain attribute; label: none.
#include "mapper/categoryrss2impl_p.h"

namespace Orvelle {

CategoryRSS2Impl::CategoryRSS2Impl(const RSS2::Category &category)
    : m_category(category)
{
}

bool CategoryRSS2Impl::isNull() const
{
    return m_category.isNull();
}

QString CategoryRSS2Impl::term() const
{
    return m_category.category();
}

QString CategoryRSS2Impl::scheme() const
{
    return m_category.domain();
}

QString CategoryRSS2Impl::label() const
{
    return QString();
}

} // namespace Orvelle
