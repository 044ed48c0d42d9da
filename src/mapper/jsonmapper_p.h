#ifndef ORVELLE_MAPPER_JSONMAPPER_P_H
#define ORVELLE_MAPPER_JSONMAPPER_P_H

#include <Orvelle/core/mapper.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/model/feed.h>

namespace Orvelle {

// Wraps a valid JSON feed document in the abstract model.
class JSONMapper : public Mapper<Feed>
{
public:
    FeedPtr map(SpecificDocumentPtr document) const override;
};

} // namespace Orvelle

#endif
