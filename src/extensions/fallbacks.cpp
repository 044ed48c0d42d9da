#include "extensions/fallbacks_p.h"

#include <Orvelle/core/tools.h>
#include <Orvelle/extensions/itunes.h>
#include <Orvelle/extensions/links.h>
#include "extensions/extensionvalue_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle::Extensions {

QString fallbackFeedImage(const Node &channel)
{
    return ExtensionValueAccess::make<ITunes::FeedInfo>(channel).image();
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
