/*
 * Answers for an Atom entry by sorting its child elements once and reading fields from that record
 * on demand. The accessors fetch the record through entryChildren(), pick the first or all
 * children of a kind, and pass them to helpers that make text, dates or wrapper objects. Copies of
 * an entry share the record and the extension cache through d, while the feed's authors belong to
 * the single object and must be set before authors() can fall back on them.
 */
#include <Orvelle/atom/entry.h>

#include "atom/atomtools_p.h"
#include "atom/atomchildren_p.h"
#include <Orvelle/core/constants.h>
#include "core/dump_p.h"
#include "core/oncecache_p.h"
#include <Orvelle/core/specificitemvisitor.h>
#include <Orvelle/core/tools.h>

#include <QDomElement>
#include <QList>

using namespace Qt::StringLiterals;

namespace Orvelle::Atom {

class Entry::EntryPrivate
{
public:
    OncePointer<AtomChildren> children;
    // The void pointer hides the cached type from the entry; the shared_ptr still destroys the
    // object with the deleter of its real type.
    OnceCache<std::shared_ptr<const void>> extensions;
};

// The first call builds the record, and later calls, from copies too, get the same one. The
// reference is good only while some copy of the entry still holds d.
const AtomChildren &entryChildren(const Entry &entry)
{
    return entry.d->children.get([&entry] { return AtomChildren(ElementRef::of(entry)); });
}

// There is one slot and no key, so callers must agree on a single type behind the pointer.
std::shared_ptr<const void>
entryExtensionCache(const Entry &entry, const std::function<std::shared_ptr<const void>()> &build)
{
    return entry.d->extensions.get(build);
}

Entry::Entry()
    : d(QSharedPointer<EntryPrivate>::create())
{
}

Entry::Entry(const QDomElement &element)
    : ElementWrapper(element)
    , d(QSharedPointer<EntryPrivate>::create())
{
}

Entry::Entry(const ElementWrapper &element)
    : ElementWrapper(element)
    , d(QSharedPointer<EntryPrivate>::create())
{
}

Entry::~Entry() = default;

// The lists are not merged: an entry without authors whose source names A gives just A, even when
// the feed names B.
QList<Person> Entry::authors() const
{
    QList<Person> authors = wrappedRefs<Person>(entryChildren(*this).all(AtomChild::Author));
    if (authors.isEmpty())
        authors = source().authors();
    return authors.isEmpty() ? m_feedAuthors : authors;
}

QList<Person> Entry::contributors() const
{
    return wrappedRefs<Person>(entryChildren(*this).all(AtomChild::Contributor));
}

QList<Category> Entry::categories() const
{
    return wrappedRefs<Category>(entryChildren(*this).all(AtomChild::Category));
}

QList<Link> Entry::links() const
{
    return wrappedRefs<Link>(entryChildren(*this).all(AtomChild::Link));
}

Source Entry::source() const
{
    return Source(entryChildren(*this).first(AtomChild::Source).wrapper());
}

QString Entry::id() const
{
    return entryChildren(*this).first(AtomChild::Id).trimmedText();
}

QString Entry::title() const
{
    return atomText(entryChildren(*this).first(AtomChild::Title));
}

QString Entry::summary() const
{
    return atomText(entryChildren(*this).first(AtomChild::Summary));
}

QString Entry::rights() const
{
    return atomText(entryChildren(*this).first(AtomChild::Rights));
}

time_t Entry::published() const
{
    return atomDate(entryChildren(*this).first(AtomChild::Published));
}

time_t Entry::updated() const
{
    return atomDate(entryChildren(*this).first(AtomChild::Updated));
}

Content Entry::content() const
{
    return Content(entryChildren(*this).first(AtomChild::Content).wrapper());
}

// The set goes by kind, so a second title is left out here although title() reads just the first.
// A new accessor needs its kind added, or its element is still reported.
QList<QDomElement> Entry::unhandledElements() const
{
    static constexpr ChildKindSet handled = childKindSet({
        AtomChild::Author,
        AtomChild::Contributor,
        AtomChild::Category,
        AtomChild::Id,
        AtomChild::Link,
        AtomChild::Rights,
        AtomChild::Source,
        AtomChild::Published,
        AtomChild::Updated,
        AtomChild::Summary,
        AtomChild::Title,
        AtomChild::Content,
    });
    return domElements(entryChildren(*this).unhandled(handled));
}

// Stored on this object, not in the shared record: copies made earlier keep their own list.
void Entry::setFeedAuthors(const QList<Person> &feedAuthors)
{
    m_feedAuthors = feedAuthors;
}

bool Entry::accept(SpecificItemVisitor *visitor)
{
    return visitor->visitAtomEntry(this);
}

QString Entry::debugInfo() const
{
    QString info = Dump::header("Entry"_L1);
    Dump::line(info, "title"_L1, title(), Dump::OmitEmpty);
    Dump::line(info, "summary"_L1, summary(), Dump::OmitEmpty);
    Dump::line(info, "id"_L1, id(), Dump::OmitEmpty);
    Dump::value(info, content());
    Dump::line(info, "rights"_L1, rights(), Dump::OmitEmpty);
    Dump::line(info, "updated"_L1, dateTimeToString(updated()), Dump::OmitEmpty);
    Dump::line(info, "published"_L1, dateTimeToString(published()), Dump::OmitEmpty);
    appendRelationsDebugInfo(info, *this);
    Dump::value(info, source());
    info += Dump::trailer("Entry"_L1);
    return info;
}

} // namespace Orvelle::Atom
