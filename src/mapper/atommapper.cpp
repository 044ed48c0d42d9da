#include "mapper/atommapper_p.h"

#include <Orvelle/atom/feeddocument.h>
#include "mapper/feedatomimpl_p.h"

namespace Orvelle {

FeedPtr AtomMapper::map(SpecificDocumentPtr document) const
{
    // The collection hands over only valid documents of the Atom parser, and those are feeds.
    return FeedPtr(new FeedAtomImpl(document.staticCast<Atom::FeedDocument>()));
}

} // namespace Orvelle
