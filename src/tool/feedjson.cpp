#include "feedjson.h"

#include "vocabjson.h"

#include <Orvelle/core/specificdocument.h>
#include <Orvelle/model/category.h>
#include <Orvelle/model/enclosure.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/image.h>
#include <Orvelle/model/item.h>
#include <Orvelle/model/person.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace Orvelle::Tool {

namespace {

// Keeps missing and empty apart: a null string becomes null, while an empty one stays "". Without
// the test both would be written as "".
QJsonValue text(const QString &value)
{
    return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
}

QJsonValue date(time_t seconds)
{
    // 0 means that there is no date, so the first second of 1970 cannot be expressed. 86400 gives
    // "1970-01-02T00:00:00Z".
    if (seconds == 0)
        return QJsonValue(QJsonValue::Null);
    // Qt::UTC rather than a UTC zone object: only the former is written with a "Z".
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC).toString(Qt::ISODate);
}

QJsonArray persons(const QList<PersonPtr> &list)
{
    QJsonArray array;
    for (const PersonPtr &person : list) {
        array.append(QJsonObject { { u"name"_s, text(person->name()) },
            { u"uri"_s, text(person->uri()) }, { u"email"_s, text(person->email()) } });
    }
    return array;
}

QJsonArray categories(const QList<CategoryPtr> &list)
{
    QJsonArray array;
    for (const CategoryPtr &category : list) {
        array.append(QJsonObject { { u"term"_s, text(category->term()) },
            { u"scheme"_s, text(category->scheme()) }, { u"label"_s, text(category->label()) } });
    }
    return array;
}

QJsonArray enclosures(const QList<EnclosurePtr> &list)
{
    QJsonArray array;
    for (const EnclosurePtr &enclosure : list) {
        // QJsonValue has no constructor for unsigned types, so the cast on the duration settles
        // which integer constructor is used.
        array.append(QJsonObject { { u"url"_s, text(enclosure->url()) },
            { u"title"_s, text(enclosure->title()) }, { u"type"_s, text(enclosure->type()) },
            { u"length"_s, enclosure->length() },
            { u"duration"_s, qint64(enclosure->duration()) } });
    }
    return array;
}

QJsonValue image(const ImagePtr &image)
{
    // A null pointer and an image object that wraps nothing both end as null, so readers have one
    // case to check.
    if (!image || image->isNull())
        return QJsonValue(QJsonValue::Null);
    return QJsonObject { { u"url"_s, text(image->url()) }, { u"title"_s, text(image->title()) },
        { u"link"_s, text(image->link()) }, { u"description"_s, text(image->description()) },
        { u"width"_s, qint64(image->width()) }, { u"height"_s, qint64(image->height()) } };
}

QJsonObject item(const ItemPtr &item)
{
    QJsonObject object { { u"id"_s, text(item->id()) }, { u"title"_s, text(item->title()) },
        { u"link"_s, text(item->link()) }, { u"description"_s, text(item->description()) },
        { u"content"_s, text(item->content()) },
        { u"datePublished"_s, date(item->datePublished()) },
        { u"dateUpdated"_s, date(item->dateUpdated()) }, { u"authors"_s, persons(item->authors()) },
        { u"categories"_s, categories(item->categories()) },
        { u"enclosures"_s, enclosures(item->enclosures()) },
        { u"commentsCount"_s, item->commentsCount() },
        { u"commentsLink"_s, text(item->commentsLink()) },
        { u"commentsFeed"_s, text(item->commentsFeed()) },
        { u"commentPostUri"_s, text(item->commentPostUri()) },
        { u"language"_s, text(item->language()) } };
    insertItemVocabularies(object, item);
    return object;
}

} // namespace

QJsonObject itemToJson(const ItemPtr &entry)
{
    return item(entry);
}

QJsonObject feedToJson(const FeedPtr &feed)
{
    return feedToJson(feed, FetchInfo());
}

QJsonObject feedToJson(const FeedPtr &feed, const FetchInfo &fetch)
{
    QJsonArray items;
    for (const ItemPtr &entry : feed->items())
        items.append(item(entry));
    QJsonObject object { { u"format"_s, text(formatName(feed)) },
        { u"title"_s, text(feed->title()) }, { u"link"_s, text(feed->link()) },
        { u"description"_s, text(feed->description()) }, { u"language"_s, text(feed->language()) },
        { u"copyright"_s, text(feed->copyright()) }, { u"authors"_s, persons(feed->authors()) },
        { u"categories"_s, categories(feed->categories()) }, { u"image"_s, image(feed->image()) },
        { u"icon"_s, image(feed->icon()) }, { u"items"_s, items } };
    insertFeedVocabularies(object, feed, fetch);
    return object;
}

} // namespace Orvelle::Tool
