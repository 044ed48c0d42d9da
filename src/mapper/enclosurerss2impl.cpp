// Field precedence: url, type, length from the enclosure's attributes (length 0 when missing;
// url resolved against the channel link > the xml:base in scope > the document's address);
// title: none; duration: the item's itunes:duration in whole seconds, shared by all its
// enclosures, else 0.
#include "mapper/enclosurerss2impl_p.h"

#include "extensions/fallbacks_p.h"

namespace Orvelle {

EnclosureRSS2Impl::EnclosureRSS2Impl(const RSS2::Item &item, const ElementRef &enclosure)
    : m_item(item)
    , m_enclosure(enclosure)
{
}

bool EnclosureRSS2Impl::isNull() const
{
    return m_enclosure.isNull();
}

QString EnclosureRSS2Impl::url() const
{
    return m_item.completeURL(RSS2::Enclosure::urlOf(m_enclosure));
}

QString EnclosureRSS2Impl::title() const
{
    return QString();
}

QString EnclosureRSS2Impl::type() const
{
    return RSS2::Enclosure::typeOf(m_enclosure);
}

qint64 EnclosureRSS2Impl::length() const
{
    return RSS2::Enclosure::lengthOf(m_enclosure);
}

uint EnclosureRSS2Impl::duration() const
{
    return Extensions::itemDuration(Extensions::nodeOf(m_item));
}

} // namespace Orvelle
