#ifndef ORVELLE_MAPPER_ATOMMAPPER_P_H
#define ORVELLE_MAPPER_ATOMMAPPER_P_H

#include <Orvelle/core/parse.h>
#include <Orvelle/core/mapper.h>
#include <Orvelle/model/feed.h>

namespace Orvelle {

// Wraps a valid Atom feed document in the abstract model.
class AtomMapper : public Mapper<Feed>
{
public:
    FeedPtr map(SpecificDocumentPtr document) const override;
};

} // namespace Orvelle

#endif
