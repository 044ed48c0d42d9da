#ifndef ORVELLE_ATOM_ATOMCHILDREN_P_H
#define ORVELLE_ATOM_ATOMCHILDREN_P_H

#include <Orvelle/atom/entry.h>
#include <Orvelle/atom/feeddocument.h>
#include "core/childindex_p.h"

#include <QDomElement>

namespace Orvelle::Atom {

// The names among the child elements of a feed or an entry that they or their mapping read.
enum class AtomChild : quint8 {
    Author,
    Contributor,
    Category,
    Generator,
    Icon,
    Logo,
    Id,
    Link,
    Rights,
    Source,
    Published,
    Updated,
    Subtitle,
    Summary,
    Title,
    Content,
    Entry,
    // Extension elements the item mapping reads; to the Atom classes they are unhandled.
    SlashComments,
    CommentRss,
    Comment,
    Other,
};

// The child elements of a feed or an entry, sorted by kind when first needed.
class AtomChildren : public ChildIndex<AtomChild>
{
public:
    explicit AtomChildren(const ElementRef &parent);
};

// Built once per record and shared by the copies of the entry or feed; safe to call from
// several threads.
const AtomChildren &entryChildren(const Entry &entry);
const AtomChildren &feedChildren(const FeedDocument &feed);

// What the vocabulary readers (src/extensions) keep of an entry, built by `build` on first use
// and shared by every copy of the entry.
std::shared_ptr<const void>
entryExtensionCache(const Entry &entry, const std::function<std::shared_ptr<const void>()> &build);

} // namespace Orvelle::Atom

#endif
