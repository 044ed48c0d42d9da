#ifndef ORVELLE_ATOM_ENTRYCHILDREN_P_H
#define ORVELLE_ATOM_ENTRYCHILDREN_P_H

#include <Orvelle/atom/entry.h>

#include <QDomElement>
#include <QList>
#include <QVarLengthArray>

namespace Orvelle::Atom {

// The names among an entry's child elements that the entry or its mapping reads.
enum class EntryChild : quint8 {
    Author,
    Contributor,
    Category,
    Id,
    Link,
    Rights,
    Source,
    Published,
    Updated,
    Summary,
    Title,
    Content,
    // Extension elements the mapping reads; to the entry they are unhandled.
    SlashComments,
    CommentRss,
    Comment,
    Other,
};

// An entry's child elements, sorted by name in one walk when first needed. Every accessor used
// to walk all child nodes and compare their names, a dozen walks for one read of an item.
class EntryChildren
{
public:
    struct Child
    {
        EntryChild kind;
        QDomElement element;
    };

    explicit EntryChildren(const QDomElement &entry);

    // Null when the entry has no such child.
    QDomElement first(EntryChild kind) const;
    // Every child of that kind, in document order.
    QList<QDomElement> all(EntryChild kind) const;
    // The children the entry itself does not read, extension elements included.
    QList<QDomElement> unhandled() const;
    using Children = QVarLengthArray<Child, 24>; // room for the usual entry, in one allocation
    // Every child element, in document order.
    const Children &children() const { return m_children; }

private:
    static constexpr int Kinds = int(EntryChild::Other) + 1;
    Children m_children;
    int m_first[Kinds]; // position in m_children, -1 for none
};

// Built once per entry record and shared by its copies; safe to call from several threads.
const EntryChildren &entryChildren(const Entry &entry);

} // namespace Orvelle::Atom

#endif
