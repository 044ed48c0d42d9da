/*
 * Reads an image's texts and size from the child elements of its DOM element. This class stores
 * nothing itself: the accessors ask the wrapper again at each call, and debugInfo() is put
 * together from those same accessors.
 */
#include "rss2/image_p.h"

#include "core/dump_p.h"

#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle::RSS2 {

namespace {

// toUInt() clears ok for empty text, a sign, a unit or an overflow, so "88px" and "-1" both give
// the fallback. "0" is a valid number and comes back as 0, not as the fallback.
uint childNumber(const Image &image, const QString &name, uint fallback)
{
    bool ok = false;
    const uint value = image.extractElementTextNS(QString(), name).toUInt(&ok);
    return ok ? value : fallback;
}

} // namespace

Image::Image() = default;

Image::Image(const QDomElement &element)
    : ElementWrapper(element)
{
}

QString Image::url() const
{
    return extractElementTextNS(QString(), u"url"_s);
}

QString Image::title() const
{
    return extractElementTextNS(QString(), u"title"_s);
}

QString Image::link() const
{
    return extractElementTextNS(QString(), u"link"_s);
}

QString Image::description() const
{
    return extractElementTextNS(QString(), u"description"_s);
}

uint Image::width() const
{
    return childNumber(*this, u"width"_s, 88);
}

uint Image::height() const
{
    return childNumber(*this, u"height"_s, 31);
}

QString Image::debugInfo() const
{
    QString info = Dump::header("Image"_L1);
    Dump::line(info, "title"_L1, title());
    Dump::line(info, "link"_L1, link());
    Dump::line(info, "description"_L1, description());
    Dump::line(info, "url"_L1, url());
    Dump::line(info, "width"_L1, QString::number(width()));
    Dump::line(info, "height"_L1, QString::number(height()));
    info += Dump::trailer("Image"_L1);
    return info;
}

} // namespace Orvelle::RSS2
