// Field precedence: each field is the image child of that name; width and height default to
// 88 and 31 when missing or unreadable. url and link are resolved against the channel link >
// the xml:base in scope > the document's address.
#include "mapper/imagerss2impl_p.h"

#include "rss2/document_p.h"

namespace Orvelle {

ImageRSS2Impl::ImageRSS2Impl(const RSS2::Image &image)
    : m_image(image)
{
}

bool ImageRSS2Impl::isNull() const
{
    return m_image.isNull();
}

QString ImageRSS2Impl::url() const
{
    return RSS2::completeInChannel(m_image, m_image.url());
}

QString ImageRSS2Impl::title() const
{
    return m_image.title();
}

QString ImageRSS2Impl::link() const
{
    return RSS2::completeInChannel(m_image, m_image.link());
}

QString ImageRSS2Impl::description() const
{
    return m_image.description();
}

uint ImageRSS2Impl::width() const
{
    return m_image.width();
}

uint ImageRSS2Impl::height() const
{
    return m_image.height();
}

} // namespace Orvelle
