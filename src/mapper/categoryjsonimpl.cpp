/*
 * Presents one tag string as a category whose term is the tag, unchanged.
 */
#include "mapper/categoryjsonimpl_p.h"

namespace Orvelle {

CategoryJSONImpl::CategoryJSONImpl(const QString &tag) : m_tag(tag) { }

bool CategoryJSONImpl::isNull() const
{
    // Holds even for an empty tag, as the text is not examined.
    return false;
}

QString CategoryJSONImpl::term() const
{
    return m_tag;
}

QString CategoryJSONImpl::scheme() const
{
    return QString();
}

QString CategoryJSONImpl::label() const
{
    return QString();
}

} // namespace Orvelle
