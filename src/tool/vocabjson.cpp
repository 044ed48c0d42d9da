/*
 * Turns what the iTunes, podcast, media and link extensions say about a feed or an item into JSON
 * objects, and into debug text for the dump format. Small converters, one per kind of value, are
 * nested through array() and optional() until a whole vocabulary is one object. The insert
 * functions add a vocabulary's key only if the feed or item uses it; inside it, an absent text is
 * generally written as null, so the keys stay the same from feed to feed. The converters keep no
 * state and depend only on their argument.
 */
#include "vocabjson.h"

#include <Orvelle/extensions/itunes.h>
#include <Orvelle/extensions/links.h>
#include <Orvelle/extensions/media.h>
#include <Orvelle/extensions/podcast.h>
#include <Orvelle/model/feed.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace Orvelle::Tool {

// Declared by hand because a live item holds a whole feed item, which is written like an ordinary
// one. The parameters have to match those of the definition, or the program does not link.
QJsonObject itemToJson(const ItemPtr &item); // feedjson.cpp

namespace {

// Keeps "absent" apart from "present but empty": a null string gives JSON null, an empty one gives
// "". Passing a null QString straight to QJsonValue would give "" for both.
QJsonValue text(const QString &value)
{
    return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
}

// Zero stands for "no date", so the epoch itself cannot be expressed. Other values are written in
// UTC with a closing Z: 86400 gives midnight one day after the epoch.
QJsonValue date(time_t seconds)
{
    if (seconds == 0)
        return QJsonValue(QJsonValue::Null);
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC).toString(Qt::ISODate);
}

// Converts the elements in list order. An empty list gives [] and not null, so a reader can loop
// over the value without a test. The converter may be a function or a lambda, as long as its
// result fits a QJsonValue.
template<typename List, typename Convert>
QJsonArray array(const List &list, Convert convert)
{
    QJsonArray result;
    for (const auto &value : list)
        result.append(convert(value));
    return result;
}

// For single values whose type has isNull(). The converter is not called on a null value, so it
// need not handle that case.
template<typename Value, typename Convert>
QJsonValue optional(const Value &value, Convert convert)
{
    return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(convert(value));
}

// Three states need more than a boolean: a feed that says "clean" differs from one that says
// nothing, which gives null. Without a default, a compiler can warn about an enumerator not
// handled here.
QJsonValue explicitness(ITunes::Explicit value)
{
    switch (value) {
    case ITunes::Explicit::Clean:
        return u"clean"_s;
    case ITunes::Explicit::Explicit:
        return u"explicit"_s;
    case ITunes::Explicit::Unspecified:
        break;
    }
    return QJsonValue(QJsonValue::Null);
}

// Calls itself for the subcategories and ends where a category has none, giving an empty array
// there. The parameter hides the function's name, hence the qualified &Tool::category.
QJsonObject category(const ITunes::Category &category)
{
    return { { u"text"_s, text(category.text()) },
             { u"subcategories"_s, array(category.subcategories(), &Tool::category) } };
}

QJsonObject itunesFeed(const ITunes::FeedInfo &info)
{
    // Indexed by the enumerator's value, so the order must follow the enumeration, with the unset
    // value first as null. A new enumerator needs its entry here, because the index is not
    // checked.
    static const char *const types[] = { nullptr, "episodic", "serial" };
    const char *type = types[int(info.type())];
    return { { u"image"_s, text(info.image()) },
             { u"categories"_s, array(info.categories(), &category) },
             { u"explicit"_s, explicitness(info.explicitness()) },
             { u"author"_s, text(info.author()) },
             { u"title"_s, text(info.title()) },
             { u"summary"_s, text(info.summary()) },
             { u"subtitle"_s, text(info.subtitle()) },
             { u"keywords"_s, QJsonArray::fromStringList(info.keywords()) },
             { u"type"_s, type ? QJsonValue(QLatin1String(type)) : QJsonValue(QJsonValue::Null) },
             { u"newFeedUrl"_s, text(info.newFeedUrl()) },
             { u"block"_s, info.isBlocked() },
             { u"complete"_s, info.isComplete() },
             { u"ownerName"_s, text(info.ownerName()) },
             { u"ownerEmail"_s, text(info.ownerEmail()) } };
}

