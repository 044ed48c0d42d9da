/*
 * Implements an Image whose only data is a URL.
 */
#include "mapper/imagejsonimpl_p.h"

namespace Orvelle {

ImageJSONImpl::ImageJSONImpl(const QString &url) : m_url(url) { }

bool ImageJSONImpl::isNull() const
{
    return m_url.isEmpty();
}

QString ImageJSONImpl::url() const
{
    // A URL that is empty but not null is returned as a null QString, so both cases look alike to
    // a caller testing isNull().
    return m_url.isEmpty() ? QString() : m_url;
}

QString ImageJSONImpl::title() const
{
    return QString();
}

QString ImageJSONImpl::link() const
{
    return QString();
}

QString ImageJSONImpl::description() const
{
    return QString();
}

uint ImageJSONImpl::width() const
{
    return 0;
}

uint ImageJSONImpl::height() const
{
    return 0;
}

} // namespace Orvelle
