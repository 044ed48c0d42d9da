#include "mapper/rdfmapper.h"

#include "mapper/feedrdfimpl.h"
#include "rdf/document.h"

namespace Orvelle {

RDFMapper::~RDFMapper() = default;

FeedPtr RDFMapper::map(SpecificDocumentPtr document) const
{
    // The collection hands this mapper only documents of the RDF parser.
    return FeedPtr(new FeedRDFImpl(document.staticCast<RDF::Document>()));
}

} // namespace Orvelle
