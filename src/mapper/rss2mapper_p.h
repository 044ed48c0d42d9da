#ifndef ORVELLE_MAPPER_RSS2MAPPER_P_H
#define ORVELLE_MAPPER_RSS2MAPPER_P_H

#include <Orvelle/core/mapper.h>
#include <Orvelle/model/feed.h>

namespace Orvelle {

/// Wraps documents of the "rss2" parser into a Feed.
class RSS2Mapper : public Mapper<Feed>
{
public:
    FeedPtr map(SpecificDocumentPtr document) const override;
};

} // namespace Orvelle

#endif
