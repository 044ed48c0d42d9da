#include "mapper/rss2mapper.h"

#include "mapper/feedrss2impl.h"
#include "rss2/document.h"

namespace Orvelle {

FeedPtr RSS2Mapper::map(SpecificDocumentPtr document) const
{
    // The collection pairs this mapper with the rss2 parser only, so the cast cannot miss.
    return FeedPtr(new FeedRSS2Impl(document.staticCast<RSS2::Document>()));
}

} // namespace Orvelle
