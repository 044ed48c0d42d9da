#ifndef ORVELLE_ATOM_ATOMCHILDREN_P_H
#define ORVELLE_ATOM_ATOMCHILDREN_P_H

#include <Orvelle/atom/entry.h>
#include <Orvelle/atom/feeddocument.h>
#include "core/children_p.h"

#include <QDomElement>
#include <QList>
#include <QVarLengthArray>

#include <initializer_list>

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

// A set of AtomChild kinds.
using AtomChildSet = quint32;
constexpr AtomChildSet atomChildSet(std::initializer_list<AtomChild> kinds)
{
    AtomChildSet set = 0;
    for (const AtomChild kind : kinds)
        set |= AtomChildSet(1) << int(kind);
    return set;
}

// The child elements of a feed or an entry, sorted by name in one walk when first needed.
// Every accessor used to walk all child nodes and compare their names: a dozen walks to read
// one item, and several over every entry of the feed.
class AtomChildren
{
public:
    struct Child
    {
        AtomChild kind;
        QDomElement element;
    };
    using Children = QVarLengthArray<Child, 24>; // room for the usual entry, in one allocation

    explicit AtomChildren(const QDomElement &parent);

    // Null when there is no such child.
    QDomElement first(AtomChild kind) const;
    // Every child of that kind, in document order.
    QList<QDomElement> all(AtomChild kind) const;
    // The children of no kind in `handled`, in document order.
    QList<QDomElement> unhandled(AtomChildSet handled) const;
    // Every child element, in document order.
    const Children &children() const { return m_children; }

private:
    static constexpr int Kinds = int(AtomChild::Other) + 1;
    Children m_children;
    int m_first[Kinds]; // position in m_children, -1 for none
};

// Built once per record and shared by the copies of the entry or feed; safe to call from
// several threads.
const AtomChildren &entryChildren(const Entry &entry);
const AtomChildren &feedChildren(const FeedDocument &feed);

} // namespace Orvelle::Atom

#endif
