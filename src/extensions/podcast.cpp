// Podcasting 2.0 values:
//   persons, values: the item's elements > the channel's (an item's list replaces the whole
//                    list of its channel)
//   person role "host" and group "cast" when not given
//   numbers as numbers (0 when unreadable), dates as time_t (0), closed sets as enums
#include <Orvelle/extensions/podcast.h>

#include "core/dump_p.h"
#include "extensions/convert_p.h"
#include "extensions/extensionvalue_p.h"
#include "mapper/itemrss2impl_p.h"
#include <Orvelle/model/feed.h>
#include <Orvelle/model/item.h>
#include "rss2/document_p.h"
#include "rss2/item_p.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace Orvelle::Podcast {

using Extensions::Node;
using Extensions::Attr;
using Extensions::Vocab;

namespace {

// Turns podcast elements of a feed and its items into typed values, and separately parses a JSON
// chapters file. feedInfo() and itemInfo() find the XML nodes and wrap them in a record. Getters
// then read those nodes on demand through record() and the small helpers at the top, while nested
// elements become further values through one() and all(). parseChapters() takes another path:
// ChapterReader checks and converts the JSON once, and Chapter and ChapterList hold the results.
// parseMedium() and parseLiveStatus() map words to enum values whose numbers also index the name
// tables in debugInfo().
QString optional(const Node &node, Attr name)
{
    QString value = Extensions::trimmed(node.attribute(name));
    // A missing, empty or blank attribute ends up as the same null QString. role() and group()
    // depend on this: they test isNull() to decide on their defaults, so role="  " must not come
    // through as an empty but non-null string.
    if (value.isEmpty())
        return QString();
    return value;
}

// Turns empty text into a null string, so that a caller can test isNull() alone. Unlike optional()
// it does not trim, so text made of spaces would be kept as it is.
QString nonEmpty(const QString &text)
{
    if (text.isEmpty())
        return QString();
    return text;
}

double number(const Node &node, Attr name)
{
    // Negative input becomes 0. The order of the arguments matters: qMax keeps the first one when
    // the comparison is false, so a NaN gives 0 here but would be returned if the two were
    // swapped.
    return qMax(0.0, node.numberAttribute(name));
}

uint dimension(const Node &node, Attr name)
{
    // The value is read in 64 bits and checked before it is narrowed. 1920 stays 1920 and
    // 4294967295 is still accepted, but 4294967296 gives 0 instead of wrapping round, and so does
    // -5. Callers therefore treat 0 as "no usable size".
    const qint64 value = node.integerAttribute(name, 0);
    return value > 0 && value <= std::numeric_limits<uint>::max() ? uint(value) : 0;
}

template<typename T>
QList<T> all(const Node &node, QLatin1String name)
{
    return ExtensionValueAccess::makeChildren<T>(node, Vocab::Podcast, name);
}

template<typename T>
T one(const Node &node, QLatin1String name)
{
    // Only the child node is handed over, not the document. A type that needs the document as well
    // has to be built the way liveItems() does it.
    return ExtensionValueAccess::make<T>(node.child(Vocab::Podcast, name));
}

// Leaves out a value of 0, because number() returns 0 for a missing attribute as well as for a
// written zero and the dump could not tell the two apart.
void numberLine(QString &out, QLatin1String label, double value)
{
    if (value != 0)
        Dump::line(out, label, QString::number(value));
}

} // namespace

QString Chapters::url() const
{
    return record()->node().url(Attr::url);
}

QString Chapters::type() const
{
    return optional(record()->node(), Attr::type);
}

QString Chapters::debugInfo() const
{
    QString out = Dump::header("Podcast Chapters"_L1);
    Dump::line(out, "url"_L1, url());
    Dump::line(out, "type"_L1, type());
    return out + Dump::trailer("Podcast Chapters"_L1);
}

QString Transcript::url() const
{
    return record()->node().url(Attr::url);
}

QString Transcript::type() const
{
    return optional(record()->node(), Attr::type);
}

TranscriptFormat Transcript::format() const
{
    // Parameters after the first semicolon are dropped before comparing, and case and spaces are
    // ignored: "Text/VTT ; charset=utf-8" becomes "text/vtt" and gives Vtt. type() still returns
    // the attribute with its parameters. A missing type matches none of the names and falls
    // through to Unknown.
    const QString type = this->type().section(u';', 0, 0).trimmed().toLower();
    if (type == "text/plain"_L1)
        return TranscriptFormat::PlainText;
    if (type == "text/html"_L1)
        return TranscriptFormat::Html;
    if (type == "text/vtt"_L1)
        return TranscriptFormat::Vtt;
    if (type == "application/json"_L1)
        return TranscriptFormat::Json;
    if (type == "application/x-subrip"_L1 || type == "application/srt"_L1)
        return TranscriptFormat::SubRip;
    return TranscriptFormat::Unknown;
}

QString Transcript::language() const
{
    return optional(record()->node(), Attr::language);
}

QString Transcript::rel() const
{
    return optional(record()->node(), Attr::rel);
}

