/*
 * Supplies the base-class behaviour of an item: a null content base and a debug dump. debugInfo()
 * calls the virtual accessors, so it shows the values of whichever derived class is behind the
 * interface, and it places the dumps of authors, categories and enclosures between the item's own
 * begin and end frames.
 */
#include <Orvelle/model/item.h>

#include <Orvelle/core/tools.h>
#include "core/dump_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle {

Item::~Item() = default;

QString Item::contentBase() const
{
    return QString();
}

QString Item::debugInfo() const
{
    QString info = Dump::begin("Item"_L1);
    Dump::line(info, "id"_L1, id());
    Dump::line(info, "title"_L1, title());
    Dump::line(info, "link"_L1, link());
    Dump::line(info, "description"_L1, description());
    Dump::line(info, "content"_L1, content());
    // dateTimeToString() is null for 0, so absent dates leave no line.
    Dump::line(info, "datePublished"_L1, dateTimeToString(datePublished()));
    Dump::line(info, "dateUpdated"_L1, dateTimeToString(dateUpdated()));
    Dump::line(info, "language"_L1, language());
    // The handles in these three lists are dereferenced unchecked, so an implementation must not
    // put null ones in them.
    for (const PersonPtr &author : authors())
        info += author->debugInfo();
    for (const CategoryPtr &category : categories())
        info += category->debugInfo();
    for (const EnclosurePtr &enclosure : enclosures())
        info += enclosure->debugInfo();
    const int comments = commentsCount();
    // A count of 0 is a real value and gets its line.
    if (comments != -1)
        Dump::line(info, "commentsCount"_L1, QString::number(comments));
    Dump::line(info, "commentsLink"_L1, commentsLink());
    Dump::line(info, "commentsFeed"_L1, commentsFeed());
    Dump::line(info, "commentPostUri"_L1, commentPostUri());
    info += Dump::end("Item"_L1);
    return info;
}

} // namespace Orvelle
