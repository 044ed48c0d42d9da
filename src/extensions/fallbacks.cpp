/*
 * Answers for the feed and item model are drawn here from the iTunes, Media RSS and link
 * vocabularies. Each function wraps a node in typed values through ExtensionValueAccess and reads
 * them at once, keeping no state between calls. Where two sources can answer, the second is read
 * only if the first gives nothing. The two replies lookups share one helper and differ only in the
 * kind of link they ask for.
 */
#include "extensions/fallbacks_p.h"

#include <Orvelle/core/tools.h>
#include <Orvelle/extensions/itunes.h>
#include <Orvelle/extensions/links.h>
#include <Orvelle/extensions/media.h>
#include "mapper/enclosuremediaimpl_p.h"
#include "extensions/extensionvalue_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle::Extensions {

QString fallbackFeedImage(const Node &channel)
{
    QString image = ExtensionValueAccess::make<ITunes::FeedInfo>(channel).image();
    // Only a null string moves on to the thumbnail; an empty one that is not null is returned as
    // it stands.
    if (!image.isNull())
        return image;
    return ExtensionValueAccess::make<Media::FeedInfo>(channel).metadata().bestThumbnail().url();
}

QString fallbackItemDescription(const Node &item)
{
    // The item and its groups only: a channel's media:description describes the channel.
    Levels levels { item };
    append(levels, item.children(Vocab::Media, "group"_L1));
    const Media::Metadata media = ExtensionValueAccess::make<Media::Metadata>(levels);
    const QString description = media.description();
    // Tests for empty rather than null, so a description without text still lets the iTunes
    // summary through.
    if (!description.isEmpty())
        return media.isDescriptionHtml() ? description : plainTextToHtml(description);
    const QString summary = ExtensionValueAccess::make<ITunes::ItemInfo>(item).summary();
    return summary.isEmpty() ? QString() : normalize(summary);
}

QList<EnclosurePtr> mediaEnclosures(const Node &item)
{
    QList<EnclosurePtr> result;
    // The item must come first: make() takes the value's nullness from the first level alone, so a
    // null channel behind it does not make the value null.
    const Media::ItemInfo media = ExtensionValueAccess::make<Media::ItemInfo>(
            Levels { item, channelOf(item) });
    QList<Media::Content> contents;
    for (const Media::Group &group : media.groups())
        contents.append(group.defaultContent());
    contents += media.contents();
    // Read once, as each enclosure made below is handed the same item duration.
    const uint duration = itemDuration(item);
    for (const Media::Content &content : std::as_const(contents)) {
        if (!content.isNull() && !content.url().isNull())
            result.append(EnclosurePtr(new EnclosureMediaImpl(content, duration)));
    }
    return result;
}

QString fallbackFeedDescription(const Node &channel)
{
    const ITunes::FeedInfo info = ExtensionValueAccess::make<ITunes::FeedInfo>(channel);
    QString text = info.summary();
    if (text.isEmpty())
        text = info.subtitle();
    return text.isEmpty() ? QString() : normalize(text);
}

uint itemDuration(const Node &item)
{
    return ITunes::parseDuration(item.childText(Vocab::ITunes, "duration"_L1));
}

namespace {

QString repliesLink(const Node &item, bool html)
{
    for (const Links::Link &link : ExtensionValueAccess::make<Links::Thread>(item).replies()) {
        // Matching the prefix accepts parameters: "text/html; charset=utf-8" counts as HTML. A
        // link with an empty type matches neither prefix, so it is taken as a feed.
        const bool isHtml = link.type().startsWith("text/html"_L1, Qt::CaseInsensitive)
                || link.type().startsWith("application/xhtml"_L1, Qt::CaseInsensitive);
        if (isHtml == html)
            return link.href();
    }
    return QString();
}

} // namespace

int fallbackCommentsCount(const Node &item)
{
    return ExtensionValueAccess::make<Links::Thread>(item).total();
}

QString fallbackCommentsFeed(const Node &item)
{
    return repliesLink(item, false);
}

QString fallbackCommentsLink(const Node &item)
{
    return repliesLink(item, true);
}

} // namespace Orvelle::Extensions