QString Transcript::debugInfo() const
{
    QString out = Dump::header("Podcast Transcript"_L1);
    Dump::line(out, "url"_L1, url());
    Dump::line(out, "type"_L1, type());
    Dump::line(out, "language"_L1, language());
    Dump::line(out, "rel"_L1, rel());
    return out + Dump::trailer("Podcast Transcript"_L1);
}

QString Funding::url() const
{
    return record()->node().url(Attr::url);
}

QString Funding::text() const
{
    return record()->node().text();
}

QString Funding::debugInfo() const
{
    QString out = Dump::header("Podcast Funding"_L1);
    Dump::line(out, "url"_L1, url());
    Dump::line(out, "text"_L1, text());
    return out + Dump::trailer("Podcast Funding"_L1);
}

QString Person::name() const
{
    return record()->node().text();
}

QString Person::role() const
{
    const QString role = optional(record()->node(), Attr::role);
    // The default is set here and not in the record, so debugInfo() also prints "host" for a
    // person without a role. A role that is given keeps its spelling and case; it is not checked
    // against a list.
    return role.isNull() ? u"host"_s : role;
}

QString Person::group() const
{
    const QString group = optional(record()->node(), Attr::group);
    return group.isNull() ? u"cast"_s : group;
}

QString Person::img() const
{
    return record()->node().url(Attr::img);
}

QString Person::href() const
{
    return record()->node().url(Attr::href);
}

QString Person::debugInfo() const
{
    QString out = Dump::header("Podcast Person"_L1);
    Dump::line(out, "name"_L1, name());
    Dump::line(out, "role"_L1, role());
    Dump::line(out, "group"_L1, group());
    Dump::line(out, "img"_L1, img());
    Dump::line(out, "href"_L1, href());
    return out + Dump::trailer("Podcast Person"_L1);
}

QString ValueRecipient::name() const
{
    return optional(record()->node(), Attr::name);
}

QString ValueRecipient::type() const
{
    return optional(record()->node(), Attr::type);
}

QString ValueRecipient::address() const
{
    return optional(record()->node(), Attr::address);
}

int ValueRecipient::split() const
{
    const qint64 split = record()->node().integerAttribute(Attr::split, 0);
    // The upper bound is that of int, not of the 64 bits read: 2147483647 is kept, 2147483648
    // gives 0. Zero and negative shares also give 0. The result is a plain number that is not
    // scaled against the other recipients, so a caller has to add up the splits itself.
    return split > 0 && split <= std::numeric_limits<int>::max() ? int(split) : 0;
}

QString ValueRecipient::customKey() const
{
    return optional(record()->node(), Attr::customKey);
}

QString ValueRecipient::customValue() const
{
    return optional(record()->node(), Attr::customValue);
}

bool ValueRecipient::isFee() const
{
    return Extensions::toFlag(record()->node().attributeWord(Attr::fee));
}

QString ValueRecipient::debugInfo() const
{
    QString out = Dump::header("Podcast ValueRecipient"_L1);
    Dump::line(out, "name"_L1, name());
    Dump::line(out, "type"_L1, type());
    Dump::line(out, "address"_L1, address());
    Dump::line(out, "split"_L1, QString::number(split()));
    Dump::line(out, "customKey"_L1, customKey());
    Dump::line(out, "customValue"_L1, customValue());
    if (isFee())
        Dump::line(out, "fee"_L1, u"true"_s);
    return out + Dump::trailer("Podcast ValueRecipient"_L1);
}

double ValueTimeSplit::startTime() const
{
    return number(record()->node(), Attr::startTime);
}

double ValueTimeSplit::duration() const
{
    return number(record()->node(), Attr::duration);
}

double ValueTimeSplit::remoteStartTime() const
{
    return number(record()->node(), Attr::remoteStartTime);
}

int ValueTimeSplit::remotePercentage() const
{
    const QString text = record()->node().attribute(Attr::remotePercentage);
    // The fallback of -1 keeps a missing or unreadable percentage apart from a written 0, which is
    // a valid answer. So "0" gives 0 and "40" gives 40, while no attribute, "-3" and "150" all
    // give 100. This is one number here whose default is not 0.
    const qint64 value = Extensions::toInteger(text, -1);
    return value >= 0 && value <= 100 ? int(value) : 100;
}

QString ValueTimeSplit::remoteFeedGuid() const
{
    // The guid is an attribute of the nested remoteItem element, not of the time split.
    // remoteItemGuid() reads the same child, so both describe one remote item.
    return optional(record()->node().child(Vocab::Podcast, "remoteItem"_L1), Attr::feedGuid);
}

QString ValueTimeSplit::remoteItemGuid() const
{
    return optional(record()->node().child(Vocab::Podcast, "remoteItem"_L1), Attr::itemGuid);
}

QList<ValueRecipient> ValueTimeSplit::recipients() const
{
    return all<ValueRecipient>(record()->node(), "valueRecipient"_L1);
}