// The item's counterpart of itunesFeed(), with the same rules for absent texts.
QJsonObject itunesItem(const ITunes::ItemInfo &info)
{
    // The same scheme as in itunesFeed(): index 0 becomes JSON null, index 2 becomes "trailer".
    static const char *const types[] = { nullptr, "full", "trailer", "bonus" };
    const char *type = types[int(info.episodeType())];
    // The cast picks one QJsonValue constructor. An integer type without a constructor of its own,
    // such as long or unsigned int, would make the call ambiguous; the casts further down serve
    // the same end.
    return { { u"duration"_s, qint64(info.duration()) },
             { u"image"_s, text(info.image()) },
             { u"explicit"_s, explicitness(info.explicitness()) },
             { u"title"_s, text(info.title()) },
             { u"episode"_s, info.episode() },
             { u"season"_s, info.season() },
             { u"episodeType"_s,
               type ? QJsonValue(QLatin1String(type)) : QJsonValue(QJsonValue::Null) },
             { u"author"_s, text(info.author()) },
             { u"summary"_s, text(info.summary()) },
             { u"subtitle"_s, text(info.subtitle()) },
             { u"keywords"_s, QJsonArray::fromStringList(info.keywords()) },
             { u"block"_s, info.isBlocked() },
             { u"closedCaptioned"_s, info.isClosedCaptioned() },
             { u"order"_s, info.order() } };
}

// Shared by feeds and items, so both write funding in the same shape.
QJsonObject funding(const Podcast::Funding &value)
{
    return { { u"url"_s, text(value.url()) }, { u"text"_s, text(value.text()) } };
}

QJsonObject person(const Podcast::Person &value)
{
    // Role and group do not pass through text(): a null string in them would come out as "" and
    // not as null.
    return { { u"name"_s, text(value.name()) }, { u"role"_s, value.role() },
             { u"group"_s, value.group() }, { u"img"_s, text(value.img()) },
             { u"href"_s, text(value.href()) } };
}

// Used both for a value block and for its time splits, so a recipient looks the same at either
// level.
QJsonObject recipient(const Podcast::ValueRecipient &value)
{
    return { { u"name"_s, text(value.name()) }, { u"type"_s, text(value.type()) },
             { u"address"_s, text(value.address()) }, { u"split"_s, value.split() },
             { u"customKey"_s, text(value.customKey()) },
             { u"customValue"_s, text(value.customValue()) }, { u"fee"_s, value.isFee() } };
}

// A split brings its own list of recipients, separate from that of the block around it.
QJsonObject timeSplit(const Podcast::ValueTimeSplit &value)
{
    return { { u"startTime"_s, value.startTime() }, { u"duration"_s, value.duration() },
             { u"remoteStartTime"_s, value.remoteStartTime() },
             { u"remotePercentage"_s, value.remotePercentage() },
             { u"remoteFeedGuid"_s, text(value.remoteFeedGuid()) },
             { u"remoteItemGuid"_s, text(value.remoteItemGuid()) },
             { u"recipients"_s, array(value.recipients(), &recipient) } };
}

// The outermost of three levels: a block holds recipients and time splits, and a time split holds
// recipients again.
QJsonObject valueBlock(const Podcast::Value &value)
{
    return { { u"type"_s, text(value.type()) }, { u"method"_s, text(value.method()) },
             { u"suggested"_s, value.suggested() },
             { u"recipients"_s, array(value.recipients(), &recipient) },
             { u"timeSplits"_s, array(value.timeSplits(), &timeSplit) } };
}

QJsonObject location(const Podcast::Location &value)
{
    return { { u"name"_s, text(value.name()) }, { u"rel"_s, text(value.rel()) },
             { u"geo"_s, text(value.geo()) }, { u"osm"_s, text(value.osm()) },
             { u"country"_s, text(value.country()) } };
}

