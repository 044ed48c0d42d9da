#include "extensions/fallbacks_p.h"

#include <Orvelle/core/tools.h>
#include <Orvelle/extensions/itunes.h>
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

} // namespace Orvelle::Extensions
