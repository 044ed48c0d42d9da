// Field precedence: url, type, length (fileSize) from the media:content attributes;
// title: media:title of the content, its group or item; duration: the content's duration >
// the item's itunes:duration > 0.
#include "mapper/enclosuremediaimpl_p.h"

namespace Orvelle {

EnclosureMediaImpl::EnclosureMediaImpl(const Media::Content &content, uint fallbackDuration)
    : m_content(content)
    , m_fallbackDuration(fallbackDuration)
{
}

bool EnclosureMediaImpl::isNull() const
{
    return m_content.isNull();
}

QString EnclosureMediaImpl::url() const
{
    return m_content.url();
}

QString EnclosureMediaImpl::title() const
{
    return m_content.metadata().title();
}

QString EnclosureMediaImpl::type() const
{
    return m_content.type();
}

qint64 EnclosureMediaImpl::length() const
{
    return m_content.fileSize();
}

uint EnclosureMediaImpl::duration() const
{
    const uint duration = m_content.duration();
    return duration ? duration : m_fallbackDuration;
}

} // namespace Orvelle