QJsonObject license(const Podcast::License &value)
{
    return { { u"name"_s, text(value.name()) }, { u"url"_s, text(value.url()) } };
}

// Address and descriptive fields are nullable texts, while width and height are written as numbers
// even when the feed gives none.
QJsonObject image(const Podcast::Image &value)
{
    return { { u"href"_s, text(value.href()) }, { u"alt"_s, text(value.alt()) },
             { u"aspectRatio"_s, text(value.aspectRatio()) },
             { u"width"_s, qint64(value.width()) }, { u"height"_s, qint64(value.height()) },
             { u"type"_s, text(value.type()) }, { u"purpose"_s, text(value.purpose()) } };
}

QJsonObject txt(const Podcast::Txt &value)
{
    return { { u"text"_s, text(value.text()) }, { u"purpose"_s, text(value.purpose()) } };
}

QJsonObject podcastFeed(const Podcast::FeedInfo &info)
{
    // The position is the enumerator's value. The names with a closing L repeat the nine plain
    // ones in the same order, nine places on: "podcast" is 1 and "podcastL" is 10. An entry put in
    // the middle would shift the meaning of those after it.
    static const char *const media[] = { nullptr, "podcast", "music", "video", "film",
        "audiobook", "newsletter", "blog", "publisher", "course", "podcastL", "musicL", "videoL",
        "filmL", "audiobookL", "newsletterL", "blogL", "publisherL", "courseL" };
    const char *medium = media[int(info.medium())];
    // Being static, the table can be used inside the lambda for live items without a capture.
    static const char *const states[] = { nullptr, "pending", "live", "ended" };
    return { { u"guid"_s, text(info.guid()) },
             { u"medium"_s,
               medium ? QJsonValue(QLatin1String(medium)) : QJsonValue(QJsonValue::Null) },
             { u"locked"_s, info.isLocked() },
             { u"lockedOwner"_s, text(info.lockedOwner()) },
             { u"funding"_s, array(info.fundings(), &funding) },
             { u"persons"_s, array(info.persons(), &person) },
             { u"value"_s, array(info.values(), &valueBlock) },
             { u"locations"_s, array(info.locations(), &location) },
             { u"trailers"_s, array(info.trailers(), [](const Podcast::Trailer &value) {
                   // The date goes through date(), so a trailer without one shows null and not the
                   // epoch.
                   return QJsonObject { { u"title"_s, text(value.title()) },
                                        { u"url"_s, text(value.url()) },
                                        { u"pubDate"_s, date(value.pubDate()) },
                                        { u"length"_s, value.length() },
                                        { u"type"_s, text(value.type()) },
                                        { u"season"_s, value.season() } };
               }) },
             { u"license"_s, optional(info.license(), &license) },
             { u"images"_s, array(info.images(), &image) },
             { u"txt"_s, array(info.txts(), &txt) },
             { u"liveItems"_s, array(info.liveItems(), [](const Podcast::LiveItem &value) {
                   // The state is looked up like the medium above, with null for index 0.
                   const char *state = states[int(value.status())];
                   // Fetched once and tested, since a live item may come without an item; that
                   // gives null and itemToJson() is not called.
                   const ItemPtr item = value.item();
                   return QJsonObject {
                       { u"status"_s, state ? QJsonValue(QLatin1String(state))
                                            : QJsonValue(QJsonValue::Null) },
                       { u"start"_s, date(value.start()) },
                       { u"end"_s, date(value.end()) },
                       { u"item"_s, item ? QJsonValue(itemToJson(item))
                                         : QJsonValue(QJsonValue::Null) } };
               }) } };
}

