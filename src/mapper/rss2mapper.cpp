#include "mapper/rss2mapper_p.h"

#include "mapper/feedrss2impl_p.h"
#include "rss2/document_p.h"

namespace Orvelle {

FeedPtr RSS2Mapper::map(SpecificDocumentPtr document) const
{
    // The collection pairs this mapper with the rss2 parser only, so the cast cannot miss.
    return FeedPtr(new FeedRSS2Impl(document.staticCast<RSS2::Document>()));
}

} // namespace Orvelle
