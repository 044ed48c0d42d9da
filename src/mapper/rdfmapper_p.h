#ifndef ORVELLE_MAPPER_RDFMAPPER_P_H
#define ORVELLE_MAPPER_RDFMAPPER_P_H

#include <Orvelle/core/mapper.h>
#include <Orvelle/model/feed.h>

namespace Orvelle {

/// Wraps documents of the "rdf" parser (RSS 0.90 and 1.0) as abstract feeds.
class RDFMapper : public Mapper<Feed>
{
public:
    ~RDFMapper() override;
    /// Never null.
    FeedPtr map(SpecificDocumentPtr document) const override;
};

} // namespace Orvelle

#endif