QJsonObject podcastItem(const Podcast::ItemInfo &info)
{
    // Has to keep the order of the transcript format enumeration, with the unset value at index 0.
    static const char *const formats[] = { nullptr, "text", "html", "vtt", "json", "srt" };
    return {
        { u"chapters"_s, optional(info.chapters(), [](const Podcast::Chapters &value) {
              // An item without chapters gets null here, while the lists around it become empty
              // arrays.
              return QJsonObject { { u"url"_s, text(value.url()) },
                                   { u"type"_s, text(value.type()) } };
          }) },
        { u"transcripts"_s, array(info.transcripts(), [](const Podcast::Transcript &value) {
              // Both the type as text and the recognized format are written. For a type that maps
              // to no format, the reader still has the text while "format" is null.
              const char *format = formats[int(value.format())];
              return QJsonObject { { u"url"_s, text(value.url()) },
                                   { u"type"_s, text(value.type()) },
                                   { u"format"_s, format ? QJsonValue(QLatin1String(format))
                                                         : QJsonValue(QJsonValue::Null) },
                                   { u"language"_s, text(value.language()) },
                                   { u"rel"_s, text(value.rel()) } };
          }) },
        { u"funding"_s, array(info.fundings(), &funding) },
        { u"episode"_s, info.episode() },
        { u"episodeDisplay"_s, text(info.episodeDisplay()) },
        { u"season"_s, info.season() },
        { u"seasonName"_s, text(info.seasonName()) },
        { u"persons"_s, array(info.persons(), &person) },
        { u"value"_s, array(info.values(), &valueBlock) },
        { u"alternateEnclosures"_s,
          array(info.alternateEnclosures(), [](const Podcast::AlternateEnclosure &value) {
              // One alternative version of the enclosure. The places to get it from are nested
              // under it, so a reader picks a version first and a source second.
              return QJsonObject {
                  { u"type"_s, text(value.type()) }, { u"length"_s, value.length() },
                  { u"bitrate"_s, value.bitrate() }, { u"height"_s, qint64(value.height()) },
                  { u"lang"_s, text(value.lang()) }, { u"title"_s, text(value.title()) },
                  { u"rel"_s, text(value.rel()) }, { u"codecs"_s, text(value.codecs()) },
                  { u"default"_s, value.isDefault() },
                  { u"sources"_s, array(value.sources(), [](const Podcast::Source &source) {
                        return QJsonObject { { u"uri"_s, text(source.uri()) },
                                             { u"contentType"_s, text(source.contentType()) } };
                    }) },
                  { u"integrity"_s, optional(value.integrity(), [](const Podcast::Integrity &i) {
                        // Written only if the feed gives integrity data; otherwise the key holds
                        // null, so a reader can tell that there is nothing to compare with.
                        return QJsonObject { { u"type"_s, text(i.type()) },
                                             { u"value"_s, text(i.value()) } };
                    }) } };
          }) },
        { u"locations"_s, array(info.locations(), &location) },
        { u"soundbites"_s, array(info.soundbites(), [](const Podcast::Soundbite &value) {
              // Start and duration are passed on as numbers, in the unit the extension class uses;
              // no conversion takes place here.
              return QJsonObject { { u"title"_s, text(value.title()) },
                                   { u"startTime"_s, value.startTime() },
                                   { u"duration"_s, value.duration() } };
          }) },
        { u"license"_s, optional(info.license(), &license) },
        { u"images"_s, array(info.images(), &image) },
        { u"txt"_s, array(info.txts(), &txt) } };
}

QJsonObject thumbnail(const Media::Thumbnail &value)
{
    // The time is kept as the text found in the feed, unlike the numeric width and height, so its
    // notation is left to the reader.
    return { { u"url"_s, text(value.url()) }, { u"width"_s, qint64(value.width()) },
             { u"height"_s, qint64(value.height()) }, { u"time"_s, text(value.time()) } };
}

// One shape for the player, the embed, the subtitles and the peer links. A field that one of them
// does not use is null or a plain number there.
QJsonObject reference(const Media::Reference &value)
{
    return { { u"url"_s, text(value.url()) }, { u"type"_s, text(value.type()) },
             { u"width"_s, qint64(value.width()) }, { u"height"_s, qint64(value.height()) },
             { u"lang"_s, text(value.lang()) } };
}

