#ifndef ORVELLE_EXTENSIONS_ITUNES_H
#define ORVELLE_EXTENSIONS_ITUNES_H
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

/// The Apple podcast tags (itunes:) of a channel and its items, with the Google Play tags
/// (googleplay:) as fallbacks where they repeat one.
namespace ITunes {

/// What itunes:explicit says; yes, true and explicit mean Explicit, no, false and clean mean
/// Clean, in any case.
enum class Explicit {
    Unspecified, ///< missing or another word
    Clean, ///< no, false, clean
    Explicit, ///< yes, true, explicit
};

/// itunes:type of a show.
enum class ShowType {
    Unspecified, ///< missing or another word
    Episodic, ///< newest first
    Serial, ///< oldest first
};

/// itunes:episodeType of an episode.
enum class EpisodeType {
    Unspecified, ///< missing or another word
    Full, ///< a regular episode
    Trailer, ///< a preview of the show or a season
    Bonus, ///< extra content
};

/// One itunes:category: its name and the subcategories nested in it.
class ORVELLE_EXPORT Category : public ExtensionValue
{
public:
    /// The name in the text attribute (entities already decoded: "Society & Culture").
    QString text() const;
    /// The categories nested in this one.
    QList<Category> subcategories() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// The channel's iTunes tags. Null when the channel has neither itunes: nor googleplay: tags.
class ORVELLE_EXPORT FeedInfo : public ExtensionValue
{
public:
    /// The artwork: itunes:image href (googleplay:image as fallback); null when absent.
    QString image() const;
    /// itunes:category elements (googleplay:category when there are none), in order.
    QList<Category> categories() const;
    /// itunes:explicit, googleplay:explicit as fallback.
    Explicit explicitness() const;
    /// itunes:author, googleplay:author as fallback.
    QString author() const;
    /// itunes:title.
    QString title() const;
    /// itunes:summary, googleplay:description as fallback.
    QString summary() const;
    /// itunes:subtitle.
    QString subtitle() const;
    /// itunes:keywords split at commas, trimmed; empty when absent.
    QStringList keywords() const;
    /// itunes:type.
    ShowType type() const;
    /// itunes:new-feed-url: where the feed has moved; null when absent.
    QString newFeedUrl() const;
    /// itunes:block (googleplay:block as fallback) is "Yes".
    bool isBlocked() const;
    /// itunes:complete is "Yes": no more episodes will come.
    bool isComplete() const;
    /// itunes:name in itunes:owner.
    QString ownerName() const;
    /// itunes:email in itunes:owner, googleplay:email or googleplay:owner as fallback.
    QString ownerEmail() const;
    /// A readable dump of the values present.
    QString debugInfo() const;
};

/// An episode's iTunes tags. Null when the item has neither itunes: nor googleplay: tags.
class ORVELLE_EXPORT ItemInfo : public ExtensionValue
{
public:
    /// itunes:duration in whole seconds (see parseDuration()); 0 when absent or unreadable.
    uint duration() const;
    /// itunes:image href (googleplay:image as fallback); null when absent.
    QString image() const;
    /// itunes:explicit, googleplay:explicit as fallback.
    Explicit explicitness() const;
    /// itunes:title, the episode title without show or numbers.
    QString title() const;
    /// itunes:episode; 0 when absent or not a positive integer.
    int episode() const;
    /// itunes:season; 0 when absent or not a positive integer.
    int season() const;
    /// itunes:episodeType.
    EpisodeType episodeType() const;
    /// itunes:author, googleplay:author as fallback.
    QString author() const;
    /// itunes:summary, googleplay:description as fallback.
    QString summary() const;
    /// itunes:subtitle.
    QString subtitle() const;
    /// itunes:keywords split at commas, trimmed.
    QStringList keywords() const;
    /// itunes:block (googleplay:block as fallback) is "Yes".
    bool isBlocked() const;
    /// itunes:isClosedCaptioned is "Yes".
    bool isClosedCaptioned() const;
    /// itunes:order; 0 when absent or not an integer.
    int order() const;
    /// A readable dump of the values present.
    QString debugInfo() const;
};

/// The channel's tags; a null FeedInfo for a feed without any (or a JSON feed).
ORVELLE_EXPORT FeedInfo feedInfo(const FeedPtr &feed);
/// The item's tags; a null ItemInfo for an item without any.
ORVELLE_EXPORT ItemInfo itemInfo(const ItemPtr &item);

/// An itunes:duration as whole seconds: "3723", "1:02:03", "62:03", with padding spaces and a
/// fraction on the last field ("01:02:03.500", "3723.7") dropped; of more than three fields
/// the rightmost are ignored. 0 for anything else, or a total beyond 32 bits.
ORVELLE_EXPORT uint parseDuration(const QString &text);
/// An itunes:explicit or googleplay:explicit value.
ORVELLE_EXPORT Explicit parseExplicit(const QString &text);

} // namespace ITunes
} // namespace Orvelle
#endif
