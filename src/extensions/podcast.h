#ifndef ORVELLE_EXTENSIONS_PODCAST_H
#define ORVELLE_EXTENSIONS_PODCAST_H
#include <Orvelle/extensions/extensionvalue.h>

#include <QByteArray>
#include <QList>
#include <QSharedPointer>
#include <QString>

#include <ctime>

namespace Orvelle {

class Feed;
class Item;
using FeedPtr = QSharedPointer<Feed>;
using ItemPtr = QSharedPointer<Item>;

/// The Podcasting 2.0 tags (podcast:, in either of the two namespace names feeds use) and the
/// chapters file they point to.
namespace Podcast {

class ChapterReader;

/// podcast:medium: what the feed is; the list forms end in L ("podcastL").
enum class Medium {
    Unspecified, ///< missing or another word (a feed without medium is a podcast)
    Podcast, ///< "podcast"
    Music, ///< "music"
    Video, ///< "video"
    Film, ///< "film"
    Audiobook, ///< "audiobook"
    Newsletter, ///< "newsletter"
    Blog, ///< "blog"
    Publisher, ///< "publisher"
    Course, ///< "course"
    PodcastList, ///< "podcastL"
    MusicList, ///< "musicL"
    VideoList, ///< "videoL"
    FilmList, ///< "filmL"
    AudiobookList, ///< "audiobookL"
    NewsletterList, ///< "newsletterL"
    BlogList, ///< "blogL"
    PublisherList, ///< "publisherL"
    CourseList, ///< "courseL"
};

/// podcast:liveItem status.
enum class LiveStatus {
    Unspecified, ///< missing or another word
    Pending, ///< not started
    Live, ///< on air
    Ended, ///< over
};

/// podcast:transcript type.
enum class TranscriptFormat {
    Unknown, ///< another type
    PlainText, ///< text/plain
    Html, ///< text/html
    Vtt, ///< text/vtt
    Json, ///< application/json
    SubRip, ///< application/x-subrip, application/srt
};

/// podcast:chapters: where the episode's chapters file is.
class ORVELLE_EXPORT Chapters : public ExtensionValue
{
public:
    /// The chapters file (read it with parseChapters()); null when missing or not a URL.
    QString url() const;
    /// Its type, usually application/json+chapters.
    QString type() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// podcast:transcript.
class ORVELLE_EXPORT Transcript : public ExtensionValue
{
public:
    /// The transcript; null when missing or not a URL.
    QString url() const;
    /// Its MIME type as written.
    QString type() const;
    /// type() as a closed set.
    TranscriptFormat format() const;
    /// Its language; null when not given.
    QString language() const;
    /// rel, "captions" for closed captions; null when not given.
    QString rel() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// podcast:funding.
class ORVELLE_EXPORT Funding : public ExtensionValue
{
public:
    /// Where to give; null when missing or not a URL.
    QString url() const;
    /// The call to action, the element text.
    QString text() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// podcast:person.
class ORVELLE_EXPORT Person : public ExtensionValue
{
public:
    /// The name, the element text.
    QString name() const;
    /// role, "host" when not given.
    QString role() const;
    /// group, "cast" when not given.
    QString group() const;
    /// A picture of the person; null when not given.
    QString img() const;
    /// A page about the person; null when not given.
    QString href() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// podcast:valueRecipient.
class ORVELLE_EXPORT ValueRecipient : public ExtensionValue
{
public:
    /// A name for the recipient; null when not given.
    QString name() const;
    /// The address type ("node", "lnaddress").
    QString type() const;
    /// The address.
    QString address() const;
    /// The share; 0 when not a non-negative integer.
    int split() const;
    /// customKey; null when not given.
    QString customKey() const;
    /// customValue; null when not given.
    QString customValue() const;
    /// fee="true": the split is a fee taken before the shares.
    bool isFee() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// podcast:valueTimeSplit: another recipient list for a part of the episode.
class ORVELLE_EXPORT ValueTimeSplit : public ExtensionValue
{
public:
    /// Seconds from the start; 0 when not given.
    double startTime() const;
    /// Seconds it lasts; 0 when not given.
    double duration() const;
    /// Where to start in the remote item, seconds; 0 when not given.
    double remoteStartTime() const;
    /// The share going to the remote item's recipients; 100 when not given.
    int remotePercentage() const;
    /// The remote item's feed guid (podcast:remoteItem feedGuid); null when not given.
    QString remoteFeedGuid() const;
    /// The remote item's guid (podcast:remoteItem itemGuid); null when not given.
    QString remoteItemGuid() const;
    /// Recipients of its own, instead of a remote item.
    QList<ValueRecipient> recipients() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// podcast:value: how to pay the podcast.
class ORVELLE_EXPORT Value : public ExtensionValue
{
public:
    /// The service ("lightning").
    QString type() const;
    /// The method ("keysend").
    QString method() const;
    /// The suggested amount; 0 when not given.
    double suggested() const;
    /// podcast:valueRecipient children.
    QList<ValueRecipient> recipients() const;
    /// podcast:valueTimeSplit children.
    QList<ValueTimeSplit> timeSplits() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// podcast:location.
class ORVELLE_EXPORT Location : public ExtensionValue
{
public:
    /// The place, the element text.
    QString name() const;
    /// "subject" or "creator"; null when not given.
    QString rel() const;
    /// A geo: URI; null when not given.
    QString geo() const;
    /// An OpenStreetMap id ("R62422"); null when not given.
    QString osm() const;
    /// An ISO 3166-1 country code; null when not given.
    QString country() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// podcast:soundbite.
class ORVELLE_EXPORT Soundbite : public ExtensionValue
{
public:
    /// Its title, the element text; null when empty.
    QString title() const;
    /// Seconds from the start; 0 when not given.
    double startTime() const;
    /// Seconds it lasts; 0 when not given.
    double duration() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// podcast:trailer.
class ORVELLE_EXPORT Trailer : public ExtensionValue
{
public:
    /// Its title, the element text.
    QString title() const;
    /// The media file; null when missing or not a URL.
    QString url() const;
    /// pubdate (RFC 2822); 0 when missing or unreadable.
    time_t pubDate() const;
    /// length in bytes; 0 when not given.
    qint64 length() const;
    /// Its MIME type; null when not given.
    QString type() const;
    /// The season it is for; 0 when not given.
    int season() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// podcast:license.
class ORVELLE_EXPORT License : public ExtensionValue
{
public:
    /// The licence id ("cc-by-4.0"), the element text.
    QString name() const;
    /// Its text; null when not given.
    QString url() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// podcast:image.
class ORVELLE_EXPORT Image : public ExtensionValue
{
public:
    /// The picture; null when missing or not a URL.
    QString href() const;
    /// Its description; null when not given.
    QString alt() const;
    /// aspect-ratio as written ("16/9"); null when not given.
    QString aspectRatio() const;
    /// Width in pixels; 0 when not given.
    uint width() const;
    /// Height in pixels; 0 when not given.
    uint height() const;
    /// Its MIME type; null when not given.
    QString type() const;
    /// What it is for ("artwork", "banner"); null when not given.
    QString purpose() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// podcast:txt.
class ORVELLE_EXPORT Txt : public ExtensionValue
{
public:
    /// The text.
    QString text() const;
    /// What it is for ("verify"); null when not given.
    QString purpose() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// podcast:source in an alternate enclosure.
class ORVELLE_EXPORT Source : public ExtensionValue
{
public:
    /// Where the file is (http, ipfs, magnet ...); null when missing.
    QString uri() const;
    /// Its MIME type when it differs from the enclosure's; null when not given.
    QString contentType() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// podcast:integrity of an alternate enclosure.
class ORVELLE_EXPORT Integrity : public ExtensionValue
{
public:
    /// "sri" or "pgp-signature".
    QString type() const;
    /// The hash or signature.
    QString value() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// podcast:alternateEnclosure: the episode in another format or place.
class ORVELLE_EXPORT AlternateEnclosure : public ExtensionValue
{
public:
    /// Its MIME type.
    QString type() const;
    /// Size in bytes; 0 when not given.
    qint64 length() const;
    /// Bits per second; 0 when not given.
    double bitrate() const;
    /// Video height in pixels; 0 when not given.
    uint height() const;
    /// Its language; null when not given.
    QString lang() const;
    /// Its title; null when not given.
    QString title() const;
    /// Groups alternatives of one thing; null when not given.
    QString rel() const;
    /// RFC 6381 codecs; null when not given.
    QString codecs() const;
    /// default="true".
    bool isDefault() const;
    /// Its podcast:source children.
    QList<Source> sources() const;
    /// Its podcast:integrity; null when not given.
    Integrity integrity() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// podcast:liveItem: a live stream, with the children of an item.
class ORVELLE_EXPORT LiveItem : public ExtensionValue
{
public:
    /// status.
    LiveStatus status() const;
    /// start (ISO 8601); 0 when missing or unreadable.
    time_t start() const;
    /// end (ISO 8601); 0 when missing or unreadable.
    time_t end() const;
    /// The live item read as an item of the feed (title, enclosures, guid ...); null for
    /// feeds of other formats than RSS.
    ItemPtr item() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// The channel's Podcasting 2.0 tags. Null when it has none.
class ORVELLE_EXPORT FeedInfo : public ExtensionValue
{
public:
    /// podcast:guid, the podcast's lasting id; null when absent.
    QString guid() const;
    /// podcast:medium.
    Medium medium() const;
    /// podcast:locked is "yes": other platforms must not import the feed.
    bool isLocked() const;
    /// The owner attribute of podcast:locked; null when absent.
    QString lockedOwner() const;
    /// podcast:funding elements.
    QList<Funding> fundings() const;
    /// podcast:person elements.
    QList<Person> persons() const;
    /// podcast:value elements.
    QList<Value> values() const;
    /// podcast:location elements.
    QList<Location> locations() const;
    /// podcast:trailer elements.
    QList<Trailer> trailers() const;
    /// podcast:license.
    License license() const;
    /// podcast:image elements.
    QList<Image> images() const;
    /// podcast:txt elements.
    QList<Txt> txts() const;
    /// podcast:liveItem elements.
    QList<LiveItem> liveItems() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// An episode's Podcasting 2.0 tags. Null when it has none.
class ORVELLE_EXPORT ItemInfo : public ExtensionValue
{
public:
    /// podcast:chapters.
    Chapters chapters() const;
    /// podcast:transcript elements.
    QList<Transcript> transcripts() const;
    /// podcast:funding elements.
    QList<Funding> fundings() const;
    /// podcast:episode as a number (1.5 is one); 0 when absent or not a number.
    double episode() const;
    /// The display attribute of podcast:episode; null when absent.
    QString episodeDisplay() const;
    /// podcast:season; 0 when absent or not a positive integer.
    int season() const;
    /// The name attribute of podcast:season; null when absent.
    QString seasonName() const;
    /// The item's podcast:person elements, else the channel's: an item's list replaces its
    /// channel's.
    QList<Person> persons() const;
    /// The item's podcast:value elements, else the channel's.
    QList<Value> values() const;
    /// podcast:alternateEnclosure elements.
    QList<AlternateEnclosure> alternateEnclosures() const;
    /// podcast:location elements.
    QList<Location> locations() const;
    /// podcast:soundbite elements.
    QList<Soundbite> soundbites() const;
    /// podcast:license.
    License license() const;
    /// podcast:image elements.
    QList<Image> images() const;
    /// podcast:txt elements.
    QList<Txt> txts() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// One chapter of a chapters file.
class ORVELLE_EXPORT Chapter
{
public:
    /// A chapter at 0 s without anything else.
    Chapter();
    /// Shares the values of \a other.
    Chapter(const Chapter &other);
    /// Shares the values of \a other.
    Chapter &operator=(const Chapter &other);
    ~Chapter();