QString ValueTimeSplit::debugInfo() const
{
    QString out = Dump::header("Podcast ValueTimeSplit"_L1);
    numberLine(out, "startTime"_L1, startTime());
    numberLine(out, "duration"_L1, duration());
    numberLine(out, "remoteStartTime"_L1, remoteStartTime());
    Dump::line(out, "remotePercentage"_L1, QString::number(remotePercentage()));
    Dump::line(out, "remoteFeedGuid"_L1, remoteFeedGuid());
    Dump::line(out, "remoteItemGuid"_L1, remoteItemGuid());
    Dump::values(out, recipients());
    return out + Dump::trailer("Podcast ValueTimeSplit"_L1);
}

QString Value::type() const
{
    return optional(record()->node(), Attr::type);
}

QString Value::method() const
{
    return optional(record()->node(), Attr::method);
}

double Value::suggested() const
{
    return number(record()->node(), Attr::suggested);
}

QList<ValueRecipient> Value::recipients() const
{
    return all<ValueRecipient>(record()->node(), "valueRecipient"_L1);
}

QList<ValueTimeSplit> Value::timeSplits() const
{
    return all<ValueTimeSplit>(record()->node(), "valueTimeSplit"_L1);
}

QString Value::debugInfo() const
{
    QString out = Dump::header("Podcast Value"_L1);
    Dump::line(out, "type"_L1, type());
    Dump::line(out, "method"_L1, method());
    numberLine(out, "suggested"_L1, suggested());
    Dump::values(out, recipients());
    Dump::values(out, timeSplits());
    return out + Dump::trailer("Podcast Value"_L1);
}

QString Location::name() const
{
    return record()->node().text();
}

QString Location::rel() const
{
    return optional(record()->node(), Attr::rel);
}

QString Location::geo() const
{
    return optional(record()->node(), Attr::geo);
}

QString Location::osm() const
{
    return optional(record()->node(), Attr::osm);
}

QString Location::country() const
{
    return optional(record()->node(), Attr::country);
}

QString Location::debugInfo() const
{
    QString out = Dump::header("Podcast Location"_L1);
    Dump::line(out, "name"_L1, name());
    Dump::line(out, "rel"_L1, rel());
    Dump::line(out, "geo"_L1, geo());
    Dump::line(out, "osm"_L1, osm());
    Dump::line(out, "country"_L1, country());
    return out + Dump::trailer("Podcast Location"_L1);
}

QString Soundbite::title() const
{
    // An empty element gives a null title here, whereas Trailer::title() returns the text of its
    // node unchanged.
    return nonEmpty(record()->node().text());
}

double Soundbite::startTime() const
{
    return number(record()->node(), Attr::startTime);
}

double Soundbite::duration() const
{
    return number(record()->node(), Attr::duration);
}

QString Soundbite::debugInfo() const
{
    QString out = Dump::header("Podcast Soundbite"_L1);
    Dump::line(out, "title"_L1, title());
    numberLine(out, "startTime"_L1, startTime());
    numberLine(out, "duration"_L1, duration());
    return out + Dump::trailer("Podcast Soundbite"_L1);
}

QString Trailer::title() const
{
    return record()->node().text();
}

QString Trailer::url() const
{
    return record()->node().url(Attr::url);
}

time_t Trailer::pubDate() const
{
    return Extensions::toDate(record()->node().attribute(Attr::pubdate), true);
}

qint64 Trailer::length() const
{
    // The explicit qint64 makes both operands 64 bits wide, so lengths above 2 GB survive.
    // Negative lengths become 0, which debugInfo() takes as "not given" and skips.
    return qMax<qint64>(0, record()->node().integerAttribute(Attr::length));
}

QString Trailer::type() const
{
    return optional(record()->node(), Attr::type);
}

int Trailer::season() const
{
    return Extensions::toPositive(record()->node().attributeWord(Attr::season));
}

QString Trailer::debugInfo() const
{
    QString out = Dump::header("Podcast Trailer"_L1);
    Dump::line(out, "title"_L1, title());
    Dump::line(out, "url"_L1, url());
    if (pubDate())
        Dump::line(out, "pubDate"_L1, QString::number(qint64(pubDate())));
    if (length())
        Dump::line(out, "length"_L1, QString::number(length()));
    Dump::line(out, "type"_L1, type());
    if (season())
        Dump::line(out, "season"_L1, QString::number(season()));
    return out + Dump::trailer("Podcast Trailer"_L1);
}

QString License::name() const
{
    return record()->node().text();
}

QString License::url() const
{
    return record()->node().url(Attr::url);
}

QString License::debugInfo() const
{
    QString out = Dump::header("Podcast License"_L1);
    Dump::line(out, "name"_L1, name());
    Dump::line(out, "url"_L1, url());
    return out + Dump::trailer("Podcast License"_L1);
}

QString Image::href() const
{
    return record()->node().url(Attr::href);
}

QString Image::alt() const
{
    return optional(record()->node(), Attr::alt);
}

QString Image::aspectRatio() const
{
    return optional(record()->node(), Attr::aspectRatio);
}

uint Image::width() const
{
    return dimension(record()->node(), Attr::width);
}

