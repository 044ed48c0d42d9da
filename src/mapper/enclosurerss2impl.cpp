// Field precedence: url, type, length from the enclosure's attributes (length 0 when missing;
// url resolved against the channel link > the xml:base in scope > the document's address);
// title: none; duration: the item's itunes:duration, shared by all its enclosures, else 0.
#include "mapper/enclosurerss2impl_p.h"

#include <QList>
#include <QStringView>

#include <limits>

namespace Orvelle {

EnclosureRSS2Impl::EnclosureRSS2Impl(const RSS2::Item &item, const RSS2::Enclosure &enclosure)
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
    return m_item.completeURL(m_enclosure.url());
}

QString EnclosureRSS2Impl::title() const
{
    return QString();
}

QString EnclosureRSS2Impl::type() const
{
    return m_enclosure.type();
}

int EnclosureRSS2Impl::length() const
{
    return m_enclosure.length();
}

uint EnclosureRSS2Impl::duration() const
{
    // "s", "m:s" or "h:m:s"; anything else is no duration rather than a guess.
    const QString text = m_item.childText(RSS2::ItemChild::ItunesDuration);
    if (text.isEmpty())
        return 0;
    // Views: the parts are only read as numbers.
    const QList<QStringView> parts = QStringView(text).split(u':');
    if (parts.size() > 3)
        return 0;
    // Each field fits 31 bits, so "h:m:s" fits 64 bits; a total beyond the result type is
    // garbage, not a wrapped-around length.
    qint64 seconds = 0;
    for (const QStringView part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok)
            return 0;
        seconds = seconds * 60 + qMax(value, 0);
    }
    if (seconds > std::numeric_limits<uint>::max())
        return 0;
    return uint(seconds);
}

} // namespace Orvelle