    /// startTime in seconds (may be fractional).
    double startTime() const;
    /// endTime in seconds; -1 when not given.
    double endTime() const;
    /// Its title; null when not given.
    QString title() const;
    /// A picture for it; null when not given.
    QString img() const;
    /// A page about it; null when not given.
    QString url() const;
    /// toc: false hides it from a table of contents; true when not given.
    bool isToc() const;
    /// The location's name; null when not given.
    QString locationName() const;
    /// The location's geo: URI; null when not given.
    QString locationGeo() const;

private:
    friend class ChapterReader;
    class ChapterPrivate;
    QSharedPointer<ChapterPrivate> d;
};

/// A chapters file, as parseChapters() read it.
class ORVELLE_EXPORT ChapterList
{
public:
    /// An empty list, with no error.
    ChapterList();
    /// Shares the values of \a other.
    ChapterList(const ChapterList &other);
    /// Shares the values of \a other.
    ChapterList &operator=(const ChapterList &other);
    ~ChapterList();

    /// True when the file could not be read (see errorString()).
    bool isNull() const;
    /// Why the file could not be read; null when it could.
    QString errorString() const;
    /// The version member; null when absent.
    QString version() const;
    /// The chapters with a startTime, in the file's order.
    QList<Chapter> chapters() const;
    /// A readable dump.
    QString debugInfo() const;

private:
    friend class ChapterReader;
    class ChapterListPrivate;
    QSharedPointer<ChapterListPrivate> d;
};

/// The channel's tags; a null FeedInfo when it has none.
ORVELLE_EXPORT FeedInfo feedInfo(const FeedPtr &feed);
/// The item's tags; a null ItemInfo when it has none.
ORVELLE_EXPORT ItemInfo itemInfo(const ItemPtr &item);
/// A podcast:medium value (any case for the word, "L" for a list).
ORVELLE_EXPORT Medium parseMedium(const QString &text);
/// A podcast:liveItem status value (any case).
ORVELLE_EXPORT LiveStatus parseLiveStatus(const QString &text);
/// Reads a chapters file. Bytes that are not a JSON object, that nest deeper than 32
/// levels, or whose chapters member is not an array give a null list with an error string;
/// chapters without a numeric startTime are left out, members of the wrong type are absent.
ORVELLE_EXPORT ChapterList parseChapters(const QByteArray &json);

} // namespace Podcast
} // namespace Orvelle
#endif