uint Image::height() const
{
    return dimension(record()->node(), Attr::height);
}

QString Image::type() const
{
    return optional(record()->node(), Attr::type);
}

QString Image::purpose() const
{
    return optional(record()->node(), Attr::purpose);
}

QString Image::debugInfo() const
{
    QString out = Dump::header("Podcast Image"_L1);
    Dump::line(out, "href"_L1, href());
    Dump::line(out, "alt"_L1, alt());
    Dump::line(out, "aspectRatio"_L1, aspectRatio());
    if (width())
        Dump::line(out, "width"_L1, QString::number(width()));
    if (height())
        Dump::line(out, "height"_L1, QString::number(height()));
    Dump::line(out, "type"_L1, type());
    Dump::line(out, "purpose"_L1, purpose());
    return out + Dump::trailer("Podcast Image"_L1);
}

QString Txt::text() const
{
    return record()->node().text();
}

QString Txt::purpose() const
{
    return optional(record()->node(), Attr::purpose);
}

QString Txt::debugInfo() const
{
    QString out = Dump::header("Podcast Txt"_L1);
    Dump::line(out, "text"_L1, text());
    Dump::line(out, "purpose"_L1, purpose());
    return out + Dump::trailer("Podcast Txt"_L1);
}

QString Source::uri() const
{
    return record()->node().url(Attr::uri);
}

QString Source::contentType() const
{
    return optional(record()->node(), Attr::contentType);
}

QString Source::debugInfo() const
{
    QString out = Dump::header("Podcast Source"_L1);
    Dump::line(out, "uri"_L1, uri());
    Dump::line(out, "contentType"_L1, contentType());
    return out + Dump::trailer("Podcast Source"_L1);
}

QString Integrity::type() const
{
    return optional(record()->node(), Attr::type);
}

QString Integrity::value() const
{
    return optional(record()->node(), Attr::value);
}

QString Integrity::debugInfo() const
{
    QString out = Dump::header("Podcast Integrity"_L1);
    Dump::line(out, "type"_L1, type());
    Dump::line(out, "value"_L1, value());
    return out + Dump::trailer("Podcast Integrity"_L1);
}

QString AlternateEnclosure::type() const
{
    return optional(record()->node(), Attr::type);
}

qint64 AlternateEnclosure::length() const
{
    return qMax<qint64>(0, record()->node().integerAttribute(Attr::length));
}

double AlternateEnclosure::bitrate() const
{
    return number(record()->node(), Attr::bitrate);
}

uint AlternateEnclosure::height() const
{
    return dimension(record()->node(), Attr::height);
}

QString AlternateEnclosure::lang() const
{
    return optional(record()->node(), Attr::lang);
}

QString AlternateEnclosure::title() const
{
    return optional(record()->node(), Attr::title);
}

QString AlternateEnclosure::rel() const
{
    return optional(record()->node(), Attr::rel);
}

QString AlternateEnclosure::codecs() const
{
    return optional(record()->node(), Attr::codecs);
}

bool AlternateEnclosure::isDefault() const
{
    // The enumerator carries an underscore because default is a C++ keyword; debugInfo() prints
    // the flag as "default", and only when it is set.
    return Extensions::toFlag(record()->node().attributeWord(Attr::default_));
}

QList<Source> AlternateEnclosure::sources() const
{
    return all<Source>(record()->node(), "source"_L1);
}

Integrity AlternateEnclosure::integrity() const
{
    return one<Integrity>(record()->node(), "integrity"_L1);
}

QString AlternateEnclosure::debugInfo() const
{
    QString out = Dump::header("Podcast AlternateEnclosure"_L1);
    Dump::line(out, "type"_L1, type());
    if (length())
        Dump::line(out, "length"_L1, QString::number(length()));
    numberLine(out, "bitrate"_L1, bitrate());
    if (height())
        Dump::line(out, "height"_L1, QString::number(height()));
    Dump::line(out, "lang"_L1, lang());
    Dump::line(out, "title"_L1, title());
    Dump::line(out, "rel"_L1, rel());
    Dump::line(out, "codecs"_L1, codecs());
    if (isDefault())
        Dump::line(out, "default"_L1, u"true"_s);
    Dump::values(out, sources());
    Dump::value(out, integrity());
    return out + Dump::trailer("Podcast AlternateEnclosure"_L1);
}

LiveStatus LiveItem::status() const
{
    return parseLiveStatus(record()->node().attribute(Attr::status));
}

time_t LiveItem::start() const
{
    return Extensions::toDate(record()->node().attribute(Attr::start), false);
}

time_t LiveItem::end() const
{
    return Extensions::toDate(record()->node().attribute(Attr::end), false);
}

