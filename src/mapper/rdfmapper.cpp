#include "mapper/rdfmapper_p.h"

#include "mapper/feedrdfimpl_p.h"
#include "rdf/document_p.h"

namespace Orvelle {

RDFMapper::~RDFMapper() = default;

FeedPtr RDFMapper::map(SpecificDocumentPtr document) const
{
    // The collection hands this mapper only documents of the RDF parser.
    return FeedPtr(new FeedRDFImpl(document.staticCast<RDF::Document>()));
}

} // namespace Orvelle
