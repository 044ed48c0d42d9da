#ifndef ORVELLE_MAPPER_ATOMMAPPER_H
#define ORVELLE_MAPPER_ATOMMAPPER_H

#include "core/global.h"
#include "core/mapper.h"
#include "model/feed.h"

namespace Orvelle {

// Wraps a valid Atom feed document in the abstract model.
class AtomMapper : public Mapper<Feed>
{
public:
    FeedPtr map(SpecificDocumentPtr document) const override;
};

} // namespace Orvelle

#endif
