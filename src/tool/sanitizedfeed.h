#ifndef ORVELLE_TOOL_SANITIZEDFEED_H
#define ORVELLE_TOOL_SANITIZEDFEED_H

#include <Orvelle/core/parse.h>

namespace Orvelle::Tool {

/// `feed` with its HTML fields (the feed's title and description, every item's title,
/// description and content) as Html::sanitize() gives them with the default policy, each item's
/// against its content base; every other field is the feed's own.
FeedPtr sanitizedFeed(const FeedPtr &feed);

} // namespace Orvelle::Tool

#endif
