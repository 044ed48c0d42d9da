#include <Orvelle/model/feed.h>

#include "model/dump_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle {

Feed::~Feed() = default;

QString Feed::debugInfo() const
{
    QString info = Dump::begin(u"Feed"_s);
    info += Dump::value(u"title"_s, title());
    info += Dump::value(u"link"_s, link());
    info += Dump::value(u"description"_s, description());
    info += Dump::value(u"copyright"_s, copyright());
    info += Dump::value(u"language"_s, language());
    for (const PersonPtr &author : authors())
        info += author->debugInfo();
    for (const CategoryPtr &category : categories())
        info += category->debugInfo();
    const ImagePtr feedImage = image();
    if (feedImage && !feedImage->isNull())
        info += feedImage->debugInfo();
    const ImagePtr feedIcon = icon();
    if (feedIcon && !feedIcon->isNull())
        info += feedIcon->debugInfo();
    for (const ItemPtr &item : items())
        info += item->debugInfo();
    info += Dump::end(u"Feed"_s);
    return info;
}

} // namespace Orvelle
