/*
 * Answers for an Atom feed from a record of its child elements, built on first use and shared by
 * copies of the document. Metadata accessors pick children by kind from that record through
 * feedChildren() and convert them; entries() wraps the entry elements and hands down the feed's
 * authors, so that an entry can name them when it has none of its own. A document without an
 * element is invalid, which is how the parser reports a root it does not read.
 */
#include <Orvelle/atom/feeddocument.h>

#include "atom/atomchildren_p.h"
#include "atom/atomtools_p.h"
#include <Orvelle/core/constants.h>
#include <Orvelle/core/documentvisitor.h>
#include "core/dump_p.h"
#include "core/oncecache_p.h"
#include <Orvelle/core/tools.h>

#include <QList>

using namespace Qt::StringLiterals;

namespace Orvelle::Atom {

class FeedDocument::FeedDocumentPrivate
{
public:
    OncePointer<AtomChildren> children;
};

// d is dereferenced without a check, which is why the constructors create it, the default one
// included.
const AtomChildren &feedChildren(const FeedDocument &feed)
{
    return feed.d->children.get([&feed] { return AtomChildren(ElementRef::of(feed)); });
}

FeedDocument::FeedDocument()
    : d(QSharedPointer<FeedDocumentPrivate>::create())
{
}

FeedDocument::FeedDocument(const QDomElement &element)
    : ElementWrapper(element)
    , d(QSharedPointer<FeedDocumentPrivate>::create())
{
}

FeedDocument::FeedDocument(const ElementWrapper &element)
    : ElementWrapper(element)
    , d(QSharedPointer<FeedDocumentPrivate>::create())
{
}

FeedDocument::~FeedDocument() = default;

QList<Person> FeedDocument::authors() const
{
    return wrappedRefs<Person>(feedChildren(*this).all(AtomChild::Author));
}

QList<Person> FeedDocument::contributors() const
{
    return wrappedRefs<Person>(feedChildren(*this).all(AtomChild::Contributor));
}

QList<Category> FeedDocument::categories() const
{
    return wrappedRefs<Category>(feedChildren(*this).all(AtomChild::Category));
}

QList<Link> FeedDocument::links() const
{
    return wrappedRefs<Link>(feedChildren(*this).all(AtomChild::Link));
}

Generator FeedDocument::generator() const
{
    return Generator(feedChildren(*this).first(AtomChild::Generator).wrapper());
}

QString FeedDocument::icon() const
{
    return atomURI(feedChildren(*this).first(AtomChild::Icon));
}

QString FeedDocument::logo() const
{
    return atomURI(feedChildren(*this).first(AtomChild::Logo));
}

QString FeedDocument::id() const
{
    return feedChildren(*this).first(AtomChild::Id).trimmedText();
}

QString FeedDocument::rights() const
{
    return atomText(feedChildren(*this).first(AtomChild::Rights));
}

QString FeedDocument::title() const
{
    return atomText(feedChildren(*this).first(AtomChild::Title));
}

QString FeedDocument::subtitle() const
{
    return atomText(feedChildren(*this).first(AtomChild::Subtitle));
}

time_t FeedDocument::updated() const
{
    return atomDate(feedChildren(*this).first(AtomChild::Updated));
}

// Each call wraps the elements anew, with empty child records, so keep the list instead of calling
// this in a loop. With feed author A and two entries, the second naming B, the first answers A and
// the second B.
QList<Entry> FeedDocument::entries() const
{
    const QList<Person> feedAuthors = authors();
    QList<Entry> entries = wrappedRefs<Entry>(feedChildren(*this).all(AtomChild::Entry));
    // By reference, since the setter writes to the entry object itself; a loop over copies would
    // leave the returned list without feed authors.
    for (Entry &entry : entries)
        entry.setFeedAuthors(feedAuthors);
    return entries;
}

// Kinds that belong to entries, such as Published or Summary, are not in the set, so such an
// element directly under the feed is reported.
QList<QDomElement> FeedDocument::unhandledElements() const
{
    static constexpr ChildKindSet handled = childKindSet({
        AtomChild::Author,
        AtomChild::Contributor,
        AtomChild::Category,
        AtomChild::Generator,
        AtomChild::Icon,
        AtomChild::Logo,
        AtomChild::Id,
        AtomChild::Rights,
        AtomChild::Title,
        AtomChild::Subtitle,
        AtomChild::Updated,
        AtomChild::Link,
        AtomChild::Entry,
    });
    return domElements(feedChildren(*this).unhandled(handled));
}

bool FeedDocument::accept(DocumentVisitor *visitor)
{
    return visitor->visitAtomFeedDocument(this);
}

bool FeedDocument::isValid() const
{
    return !isNull();
}

QString FeedDocument::debugInfo() const
{
    QString info = Dump::header("FeedDocument"_L1);
    appendMetadataDebugInfo(info, *this);
    Dump::values(info, entries());
    info += Dump::trailer("FeedDocument"_L1);
    return info;
}

} // namespace Orvelle::Atom
