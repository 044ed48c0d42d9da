/*
 * Presents a JSON feed attachment as the abstract Enclosure, forwarding to it on each call; just
 * the url and the duration are converted.
 */
#include "mapper/enclosurejsonimpl_p.h"

#include "mapper/itemtools_p.h"

#include <cmath>
#include <limits>

namespace Orvelle {

EnclosureJSONImpl::EnclosureJSONImpl(const JSON::Attachment &attachment, const QString &base)
    : m_attachment(attachment)
    , m_base(base)
{
}

bool EnclosureJSONImpl::isNull() const
{
    return m_attachment.isNull();
}

QString EnclosureJSONImpl::url() const
{
    return completedUrl(m_base, m_attachment.url());
}

QString EnclosureJSONImpl::title() const
{
    return m_attachment.title();
}

QString EnclosureJSONImpl::type() const
{
    return m_attachment.mimeType();
}

qint64 EnclosureJSONImpl::length() const
{
    return m_attachment.sizeInBytes();
}

uint EnclosureJSONImpl::duration() const
{
    // Halves round away from zero, so 89.5 gives 90. The bound is tested before the cast because
    // converting a double too large for uint is undefined; such values, and NaN, give 0.
    const double seconds = std::round(m_attachment.durationInSeconds());
    return seconds <= double(std::numeric_limits<uint>::max()) ? uint(seconds) : 0;
}

} // namespace Orvelle
