#ifndef ORVELLE_EXTENSIONS_MEDIA_H
#define ORVELLE_EXTENSIONS_MEDIA_H
#include <Orvelle/extensions/extensionvalue.h>

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace Orvelle {

class Feed;
class Item;
using FeedPtr = QSharedPointer<Feed>;
using ItemPtr = QSharedPointer<Item>;

/// Media RSS (media:) and the video-site ids (yt:). Descriptive elements may stand on the
/// channel, the item, a media:group or a media:content; the deeper one wins.
namespace Media {

/// media:content medium.
enum class Medium {
    Unspecified, ///< missing or another word
    Image, ///< a picture
    Audio, ///< sound only
    Video, ///< moving pictures
    Document, ///< a text document
    Executable, ///< a program
};

/// media:content expression.
enum class Expression {
    Full, ///< the whole work (the default)
    Sample, ///< a part of it
    Nonstop, ///< a live stream
};

/// media:thumbnail.
class ORVELLE_EXPORT Thumbnail : public ExtensionValue
{
public:
    /// The picture; null when missing or not a URL.
    QString url() const;
    /// Width in pixels; 0 when not given.
    uint width() const;
    /// Height in pixels; 0 when not given.
    uint height() const;
    /// The point in the media it shows, an NTP time as written; null when not given.
    QString time() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// media:category.
class ORVELLE_EXPORT Category : public ExtensionValue
{
public:
    /// The category, the element text.
    QString term() const;
    /// The scheme URI; null when not given (the Media RSS default scheme then applies).
    QString scheme() const;
    /// A readable label; null when not given.
    QString label() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// media:player, media:embed, media:peerLink, media:subTitle: something at an address.
class ORVELLE_EXPORT Reference : public ExtensionValue
{
public:
    /// The address (url or href); null when missing or not a URL.
    QString url() const;
    /// Its MIME type; null when not given.
    QString type() const;
    /// Width in pixels; 0 when not given.
    uint width() const;
    /// Height in pixels; 0 when not given.
    uint height() const;
    /// Its language (subTitle); null when not given.
    QString lang() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// media:credit.
class ORVELLE_EXPORT Credit : public ExtensionValue
{
public:
    /// Who, the element text.
    QString name() const;
    /// What they did ("producer"); null when not given.
    QString role() const;
    /// The scheme of the role; null when not given.
    QString scheme() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// media:text, a transcript part.
class ORVELLE_EXPORT Text : public ExtensionValue
{
public:
    /// The text.
    QString text() const;
    /// "plain" or "html"; null when not given.
    QString type() const;
    /// Its language; null when not given.
    QString lang() const;
    /// Where it starts, as written; null when not given.
    QString start() const;
    /// Where it ends, as written; null when not given.
    QString end() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// media:restriction.
class ORVELLE_EXPORT Restriction : public ExtensionValue
{
public:
    /// "allow" or "deny", lower case.
    QString relationship() const;
    /// "country", "uri" or "sharing"; null when not given.
    QString type() const;
    /// The entities named, split at white space ("us ca").
    QStringList entities() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// A value with a scheme or algorithm: media:rating, media:hash, media:license, media:status,
/// media:rights, media:price.
class ORVELLE_EXPORT Attributed : public ExtensionValue
{
public:
    /// The element text (the rating, the hash, the licence name).
    QString value() const;
    /// The attribute \a name (scheme, algo, type, href, state, reason, status, price,
    /// currency, info); null when not given.
    QString attribute(const QString &name) const;
    /// A readable dump.
    QString debugInfo() const;
};

/// media:community.
class ORVELLE_EXPORT Community : public ExtensionValue
{
public:
    /// media:starRating average; 0 when not given.
    double starAverage() const;
    /// media:starRating count; 0 when not given.
    qint64 starCount() const;
    /// media:starRating min; 0 when not given.
    double starMin() const;
    /// media:starRating max; 0 when not given.
    double starMax() const;
    /// media:statistics views; 0 when not given.
    qint64 views() const;
    /// media:statistics favorites; 0 when not given.
    qint64 favorites() const;
    /// media:tags split at commas (a weight after a colon is dropped).
    QStringList tags() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// The descriptive elements in effect at one level: each kind of element is taken from the
/// deepest level that has it.
class ORVELLE_EXPORT Metadata : public ExtensionValue
{
public:
    /// media:title.
    QString title() const;
    /// media:description, as written.
    QString description() const;
    /// media:description says type="html".
    bool isDescriptionHtml() const;
    /// media:keywords split at commas.
    QStringList keywords() const;
    /// media:thumbnail elements, in order.
    QList<Thumbnail> thumbnails() const;
    /// The largest of thumbnails() (by area; the first when none gives a size).
    Thumbnail bestThumbnail() const;
    /// media:category elements.
    QList<Category> categories() const;
    /// media:player.
    Reference player() const;
    /// media:credit elements.
    QList<Credit> credits() const;
    /// media:copyright text.
    QString copyright() const;
    /// media:text elements.
    QList<Text> texts() const;
    /// media:restriction elements.
    QList<Restriction> restrictions() const;
    /// media:rating elements (scheme attribute).
    QList<Attributed> ratings() const;
    /// media:hash elements (algo attribute).
    QList<Attributed> hashes() const;
    /// media:community.
    Community community() const;
    /// media:comments/media:comment texts.
    QStringList comments() const;
    /// media:embed.
    Reference embed() const;
    /// media:license elements (type, href).
    QList<Attributed> licenses() const;
    /// media:price elements (type, price, currency, info).
    QList<Attributed> prices() const;
    /// media:status (state, reason).
    Attributed status() const;
    /// media:subTitle elements.
    QList<Reference> subTitles() const;
    /// media:peerLink elements.
    QList<Reference> peerLinks() const;
    /// media:location elements (description, start, end).
    QList<Attributed> locations() const;
    /// media:rights (status).
    Attributed rights() const;
    /// A readable dump of the values present.
    QString debugInfo() const;
};

/// media:content: one media object.
class ORVELLE_EXPORT Content : public ExtensionValue
{
public:
    /// Its address; null when missing or not a URL (a media:player may stand instead).
    QString url() const;
    /// fileSize in bytes; 0 when not given.
    qint64 fileSize() const;
    /// Its MIME type; null when not given.
    QString type() const;
    /// medium.
    Medium medium() const;
    /// isDefault="true": the default of its group.
    bool isDefault() const;
    /// expression.
    Expression expression() const;
    /// Kilobits per second; 0 when not given.
    double bitrate() const;
    /// Frames per second; 0 when not given.
    double framerate() const;
    /// Thousands of samples per second; 0 when not given.
    double samplingrate() const;
    /// Audio channels; 0 when not given.
    int channels() const;
    /// Whole seconds; 0 when not given.
    uint duration() const;
    /// Height in pixels; 0 when not given.
    uint height() const;
    /// Width in pixels; 0 when not given.
    uint width() const;
    /// Its language; null when not given.
    QString lang() const;
    /// The descriptive elements: the content's, else its group's, item's, channel's.
    Metadata metadata() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// media:group: versions of one media object.
class ORVELLE_EXPORT Group : public ExtensionValue
{
public:
    /// Its media:content elements.
    QList<Content> contents() const;
    /// The content marked isDefault, else the first; null when the group has none.
    Content defaultContent() const;
    /// The descriptive elements: the group's, else its item's, channel's.
    Metadata metadata() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// The Media RSS values of a channel. Null when it has none.
class ORVELLE_EXPORT FeedInfo : public ExtensionValue
{
public:
    /// media:content elements straight under the channel.
    QList<Content> contents() const;
    /// The channel's descriptive elements.
    Metadata metadata() const;
    /// yt:channelId; null when absent.
    QString channelId() const;
    /// yt:playlistId; null when absent.
    QString playlistId() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// The Media RSS values of an item. Null when it has none.
class ORVELLE_EXPORT ItemInfo : public ExtensionValue
{
public:
    /// media:content elements straight under the item.
    QList<Content> contents() const;
    /// media:group elements.
    QList<Group> groups() const;
    /// The item's descriptive elements: its own, else its groups' (video sites put
    /// everything there), else the channel's.
    Metadata metadata() const;
    /// The best picture for the item: the largest thumbnail of metadata(), else of the
    /// default content, else a content of medium image; null when none.
    QString thumbnail() const;
    /// yt:videoId; null when absent.
    QString videoId() const;
    /// yt:channelId; null when absent.
    QString channelId() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// The channel's values; a null FeedInfo when it has none.
ORVELLE_EXPORT FeedInfo feedInfo(const FeedPtr &feed);
/// The item's values; a null ItemInfo when it has none.
ORVELLE_EXPORT ItemInfo itemInfo(const ItemPtr &item);
/// A medium attribute as a Medium (any case).
ORVELLE_EXPORT Medium parseMedium(const QString &text);
/// The largest of \a thumbnails by area; the first when none gives a size; null when empty.
ORVELLE_EXPORT Thumbnail bestThumbnail(const QList<Thumbnail> &thumbnails);

} // namespace Media
} // namespace Orvelle
#endif
