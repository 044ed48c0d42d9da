/*
 * Reads the fields of an image element from its child elements in no namespace. Nothing is cached,
 * so each getter searches the children again. The texts come back as childText() gives them, null
 * when the child is absent, while the two sizes go through childNumber(), which puts a default in
 * place of what it cannot read.
 */
#include "rss2/image_p.h"

#include "core/dump_p.h"
#include "rss2/elements_p.h"

#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle::RSS2 {

namespace {

uint childNumber(const Image &image, QStringView name, uint fallback)
{
    bool ok = false;
    // A missing child gives a null text, which fails the conversion just as "88px" or "-1" does,
    // so one check covers them all. "0" converts and is kept.
    const uint value = childText(ElementRef::of(image), QStringView(), name).toUInt(&ok);
    return ok ? value : fallback;
}

} // namespace

Image::Image() = default;

Image::Image(const QDomElement &element)
    : ElementWrapper(element)
{
}

Image::Image(const ElementWrapper &element)
    : ElementWrapper(element)
{
}

QString Image::url() const
{
    return childText(ElementRef::of(*this), QStringView(), u"url");
}

QString Image::title() const
{
    return childText(ElementRef::of(*this), QStringView(), u"title");
}

QString Image::link() const
{
    return childText(ElementRef::of(*this), QStringView(), u"link");
}

QString Image::description() const
{
    return childText(ElementRef::of(*this), QStringView(), u"description");
}

uint Image::width() const
{
    return childNumber(*this, u"width", 88);
}

uint Image::height() const
{
    return childNumber(*this, u"height", 31);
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