// One converter for several elements that have a value and a few attributes: ratings, hashes,
// licenses, prices, the status, locations and rights.
QJsonObject attributed(const Media::Attributed &value)
{
    QJsonObject object { { u"value"_s, text(value.value()) } };
    // The attributes of all those elements in one list. A name missing from it is dropped from the
    // output without notice, so support for a new attribute starts here.
    for (const QString &name : { u"scheme"_s, u"algo"_s, u"type"_s, u"href"_s, u"state"_s,
                                 u"reason"_s, u"status"_s, u"price"_s, u"currency"_s, u"info"_s,
                                 u"description"_s, u"start"_s, u"end"_s }) {
        const QString attribute = value.attribute(name);
        // Unlike in the other converters, an absent attribute is left out and not written as null,
        // as most names do not apply to a given element. A hash with only an algo attribute gives
        // "value" and "algo" and nothing more. An attribute that is present but empty is kept as
        // "".
        if (!attribute.isNull())
            object.insert(name, attribute);
    }
    return object;
}

// Used for feeds and items alike, so a change here shows in both.
QJsonObject metadata(const Media::Metadata &m)
{
    return {
        { u"title"_s, text(m.title()) },
        { u"description"_s, text(m.description()) },
        { u"descriptionType"_s, m.description().isNull() ? QJsonValue(QJsonValue::Null)
                                : QJsonValue(m.isDescriptionHtml() ? u"html"_s : u"plain"_s) },
        { u"keywords"_s, QJsonArray::fromStringList(m.keywords()) },
        { u"thumbnails"_s, array(m.thumbnails(), &thumbnail) },
        { u"categories"_s, array(m.categories(), [](const Media::Category &value) {
              // The label is for people, and the term has its meaning within the scheme, so the
              // three are written together and none stands in for another.
              return QJsonObject { { u"term"_s, text(value.term()) },
                                   { u"scheme"_s, text(value.scheme()) },
                                   { u"label"_s, text(value.label()) } };
          }) },
        { u"player"_s, optional(m.player(), &reference) },
        { u"credits"_s, array(m.credits(), [](const Media::Credit &value) {
              // A credit without a role or scheme keeps the keys with null.
              return QJsonObject { { u"name"_s, text(value.name()) },
                                   { u"role"_s, text(value.role()) },
                                   { u"scheme"_s, text(value.scheme()) } };
          }) },
        { u"copyright"_s, text(m.copyright()) },
        { u"texts"_s, array(m.texts(), [](const Media::Text &value) {
              // Start and end are texts here and are passed on as they are, without being read as
              // times.
              return QJsonObject { { u"text"_s, text(value.text()) },
                                   { u"type"_s, text(value.type()) },
                                   { u"lang"_s, text(value.lang()) },
                                   { u"start"_s, text(value.start()) },
                                   { u"end"_s, text(value.end()) } };
          }) },
        { u"restrictions"_s, array(m.restrictions(), [](const Media::Restriction &value) {
              // The entities are split into an array already, so a reader need not parse a list.
              // The relationship skips text() and is therefore not turned into null.
              return QJsonObject { { u"relationship"_s, value.relationship() },
                                   { u"type"_s, text(value.type()) },
                                   { u"entities"_s,
                                     QJsonArray::fromStringList(value.entities()) } };
          }) },
        { u"ratings"_s, array(m.ratings(), &attributed) },
        { u"hashes"_s, array(m.hashes(), &attributed) },
        { u"community"_s, optional(m.community(), [](const Media::Community &value) {
              // Rating, views and tags are gathered under one key. The whole object is null when
              // the feed has no community data, which is how a reader tells that from counts of
              // zero.
              return QJsonObject { { u"starAverage"_s, value.starAverage() },
                                   { u"starCount"_s, value.starCount() },
                                   { u"starMin"_s, value.starMin() },
                                   { u"starMax"_s, value.starMax() },
                                   { u"views"_s, value.views() },
                                   { u"favorites"_s, value.favorites() },
                                   { u"tags"_s, QJsonArray::fromStringList(value.tags()) } };
          }) },
        { u"comments"_s, QJsonArray::fromStringList(m.comments()) },
        { u"embed"_s, optional(m.embed(), &reference) },
        { u"licenses"_s, array(m.licenses(), &attributed) },
        { u"prices"_s, array(m.prices(), &attributed) },
        { u"status"_s, optional(m.status(), &attributed) },
        { u"subTitles"_s, array(m.subTitles(), &reference) },
        { u"peerLinks"_s, array(m.peerLinks(), &reference) },
        { u"locations"_s, array(m.locations(), &attributed) },
        { u"rights"_s, optional(m.rights(), &attributed) } };
}

