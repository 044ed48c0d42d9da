#include <Orvelle/atom/entry.h>

#include "atom/atomtools_p.h"
#include "atom/entrychildren_p.h"
#include <Orvelle/core/constants.h>
#include "core/dump_p.h"
#include "core/oncecache_p.h"
#include <Orvelle/core/specificitemvisitor.h>
#include <Orvelle/core/tools.h>

#include <QDomElement>
#include <QList>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace Orvelle::Atom {

namespace {

EntryChild atomKind(const QString &name)
{
    // Lengths first: most names are told apart without looking at a character.
    switch (name.size()) {
    case 2:
        if (name == u"id")
            return EntryChild::Id;
        break;
    case 4:
        if (name == u"link")
            return EntryChild::Link;
        break;
    case 5:
        if (name == u"title")
            return EntryChild::Title;
        break;
    case 6:
        if (name == u"author")
            return EntryChild::Author;
        if (name == u"rights")
            return EntryChild::Rights;
        if (name == u"source")
            return EntryChild::Source;
        break;
    case 7:
        if (name == u"updated")
            return EntryChild::Updated;
        if (name == u"summary")
            return EntryChild::Summary;
        if (name == u"content")
            return EntryChild::Content;
        break;
    case 8:
        if (name == u"category")
            return EntryChild::Category;
        break;
    case 9:
        if (name == u"published")
            return EntryChild::Published;
        break;
    case 11:
        if (name == u"contributor")
            return EntryChild::Contributor;
        break;
    default:
        break;
    }
    return EntryChild::Other;
}

EntryChild kindOf(const QDomNode &node)
{
    static const QString atom = atom1Namespace();
    static const QString slash = slashNamespace();
    static const QString commentApi = commentApiNamespace();
    const QString ns = node.namespaceURI();
    if (ns == atom)
        return atomKind(node.localName());
    if (ns == slash)
        return node.localName() == u"comments" ? EntryChild::SlashComments : EntryChild::Other;
    if (ns == commentApi) {
        const QString name = node.localName();
        if (name == u"commentRss")
            return EntryChild::CommentRss;
        if (name == u"comment")
            return EntryChild::Comment;
    }
    return EntryChild::Other;
}

} // namespace

EntryChildren::EntryChildren(const QDomElement &entry)
{
    std::fill(std::begin(m_first), std::end(m_first), -1);
    // The tree is long cold when an entry is first read, and each step along the siblings waits
    // for memory: two walkers, from either end, wait at the same time.
    QVarLengthArray<QDomNode, 48> nodes;
    QVarLengthArray<QDomNode, 24> fromBack;
    QDomNode front = entry.firstChild();
    QDomNode back = entry.lastChild();
    while (!front.isNull()) {
        nodes.append(front);
        if (front == back)
            break;
        fromBack.append(back);
        const QDomNode next = front.nextSibling();
        if (next == back)
            break;
        back = back.previousSibling();
        if (back == next) {
            nodes.append(next);
            break;
        }
        front = next;
    }
    for (auto it = fromBack.crbegin(); it != fromBack.crend(); ++it)
        nodes.append(*it);
    for (const QDomNode &node : std::as_const(nodes)) {
        if (!node.isElement())
            continue;
        const EntryChild kind = kindOf(node);
        int &first = m_first[int(kind)];
        if (first < 0)
            first = int(m_children.size());
        m_children.append({ kind, node.toElement() });
    }
}

QDomElement EntryChildren::first(EntryChild kind) const
{
    const int position = m_first[int(kind)];
    return position < 0 ? QDomElement() : m_children[position].element;
}

QList<QDomElement> EntryChildren::all(EntryChild kind) const
{
    QList<QDomElement> result;
    const int position = m_first[int(kind)];
    if (position < 0)
        return result;
    for (auto it = m_children.cbegin() + position; it != m_children.cend(); ++it) {
        if (it->kind == kind)
            result.append(it->element);
    }
    return result;
}

QList<QDomElement> EntryChildren::unhandled() const
{
    QList<QDomElement> result;
    result.reserve(m_children.size());
    for (const Child &child : m_children) {
        if (child.kind >= EntryChild::SlashComments)
            result.append(child.element);
    }
    return result;
}

class Entry::EntryPrivate
{
public:
    OncePointer<EntryChildren> children;
};

const EntryChildren &entryChildren(const Entry &entry)
{
    return entry.d->children.get([&entry] { return EntryChildren(entry.element()); });
}

namespace {

template <typename T> QList<T> wrapped(const QList<QDomElement> &elements)
{
    QList<T> result;
    result.reserve(elements.size());
    for (const QDomElement &element : elements)
        result.append(T(element));
    return result;
}

} // namespace

Entry::Entry()
    : d(QSharedPointer<EntryPrivate>::create())
{
}

Entry::Entry(const QDomElement &element)
    : ElementWrapper(element)
    , d(QSharedPointer<EntryPrivate>::create())
{
}

Entry::~Entry() = default;

QList<Person> Entry::authors() const
{
    QList<Person> authors = wrapped<Person>(entryChildren(*this).all(EntryChild::Author));
    if (authors.isEmpty())
        authors = source().authors();
    return authors.isEmpty() ? m_feedAuthors : authors;
}

QList<Person> Entry::contributors() const
{
    return wrapped<Person>(entryChildren(*this).all(EntryChild::Contributor));
}

QList<Category> Entry::categories() const
{
    return wrapped<Category>(entryChildren(*this).all(EntryChild::Category));
}

QList<Link> Entry::links() const
{
    return wrapped<Link>(entryChildren(*this).all(EntryChild::Link));
}

Source Entry::source() const
{
    return Source(entryChildren(*this).first(EntryChild::Source));
}

QString Entry::id() const
{
    return trimmedElementText(entryChildren(*this).first(EntryChild::Id));
}

QString Entry::title() const
{
    return atomText(entryChildren(*this).first(EntryChild::Title));
}

QString Entry::summary() const
{
    return atomText(entryChildren(*this).first(EntryChild::Summary));
}

QString Entry::rights() const
{
    return atomText(entryChildren(*this).first(EntryChild::Rights));
}

uint Entry::published() const
{
    return atomDate(entryChildren(*this).first(EntryChild::Published));
}

uint Entry::updated() const
{
    return atomDate(entryChildren(*this).first(EntryChild::Updated));
}

Content Entry::content() const
{
    return Content(entryChildren(*this).first(EntryChild::Content));
}

QList<QDomElement> Entry::unhandledElements() const
{
    return entryChildren(*this).unhandled();
}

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
