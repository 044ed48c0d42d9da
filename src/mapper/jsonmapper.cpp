#include "mapper/jsonmapper_p.h"

#include <Orvelle/json/document.h>
#include "mapper/feedjsonimpl_p.h"

namespace Orvelle {

FeedPtr JSONMapper::map(SpecificDocumentPtr document) const
{
    // The collection hands over only valid documents of the JSON parser.
    return FeedPtr(new FeedJSONImpl(document.staticCast<JSON::Document>()));
}

} // namespace Orvelle