// Presents the live item as an ordinary feed item by wrapping its XML element in the RSS 2 item
// implementation. Each successful call builds a new object, so two calls give different pointers;
// keep the result when it is needed more than once.
ItemPtr LiveItem::item() const
{
    const ElementRef &element = record()->node().element();
    // Only an RSS 2 document can back the item. The cast gives null when the record has no
    // document or one of another format, and item() then returns a null ItemPtr, which callers
    // have to test as debugInfo() does. The new item receives this shared pointer to its document.
    const auto document = qSharedPointerDynamicCast<RSS2::Document>(record()->document);
    if (element.isNull() || !document)
        return ItemPtr();
    return ItemPtr(new ItemRSS2Impl(RSS2::Item(element.wrapper(), document)));
}

QString LiveItem::debugInfo() const
{
    QString out = Dump::header("Podcast LiveItem"_L1);
    // Indexed by the number of the enum value, so the order must follow LiveStatus. The null entry
    // belongs to Unspecified and becomes an empty QLatin1String. A new status needs an entry here
    // as well as a branch in parseLiveStatus(), or the index runs past the end.
    static const char *const names[] = { nullptr, "pending", "live", "ended" };
    Dump::line(out, "status"_L1, QLatin1String(names[int(status())]));
    if (start())
        Dump::line(out, "start"_L1, QString::number(qint64(start())));
    if (end())
        Dump::line(out, "end"_L1, QString::number(qint64(end())));
    if (const ItemPtr live = item())
        out += live->debugInfo();
    return out + Dump::trailer("Podcast LiveItem"_L1);
}

QString FeedInfo::guid() const
{
    return record()->node().childText(Vocab::Podcast, "guid"_L1);
}

Medium FeedInfo::medium() const
{
    return parseMedium(record()->node().childText(Vocab::Podcast, "medium"_L1));
}

bool FeedInfo::isLocked() const
{
    // Only the word "yes", in any case, counts as locked. A missing element or another word such
    // as "true" gives false, so false does not prove that the feed has said "no".
    return record()->node().childText(Vocab::Podcast, "locked"_L1).compare("yes"_L1,
                                                                           Qt::CaseInsensitive)
            == 0;
}

QString FeedInfo::lockedOwner() const
{
    // Independent of isLocked(): the owner is returned even when the element says "no".
    return optional(record()->node().child(Vocab::Podcast, "locked"_L1), Attr::owner);
}

QList<Funding> FeedInfo::fundings() const
{
    return all<Funding>(record()->node(), "funding"_L1);
}

QList<Person> FeedInfo::persons() const
{
    return all<Person>(record()->node(), "person"_L1);
}

QList<Value> FeedInfo::values() const
{
    return all<Value>(record()->node(), "value"_L1);
}

QList<Location> FeedInfo::locations() const
{
    return all<Location>(record()->node(), "location"_L1);
}

QList<Trailer> FeedInfo::trailers() const
{
    return all<Trailer>(record()->node(), "trailer"_L1);
}

License FeedInfo::license() const
{
    return one<License>(record()->node(), "license"_L1);
}

QList<Image> FeedInfo::images() const
{
    return all<Image>(record()->node(), "image"_L1);
}

QList<Txt> FeedInfo::txts() const
{
    return all<Txt>(record()->node(), "txt"_L1);
}

QList<LiveItem> FeedInfo::liveItems() const
{
    QList<LiveItem> result;
    // Written out instead of using all(), because LiveItem::item() needs the document to build its
    // item. The document is passed on from this record, which got it in feedInfo(); without it
    // item() would return null for each entry.
    for (const Node &node : record()->node().children(Vocab::Podcast, "liveItem"_L1))
        result.append(ExtensionValueAccess::make<LiveItem>({ node }, record()->document));
    return result;
}

QString FeedInfo::debugInfo() const
{
    QString out = Dump::header("Podcast FeedInfo"_L1);
    Dump::line(out, "guid"_L1, guid());
    // Indexed by the number that parseMedium() computes: 0 is the unspecified medium, 1 to 9 are
    // the plain names and 10 to 18 the list forms in the same order. "musicL" is parsed to 11 and
    // printed from entry 11. Keep both tables and the enum in step when adding a medium.
    static const char *const media[] = { nullptr, "podcast", "music", "video", "film",
        "audiobook", "newsletter", "blog", "publisher", "course", "podcastL", "musicL", "videoL",
        "filmL", "audiobookL", "newsletterL", "blogL", "publisherL", "courseL" };
    Dump::line(out, "medium"_L1, QLatin1String(media[int(medium())]));
    if (isLocked())
        Dump::line(out, "locked"_L1, u"true"_s);
    Dump::line(out, "lockedOwner"_L1, lockedOwner());
    Dump::values(out, fundings());
    Dump::values(out, persons());
    Dump::values(out, values());
    Dump::values(out, locations());
    Dump::values(out, trailers());
    Dump::value(out, license());
    Dump::values(out, images());
    Dump::values(out, txts());
    Dump::values(out, liveItems());
    return out + Dump::trailer("Podcast FeedInfo"_L1);
}

Chapters ItemInfo::chapters() const
{
    return one<Chapters>(record()->node(), "chapters"_L1);
}

QList<Transcript> ItemInfo::transcripts() const
{
    return all<Transcript>(record()->node(), "transcript"_L1);
}

