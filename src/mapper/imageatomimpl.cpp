/*
 * Backs the abstract Image with a single URL string: that string alone decides whether the image
 * is null, and the remaining accessors return a null string or 0.
 */
#include "mapper/imageatomimpl_p.h"

namespace Orvelle {

ImageAtomImpl::ImageAtomImpl(const QString &url)
    : m_url(url)
{
}

bool ImageAtomImpl::isNull() const
{
    return m_url.isEmpty();
}

QString ImageAtomImpl::url() const
{
    return m_url;
}

QString ImageAtomImpl::title() const
{
    return QString();
}

QString ImageAtomImpl::link() const
{
    return QString();
}

QString ImageAtomImpl::description() const
{
    return QString();
}

uint ImageAtomImpl::width() const
{
    return 0;
}

uint ImageAtomImpl::height() const
{
    return 0;
}

} // namespace Orvelle