QJsonObject content(const Media::Content &value)
{
    // Index 0 is the unset medium and gives null.
    static const char *const media[] = { nullptr, "image", "audio", "video", "document",
                                         "executable" };
    // No null entry here, in contrast to the table above: value 0 is "full", so an expression is
    // always written as a string. Both tables are indexed without a check and must cover their
    // enumerations.
    static const char *const expressions[] = { "full", "sample", "nonstop" };
    const char *medium = media[int(value.medium())];
    return { { u"url"_s, text(value.url()) }, { u"fileSize"_s, value.fileSize() },
             { u"type"_s, text(value.type()) },
             { u"medium"_s,
               medium ? QJsonValue(QLatin1String(medium)) : QJsonValue(QJsonValue::Null) },
             { u"isDefault"_s, value.isDefault() },
             { u"expression"_s, QLatin1String(expressions[int(value.expression())]) },
             { u"bitrate"_s, value.bitrate() }, { u"framerate"_s, value.framerate() },
             { u"samplingrate"_s, value.samplingrate() }, { u"channels"_s, value.channels() },
             { u"duration"_s, qint64(value.duration()) },
             { u"height"_s, qint64(value.height()) }, { u"width"_s, qint64(value.width()) },
             { u"lang"_s, text(value.lang()) } };
}

// The channel and playlist ids and the contents sit beside the metadata, which is an object of its
// own and is written even if its fields are all empty.
QJsonObject mediaFeed(const Media::FeedInfo &info)
{
    return { { u"channelId"_s, text(info.channelId()) },
             { u"playlistId"_s, text(info.playlistId()) },
             { u"contents"_s, array(info.contents(), &content) },
             { u"metadata"_s, metadata(info.metadata()) } };
}

QJsonObject mediaItem(const Media::ItemInfo &info)
{
    return { { u"videoId"_s, text(info.videoId()) },
             { u"channelId"_s, text(info.channelId()) },
             { u"thumbnail"_s, text(info.thumbnail()) },
             { u"contents"_s, array(info.contents(), &content) },
             { u"groups"_s, array(info.groups(), [](const Media::Group &group) {
                   // Groups stay nested and apart from the item's direct contents. Merging the two
                   // lists would lose which contents belong together.
                   return QJsonObject { { u"contents"_s, array(group.contents(), &content) } };
               }) },
             { u"metadata"_s, metadata(info.metadata()) } };
}

// Reduces a link to its address. The null test comes first, so a missing link and a link without
// an address both give null.
QJsonValue href(const Links::Link &link)
{
    return text(link.isNull() ? QString() : link.href());
}

// The long form of a link, for replies, where the count and the time of the last update matter
// besides the address. An update time of 0 becomes null through date().
QJsonObject linkObject(const Links::Link &link)
{
    return { { u"href"_s, link.href() }, { u"type"_s, text(link.type()) },
             { u"count"_s, link.count() }, { u"updated"_s, date(link.updated()) } };
}

