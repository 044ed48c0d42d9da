#include "rss2/image_p.h"

#include "rss2/dump_p.h"

#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle::RSS2 {

namespace {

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
    QString info = dumpHeader("Image"_L1);
    appendDumpLine(info, "title"_L1, title());
    appendDumpLine(info, "link"_L1, link());
    appendDumpLine(info, "description"_L1, description());
    appendDumpLine(info, "url"_L1, url());
    appendDumpLine(info, "width"_L1, QString::number(width()));
    appendDumpLine(info, "height"_L1, QString::number(height()));
    info += dumpTrailer("Image"_L1);
    return info;
}

} // namespace Orvelle::RSS2
