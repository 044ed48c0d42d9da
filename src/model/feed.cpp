/*
 * Formats a whole feed as nested text blocks for debugging: its own fields first, then the blocks
 * of its authors, categories, image, icon and items, each produced by that object's own
 * debugInfo().
 */
#include <Orvelle/model/feed.h>

#include "core/dump_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle {

Feed::~Feed() = default;

QString Feed::debugInfo() const
{
    QString info = Dump::begin("Feed"_L1);
    Dump::line(info, "title"_L1, title());
    Dump::line(info, "link"_L1, link());
    Dump::line(info, "description"_L1, description());
    Dump::line(info, "copyright"_L1, copyright());
    Dump::line(info, "language"_L1, language());
    for (const PersonPtr &author : authors())
        info += author->debugInfo();
    for (const CategoryPtr &category : categories())
        info += category->debugInfo();
    const ImagePtr feedImage = image();
    // Both a null pointer and an image whose isNull() is true count as absent, so neither leaves
    // an empty block.
    if (feedImage && !feedImage->isNull())
        info += feedImage->debugInfo();
    const ImagePtr feedIcon = icon();
    if (feedIcon && !feedIcon->isNull())
        info += feedIcon->debugInfo();
    for (const ItemPtr &item : items())
        info += item->debugInfo();
    info += Dump::end("Feed"_L1);
    return info;
}

} // namespace Orvelle
