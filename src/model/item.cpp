#include <Orvelle/model/item.h>

#include <Orvelle/core/tools.h>
#include "model/dump_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle {

Item::~Item() = default;

QString Item::debugInfo() const
{
    QString info = Dump::begin(u"Item"_s);
    info += Dump::value(u"id"_s, id());
    info += Dump::value(u"title"_s, title());
    info += Dump::value(u"link"_s, link());
    info += Dump::value(u"description"_s, description());
    info += Dump::value(u"content"_s, content());
    // dateTimeToString() is null for 0, so absent dates leave no line.
    info += Dump::value(u"datePublished"_s, dateTimeToString(unsigned(datePublished())));
    info += Dump::value(u"dateUpdated"_s, dateTimeToString(unsigned(dateUpdated())));
    info += Dump::value(u"language"_s, language());
    for (const PersonPtr &author : authors())
        info += author->debugInfo();
    for (const CategoryPtr &category : categories())
        info += category->debugInfo();
    for (const EnclosurePtr &enclosure : enclosures())
        info += enclosure->debugInfo();
    const int comments = commentsCount();
    if (comments != -1)
        info += Dump::value(u"commentsCount"_s, QString::number(comments));
    info += Dump::value(u"commentsLink"_s, commentsLink());
    info += Dump::value(u"commentsFeed"_s, commentsFeed());
    info += Dump::value(u"commentPostUri"_s, commentPostUri());
    info += Dump::end(u"Item"_s);
    return info;
}

} // namespace Orvelle
