#include <Orvelle/model/image.h>

#include "model/dump_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle {

Image::~Image() = default;

QString Image::debugInfo() const
{
    QString info = Dump::begin(u"Image"_s);
    info += Dump::value(u"url"_s, url());
    info += Dump::value(u"title"_s, title());
    info += Dump::value(u"link"_s, link());
    info += Dump::value(u"description"_s, description());
    // Read as signed: a width parsed from "-1" is not worth a line.
    const int h = int(height());
    const int w = int(width());
    if (h > 0)
        info += Dump::value(u"height"_s, QString::number(h));
    if (w > 0)
        info += Dump::value(u"width"_s, QString::number(w));
    info += Dump::end(u"Image"_s);
    return info;
}

} // namespace Orvelle