QList<Funding> ItemInfo::fundings() const
{
    return all<Funding>(record()->node(), "funding"_L1);
}

double ItemInfo::episode() const
{
    // A double, so a fractional episode number need not be cut to a whole one, unlike season(),
    // which is an int. With 0.0 as the first argument, negative numbers and NaN both give 0, and
    // debugInfo() then leaves the line out.
    return qMax(0.0, Extensions::toNumber(record()->node().childWord(Vocab::Podcast,
                                                                      "episode"_L1)));
}

QString ItemInfo::episodeDisplay() const
{
    return optional(record()->node().child(Vocab::Podcast, "episode"_L1), Attr::display);
}

int ItemInfo::season() const
{
    return Extensions::toPositive(record()->node().childWord(Vocab::Podcast, "season"_L1));
}

QString ItemInfo::seasonName() const
{
    return optional(record()->node().child(Vocab::Podcast, "season"_L1), Attr::name);
}

QList<Person> ItemInfo::persons() const
{
    // Hands over all levels in record()->nodes instead of the single node(), which is what lets
    // the channel's persons stand in. The lists are not merged: with two persons on the channel
    // and one on the item, the result is that one person, so a host named only on the channel is
    // absent.
    return ExtensionValueAccess::makeDeepest<Person>(record()->nodes, Vocab::Podcast, "person"_L1);
}

QList<Value> ItemInfo::values() const
{
    // Searches the levels as persons() does, but on its own: an item can bring its own values and
    // still take its persons from the channel.
    return ExtensionValueAccess::makeDeepest<Value>(record()->nodes, Vocab::Podcast, "value"_L1);
}

QList<AlternateEnclosure> ItemInfo::alternateEnclosures() const
{
    return all<AlternateEnclosure>(record()->node(), "alternateEnclosure"_L1);
}

QList<Location> ItemInfo::locations() const
{
    return all<Location>(record()->node(), "location"_L1);
}

QList<Soundbite> ItemInfo::soundbites() const
{
    return all<Soundbite>(record()->node(), "soundbite"_L1);
}

License ItemInfo::license() const
{
    // Read from node() alone, without the search through the levels that persons() and values()
    // make. A caller who wants the channel's licence for such an item has to ask
    // FeedInfo::license().
    return one<License>(record()->node(), "license"_L1);
}

QList<Image> ItemInfo::images() const
{
    return all<Image>(record()->node(), "image"_L1);
}

QList<Txt> ItemInfo::txts() const
{
    return all<Txt>(record()->node(), "txt"_L1);
}

QString ItemInfo::debugInfo() const
{
    QString out = Dump::header("Podcast ItemInfo"_L1);
    Dump::value(out, chapters());
    Dump::values(out, transcripts());
    Dump::values(out, fundings());
    numberLine(out, "episode"_L1, episode());
    Dump::line(out, "episodeDisplay"_L1, episodeDisplay());
    if (season())
        Dump::line(out, "season"_L1, QString::number(season()));
    Dump::line(out, "seasonName"_L1, seasonName());
    Dump::values(out, persons());
    Dump::values(out, values());
    Dump::values(out, alternateEnclosures());
    Dump::values(out, locations());
    Dump::values(out, soundbites());
    Dump::value(out, license());
    Dump::values(out, images());
    Dump::values(out, txts());
    return out + Dump::trailer("Podcast ItemInfo"_L1);
}

// Plain storage for one chapter, filled by ChapterReader. The initial values are the answers for
// keys that are missing or have the wrong type.
class Chapter::ChapterPrivate
{
public:
    double startTime = 0;
    // Negative means that no end was given. 0 could not serve as the mark, since the reader
    // accepts 0 as an end time.
    double endTime = -1;
    QString title;
    QString img;
    QString url;
    bool toc = true;
    QString locationName;
    QString locationGeo;
};

Chapter::Chapter()
    : d(QSharedPointer<ChapterPrivate>::create())
{
}

// Copies share one private object through the shared pointer and nothing detaches them, so a write
// through one copy would show in all. This works because Chapter is filled only while it is being
// read and offers getters afterwards.
Chapter::Chapter(const Chapter &other) = default;
Chapter &Chapter::operator=(const Chapter &other) = default;
Chapter::~Chapter() = default;

double Chapter::startTime() const
{
    return d->startTime;
}

double Chapter::endTime() const
{
    return d->endTime;
}

QString Chapter::title() const
{
    return d->title;
}

QString Chapter::img() const
{
    return d->img;
}

QString Chapter::url() const
{
    return d->url;
}

bool Chapter::isToc() const
{
    return d->toc;
}

QString Chapter::locationName() const
{
    return d->locationName;
}

QString Chapter::locationGeo() const
{
    return d->locationGeo;
}

// Result of one parse: either an error text, or the chapters in the order of the file.
class ChapterList::ChapterListPrivate
{
public:
    QString error;
    QString version;
    QList<Chapter> chapters;
};

ChapterList::ChapterList()
    : d(QSharedPointer<ChapterListPrivate>::create())
{
}