// The relations become plain address strings, and the hubs a list of them because a feed can name
// several. Type and count are not written here.
QJsonObject feedLinks(const Links::FeedLinks &links)
{
    return { { u"hubs"_s, array(links.hubs(), &href) },
             { u"self"_s, href(links.self()) },
             { u"first"_s, href(links.first()) },
             { u"last"_s, href(links.last()) },
             { u"next"_s, href(links.next()) },
             { u"previous"_s, href(links.previous()) },
             { u"current"_s, href(links.current()) },
             { u"prevArchive"_s, href(links.prevArchive()) },
             { u"nextArchive"_s, href(links.nextArchive()) },
             { u"complete"_s, links.isComplete() },
             { u"archive"_s, links.isArchive() } };
}

QJsonObject thread(const Links::Thread &thread)
{
    // Replies use the long link form; what the item itself answers is listed separately, by
    // reference and address.
    return { { u"total"_s, thread.total() },
             { u"replies"_s, array(thread.replies(), &linkObject) },
             { u"inReplyTo"_s, array(thread.inReplyTo(), [](const Links::InReplyTo &value) {
                   return QJsonObject { { u"ref"_s, text(value.ref()) },
                                        { u"href"_s, text(value.href()) },
                                        { u"type"_s, text(value.type()) },
                                        { u"source"_s, text(value.source()) } };
               }) } };
}

} // namespace

// Adds to the given object in place. An existing key of the same name would be replaced, so these
// four names must stay free for the vocabularies.
void insertFeedVocabularies(QJsonObject &object, const FeedPtr &feed, const FetchInfo &fetch)
{
    if (const ITunes::FeedInfo info = ITunes::feedInfo(feed); !info.isNull())
        object.insert(u"itunes"_s, itunesFeed(info));
    if (const Podcast::FeedInfo info = Podcast::feedInfo(feed); !info.isNull())
        object.insert(u"podcast"_s, podcastFeed(info));
    if (const Media::FeedInfo info = Media::feedInfo(feed); !info.isNull())
        object.insert(u"media"_s, mediaFeed(info));
    // Links are the only vocabulary that also takes the fetch data, which is why the caller has to
    // pass it along with the feed.
    if (const Links::FeedLinks links = Links::feedLinks(feed, fetch); !links.isNull())
        object.insert(u"links"_s, feedLinks(links));
}

// Does for one item what insertFeedVocabularies() does for the feed, with the same keys and the
// same rule that an unused vocabulary gets none.
void insertItemVocabularies(QJsonObject &object, const ItemPtr &item)
{
    if (const ITunes::ItemInfo info = ITunes::itemInfo(item); !info.isNull())
        object.insert(u"itunes"_s, itunesItem(info));
    if (const Podcast::ItemInfo info = Podcast::itemInfo(item); !info.isNull())
        object.insert(u"podcast"_s, podcastItem(info));
    if (const Media::ItemInfo info = Media::itemInfo(item); !info.isNull())
        object.insert(u"media"_s, mediaItem(info));
    // The key is the same as for feeds but the object is not: here it holds the reply thread and
    // no relations such as next or self.
    if (const Links::Thread info = Links::thread(item); !info.isNull())
        object.insert(u"links"_s, thread(info));
}

// The text counterpart of the insert functions, which print() appends to the dump of the specific
// document. The feed must not be null, since its items are read without a test.
QString vocabularyDump(const FeedPtr &feed)
{
    QString out;
    // A generic lambda, because the vocabulary classes are separate types that only need isNull()
    // and debugInfo() in common.
    const auto add = [&out](const auto &value) {
        if (!value.isNull())
            out += value.debugInfo();
    };
    add(ITunes::feedInfo(feed));
    add(Podcast::feedInfo(feed));
    add(Media::feedInfo(feed));
    // Called without fetch data, unlike in insertFeedVocabularies(), so this text rests on the
    // feed alone.
    add(Links::feedLinks(feed));
    // Items follow the feed's own data in feed order, each with its vocabularies in the same
    // sequence as above. No item heading is added here.
    for (const ItemPtr &item : feed->items()) {
        add(ITunes::itemInfo(item));
        add(Podcast::itemInfo(item));
        add(Media::itemInfo(item));
        add(Links::thread(item));
    }
    return out;
}

} // namespace Orvelle::Tool
