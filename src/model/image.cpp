#include <Orvelle/model/image.h>

#include "core/dump_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle {

Image::~Image() = default;

QString Image::debugInfo() const
{
    QString info = Dump::begin("Image"_L1);
    Dump::line(info, "url"_L1, url());
    Dump::line(info, "title"_L1, title());
    Dump::line(info, "link"_L1, link());
    Dump::line(info, "description"_L1, description());
    // Read as signed: a width parsed from "-1" is not worth a line.
    const int h = int(height());
    const int w = int(width());
    if (h > 0)
        Dump::line(info, "height"_L1, QString::number(h));
    if (w > 0)
        Dump::line(info, "width"_L1, QString::number(w));
    info += Dump::end("Image"_L1);
    return info;
}

} // namespace Orvelle