ChapterList::ChapterList(const ChapterList &other) = default;
ChapterList &ChapterList::operator=(const ChapterList &other) = default;
ChapterList::~ChapterList() = default;

bool ChapterList::isNull() const
{
    // Depends on the error alone. A well-formed file with an empty chapters array is not null
    // although chapters() is empty, so callers can tell "no chapters" from "could not be read".
    // Every failure path in the reader therefore has to set an error.
    return !d->error.isNull();
}

QString ChapterList::errorString() const
{
    return d->error;
}

QString ChapterList::version() const
{
    return d->version;
}

QList<Chapter> ChapterList::chapters() const
{
    return d->chapters;
}

QString ChapterList::debugInfo() const
{
    QString out = Dump::header("Podcast ChapterList"_L1);
    Dump::line(out, "error"_L1, errorString());
    Dump::line(out, "version"_L1, version());
    for (const Chapter &chapter : d->chapters) {
        out += Dump::header("Podcast Chapter"_L1);
        Dump::line(out, "startTime"_L1, QString::number(chapter.startTime()));
        // Tests the sign and not for zero, because -1 marks a missing end while 0 is a real value
        // and has to be printed.
        if (chapter.endTime() >= 0)
            Dump::line(out, "endTime"_L1, QString::number(chapter.endTime()));
        Dump::line(out, "title"_L1, chapter.title());
        Dump::line(out, "img"_L1, chapter.img());
        Dump::line(out, "url"_L1, chapter.url());
        if (!chapter.isToc())
            Dump::line(out, "toc"_L1, u"false"_s);
        Dump::line(out, "locationName"_L1, chapter.locationName());
        Dump::line(out, "locationGeo"_L1, chapter.locationGeo());
        out += Dump::trailer("Podcast Chapter"_L1);
    }
    return out + Dump::trailer("Podcast ChapterList"_L1);
}

// Converts the bytes of a chapters file to a ChapterList. Damage to the file as a whole ends in an
// error and no chapters; damage to a single entry only drops that entry or puts a default in its
// place.
class ChapterReader
{
public:
    // Deeper than any chapters file needs; refused before Qt's reader recurses into it.
    static constexpr int maximumDepth = 32;

    // Measures nesting in one pass over the raw bytes, without recursion or a parsed tree.
    // Scanning bytes is enough for UTF-8, where no byte of a multi-byte character equals a quote,
    // backslash or bracket. It does not check the syntax; that is left to the JSON parser.
    static bool tooDeep(const QByteArray &json)
    {
        int depth = 0;
        bool inString = false;
        for (qsizetype i = 0; i < json.size(); ++i) {
            const char c = json.at(i);
            if (inString) {
                // Skips the character after a backslash, so an escaped quote does not end the
                // string. In "a\"[" the bracket still lies inside the string and is not counted;
                // without the skip it would raise the depth.
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '{' || c == '[') {
                // Depth is raised before it is compared, so 32 open levels pass and the 33rd is
                // refused. The root object is level 1, the chapters array 2, a chapter 3 and its
                // location 4.
                if (++depth > maximumDepth)
                    return true;
            } else if (c == '}' || c == ']') {
                --depth;
            }
        }
        return false;
    }

    // Accepts JSON strings only. A title written as the number 5 gives a null string, not "5",
    // just as a missing key does.
    static QString text(const QJsonValue &value)
    {
        return value.isString() ? value.toString() : QString();
    }

    static ChapterList read(const QByteArray &json)
    {
        ChapterList list;
        // Has to come before fromJson(), since the check is of no use once the parser has gone
        // into the nesting.
        if (tooDeep(json)) {
            list.d->error = u"the chapters file nests deeper than %1 levels"_s.arg(maximumDepth);
            return list;
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(json, &error);
        if (error.error != QJsonParseError::NoError) {
            list.d->error = u"the chapters file is not JSON: %1 at offset %2"_s
                                    .arg(error.errorString())
                                    .arg(error.offset);
            return list;
        }
        if (!document.isObject()) {
            list.d->error = u"the chapters file is not a JSON object"_s;
            return list;
        }
        const QJsonObject root = document.object();
        // Set before the chapters array is checked, so the version is still available when the
        // list fails for lack of that array.
        list.d->version = text(root.value("version"_L1));
        const QJsonValue chapters = root.value("chapters"_L1);
        if (!chapters.isArray()) {
            list.d->error = u"the chapters file has no chapters array"_s;
            return list;
        }
        for (const QJsonValue &value : chapters.toArray()) {
            // An entry that is not an object converts to an empty one. It then has no startTime
            // and is dropped by the next test, so it needs no check of its own.
            const QJsonObject object = value.toObject();
            const QJsonValue start = object.value("startTime"_L1);
            // A chapter without a usable start has no place on the timeline, so it is skipped and
            // reading goes on. The start must be a JSON number: 0 and 12.5 are kept, while "12.5"
            // in quotes and -1 are dropped. The result can thus be shorter than the array in the
            // file, so its indexes may differ.
            if (!start.isDouble() || !std::isfinite(start.toDouble()) || start.toDouble() < 0)
                continue;
            // Must be created anew for each entry. append() stores a copy that shares the private
            // object, so one Chapter reused across the loop would make all entries show the last
            // one's data.
            Chapter chapter;
            chapter.d->startTime = start.toDouble();
            const QJsonValue end = object.value("endTime"_L1);
            // An unusable end leaves the default of -1 and keeps the chapter. The end is not
            // compared with the start, so an entry with start 60 and end 30 is stored as written.
            if (end.isDouble() && std::isfinite(end.toDouble()) && end.toDouble() >= 0)
                chapter.d->endTime = end.toDouble();
            chapter.d->title = text(object.value("title"_L1));
            chapter.d->img = text(object.value("img"_L1));
            chapter.d->url = text(object.value("url"_L1));
            const QJsonValue toc = object.value("toc"_L1);
            // Only a real boolean counts. "toc": "false" and "toc": 0 both leave the chapter in
            // the table of contents.
            chapter.d->toc = toc.isBool() ? toc.toBool() : true;
            // A missing or malformed location becomes an empty object, from which both lookups
            // below give null strings.
            const QJsonObject location = object.value("location"_L1).toObject();
            chapter.d->locationName = text(location.value("name"_L1));
            chapter.d->locationGeo = text(location.value("geo"_L1));
            list.d->chapters.append(chapter);
        }
        return list;
    }
};

FeedInfo feedInfo(const FeedPtr &feed)
{
    // A null feed is carried on as a null document pointer, so the same steps run for it and the
    // caller gets a FeedInfo in either case.
    const SpecificDocumentPtr document = feed ? feed->specificDocument() : SpecificDocumentPtr();
    const Node channel = Extensions::channelNode(document);
    FeedInfo info = ExtensionValueAccess::make<FeedInfo>({ channel }, document);
    // Replaces the null state that make() left. It depends only on the elements listed here;
    // others that FeedInfo reads, such as trailer or liveItem, have no influence on it. A new
    // getter does not change isNull() unless its element is added to this list.
    ExtensionValueAccess::record(info).null =
            !channel.hasChildIn({ Vocab::Podcast },
                                { "guid"_L1, "medium"_L1, "funding"_L1, "person"_L1,
                                  "locked"_L1, "value"_L1, "license"_L1 });
    return info;
}

ItemInfo itemInfo(const ItemPtr &item)
{
    Extensions::Levels levels = Extensions::itemLevels(item);
    // Looks at the first level only and needs itemLevels() to return at least one. It has to run
    // before the levels are moved away in the return statement.
    const bool none = !levels.first().hasChildIn({ Vocab::Podcast },
            { "chapters"_L1, "transcript"_L1, "episode"_L1, "season"_L1, "person"_L1,
              "soundbite"_L1, "alternateEnclosure"_L1 });
    // All levels go into the record even when the flag is set, so persons() and values() still
    // have the other levels to search.
    return ExtensionValueAccess::makeNull<ItemInfo>(std::move(levels), none);
}

Medium parseMedium(const QString &text)
{
    QStringView value = QStringView(text).trimmed();
    bool list = false;
    // The list suffix is a capital L only, although the names themselves match in any case:
    // "MusicL" is a music list, "musicl" matches nothing. None of the names ends in L, so cutting
    // it off is unambiguous, and the size test leaves a lone "L" whole.
    if (value.size() > 1 && value.endsWith(u'L')) {
        list = true;
        value.chop(1);
    }
    static const QLatin1String names[] = { "podcast"_L1, "music"_L1, "video"_L1, "film"_L1,
        "audiobook"_L1, "newsletter"_L1, "blog"_L1, "publisher"_L1, "course"_L1 };
    for (int i = 0; i < 9; ++i) {
        // The number is the position in the table plus 1, as 0 is kept for the unspecified medium,
        // plus 9 for a list. "film" is at position 3 and gives 4; "filmL" gives 13. The loop bound
        // and the 9 both equal the length of the table and must grow with it.
        if (value.compare(names[i], Qt::CaseInsensitive) == 0)
            return Medium(i + 1 + (list ? 9 : 0));
    }
    return Medium::Unspecified;
}

// Ignores case and surrounding spaces: " LIVE " gives Live. An empty or unknown word gives
// Unspecified, so callers need not check for a missing attribute first.
LiveStatus parseLiveStatus(const QString &text)
{
    const QStringView value = QStringView(text).trimmed();
    if (value.compare("pending"_L1, Qt::CaseInsensitive) == 0)
        return LiveStatus::Pending;
    if (value.compare("live"_L1, Qt::CaseInsensitive) == 0)
        return LiveStatus::Live;
    if (value.compare("ended"_L1, Qt::CaseInsensitive) == 0)
        return LiveStatus::Ended;
    return LiveStatus::Unspecified;
}

// Never reports failure by itself: the returned list carries the error, so test isNull() before
// trusting an empty result.
ChapterList parseChapters(const QByteArray &json)
{
    return ChapterReader::read(json);
}

} // namespace Orvelle::Podcast
