#include "extensions/elementaccess_p.h"

#include "core/domtext_p.h"
#include "core/oncecache_p.h"
#include "extensions/convert_p.h"
#include "mapper/itematomimpl_p.h"
#include "mapper/itemrss2impl_p.h"
#include <Orvelle/atom/entry.h>
#include <Orvelle/atom/entrydocument.h>
#include "atom/atomchildren_p.h"
#include <Orvelle/core/elementwrapper.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/item.h>
#include "rdf/document_p.h"
#include "rdf/item_p.h"
#include "rdf/model_p.h"
#include "rdf/property_p.h"
#include "rdf/resource_p.h"
#include "rdf/statement_p.h"
#include "rss2/document_p.h"
#include "rss2/item_p.h"

#include <QDomNamedNodeMap>
#include <QVarLengthArray>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <typeinfo>
#include <vector>

using namespace Qt::StringLiterals;

namespace Orvelle::Extensions {

namespace {

struct Spellings
{
    const QLatin1String *first;
    const QLatin1String *last;
    const QLatin1String *begin() const { return first; }
    const QLatin1String *end() const { return last; }
};

// Without scheme and final slash, compared without case: feeds write every mix of these.
Spellings spellings(Vocab vocab)
{
    static const QLatin1String itunes[] = { "www.itunes.com/dtds/podcast-1.0.dtd"_L1 };
    static const QLatin1String play[] = { "www.google.com/schemas/play-podcasts/1.0"_L1 };
    static const QLatin1String podcast[] = {
        "podcastindex.org/namespace/1.0"_L1,
        "github.com/Podcastindex-org/podcast-namespace/blob/main/docs/1.0.md"_L1,
    };
    static const QLatin1String media[] = { "search.yahoo.com/mrss"_L1 };
    static const QLatin1String youtube[] = { "www.youtube.com/xml/schemas/2015"_L1 };
    static const QLatin1String thread[] = { "purl.org/syndication/thread/1.0"_L1 };
    static const QLatin1String history[] = { "purl.org/syndication/history/1.0"_L1 };
    static const QLatin1String atom[] = { "www.w3.org/2005/Atom"_L1 };
    switch (vocab) {
    case Vocab::ITunes:
        return { std::begin(itunes), std::end(itunes) };
    case Vocab::GooglePlay:
        return { std::begin(play), std::end(play) };
    case Vocab::Podcast:
        return { std::begin(podcast), std::end(podcast) };
    case Vocab::Media:
        return { std::begin(media), std::end(media) };
    case Vocab::YouTube:
        return { std::begin(youtube), std::end(youtube) };
    case Vocab::Thread:
        return { std::begin(thread), std::end(thread) };
    case Vocab::History:
        return { std::begin(history), std::end(history) };
    case Vocab::Atom:
        break;
    }
    return { std::begin(atom), std::end(atom) };
}

// The full names an RDF graph may key a property under (it keeps the namespace as written).
QStringList rdfNamespaces(Vocab vocab)
{
    QStringList result;
    for (const QLatin1String spelling : spellings(vocab)) {
        for (const QLatin1String scheme : { "http://"_L1, "https://"_L1 }) {
            result.append(scheme + spelling);
            result.append(scheme + spelling + u'/');
        }
    }
    if (vocab == Vocab::ITunes)
        result.append(u"http://www.itunes.com/DTDs/Podcast-1.0.dtd"_s);
    return result;
}

template<typename View>
bool hasScheme(View text)
{
    if (text.isEmpty() || !QChar(text.at(0)).isLetter() || QChar(text.at(0)).unicode() > 127)
        return false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char16_t c = QChar(text.at(i)).unicode();
        if (c == u':')
            return true;
        const bool schemeChar = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
                || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
        if (!schemeChar)
            return false;
    }
    return false;
}

#if defined(__SSE2__)
// The SSE2 steps for one width of character: Latin-1 bytes or UTF-16 units.
struct Bytes
{
    static __m128i all(char c) { return _mm_set1_epi8(c); }
    static __m128i equal(__m128i a, __m128i b) { return _mm_cmpeq_epi8(a, b); }
    static __m128i less(__m128i a, __m128i b) { return _mm_subs_epu8(a, b); }
};
struct Units
{
    static __m128i all(char c) { return _mm_set1_epi16(c); }
    static __m128i equal(__m128i a, __m128i b) { return _mm_cmpeq_epi16(a, b); }
    static __m128i less(__m128i a, __m128i b) { return _mm_subs_epu16(a, b); }
};
#endif

// Spacing, controls, and the quotes and angle brackets written around an address: no URL
// holds them as written. Sixteen Latin-1 or eight UTF-16 characters at a time where the
// processor can, as every value read as an address passes here.
template<typename Char>
bool holdsNotInUrl(const Char *at, const Char *end)
{
#if defined(__SSE2__)
    using Step = std::conditional_t<sizeof(Char) == 1, Bytes, Units>;
    constexpr qsizetype width = 16 / sizeof(Char);
    const __m128i spacing = Step::all(0x20);
    const __m128i zero = _mm_setzero_si128();
    const __m128i quote = Step::all('"');
    const __m128i less = Step::all('<');
    const __m128i greater = Step::all('>');
    for (; end - at >= width; at += width) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        // At most 0x20 is what saturating subtraction of 0x20 takes to zero.
        __m128i bad = Step::equal(Step::less(chars, spacing), zero);
        bad = _mm_or_si128(bad, Step::equal(chars, quote));
        bad = _mm_or_si128(bad, Step::equal(chars, less));
        bad = _mm_or_si128(bad, Step::equal(chars, greater));
        if (_mm_movemask_epi8(bad))
            return true;
    }
#endif
    for (; at < end; ++at) {
        const char16_t u = *at;
        if (u <= u'>' && (u <= 0x20 || u == u'<' || u == u'>' || u == u'"'))
            return true;
    }
    return false;
}

bool holdsNotInUrl(QStringView text)
{
    return holdsNotInUrl(text.utf16(), text.utf16() + text.size());
}

bool holdsNotInUrl(QLatin1StringView text)
{
    const uchar *at = reinterpret_cast<const uchar *>(text.data());
    return holdsNotInUrl(at, at + text.size());
}

// `text` without the spacing QString::trimmed() takes off.
template<typename View>
View trimmedView(View text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && QChar::isSpace(QChar(text.at(first)).unicode()))
        ++first;
    while (last > first && QChar::isSpace(QChar(text.at(last - 1)).unicode()))
        --last;
    return text.sliced(first, last - first);
}

// The address written in `text`, trimmed and checked on its characters and completed against
// the base in scope at `element`; null when empty or not something an address can be. `whole`,
// where given, is `text` as a string, kept when there is nothing to trim.
template<typename View>
QString addressOf(const ElementRef &element, View text, QString whole = QString())
{
    const View raw = trimmedView(text);
    if (raw.isEmpty() || holdsNotInUrl(raw))
        return QString();
    QString address = raw.size() == whole.size() ? std::move(whole) : raw.toString();
    if (hasScheme(raw) || element.isNull())
        return address;
    return element.wrapper().completeURI(address);
}

} // namespace

namespace {

// The namespace without scheme and final slash; empty when it is no http(s) name.
QStringView bareNamespace(QStringView ns)
{
    QStringView rest(ns);
    if (rest.size() < 12 || rest.at(0) != u'h')
        return QStringView();
    if (rest.startsWith("http://"_L1))
        rest = rest.mid(7);
    else if (rest.startsWith("https://"_L1))
        rest = rest.mid(8);
    else
        return QStringView();
    if (rest.endsWith(u'/'))
        rest.chop(1);
    return rest;
}

bool isSpelling(Vocab vocab, QStringView rest, Qt::CaseSensitivity cs = Qt::CaseInsensitive)
{
    for (const QLatin1String spelling : spellings(vocab)) {
        if (rest.size() == spelling.size() && rest.compare(spelling, cs) == 0)
            return true;
    }
    return false;
}

constexpr Vocab allVocabs[] = { Vocab::ITunes, Vocab::GooglePlay, Vocab::Podcast, Vocab::Media,
                                Vocab::YouTube, Vocab::Thread, Vocab::History, Vocab::Atom };

// The vocabulary `ns` spells, if any: one pass over the name for all of them.
bool vocabOf(QStringView ns, Vocab *vocab)
{
    const QStringView rest = bareNamespace(ns);
    if (rest.isEmpty())
        return false;
    // Most feeds write the spellings as they are listed: those compare fastest.
    for (const Qt::CaseSensitivity cs : { Qt::CaseSensitive, Qt::CaseInsensitive }) {
        for (const Vocab candidate : allVocabs) {
            if (isSpelling(candidate, rest, cs)) {
                *vocab = candidate;
                return true;
            }
        }
    }
    return false;
}

// Each namespace of a tree as the vocabulary it spells, plus one; 0 for none.
quint32 classifyNamespace(QStringView ns)
{
    Vocab vocab;
    return vocabOf(ns, &vocab) ? quint32(vocab) + 1 : 0;
}

const XmlNameClasses &namespaceClasses()
{
    static const XmlNameClasses classes(classifyNamespace);
    return classes;
}

// vocabOf() for the children of one element, which repeat a few namespaces: the tree hands out
// each namespace as the same characters, so the answers for the last few are kept.
class VocabLookup
{
public:
    // `interned`: `ns` stays valid as long as the lookup (a tree's names do).
    bool operator()(QStringView ns, bool interned, Vocab *vocab)
    {
        if (ns.isEmpty())
            return false;
        if (!interned)
            return vocabOf(ns, vocab);
        for (int i = 0; i < m_count; ++i) {
            if (m_seen[i].ns.data() == ns.data() && m_seen[i].ns.size() == ns.size()) {
                *vocab = m_seen[i].vocab;
                return m_seen[i].found;
            }
        }
        Seen &seen = m_seen[m_count < Room ? m_count++ : m_next++ % Room];
        seen.ns = ns;
        seen.found = vocabOf(ns, &seen.vocab);
        *vocab = seen.vocab;
        return seen.found;
    }

private:
    struct Seen
    {
        QStringView ns;
        Vocab vocab = Vocab::Atom;
        bool found = false;
    };
    static constexpr int Room = 6;
    Seen m_seen[Room];
    int m_count = 0;
    int m_next = 0;
};

// A name as the vocabularies ask for it, compared here rather than by Qt's call: every lookup
// the index answers ends here. In runs of eight characters (four without SSE2), the last run
// overlapping the one before; most names are four to sixteen long.
inline bool sameName(QStringView name, QLatin1String asked)
{
    const qsizetype size = asked.size();
    if (name.size() != size)
        return false;
    const char16_t *units = name.utf16();
    const uchar *bytes = reinterpret_cast<const uchar *>(asked.data());
#if defined(__SSE2__)
    if (size >= 8) {
        const auto run = [units, bytes](qsizetype at) {
            const __m128i wide = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + at));
            const __m128i narrow = _mm_unpacklo_epi8(
                    _mm_loadl_epi64(reinterpret_cast<const __m128i *>(bytes + at)),
                    _mm_setzero_si128());
            return _mm_movemask_epi8(_mm_cmpeq_epi16(wide, narrow)) == 0xffff;
        };
        for (qsizetype at = 0; at + 8 < size; at += 8) {
            if (!run(at))
                return false;
        }
        return run(size - 8);
    }
#endif
    if (size >= 4) {
        // Four bytes spread to four units in memory order, on either byte order.
        const auto run = [units, bytes](qsizetype at) {
            quint64 wide;
            quint32 narrow;
            std::memcpy(&wide, units + at, sizeof wide);
            std::memcpy(&narrow, bytes + at, sizeof narrow);
#if defined(__SSE2__) && defined(__x86_64__)
            const quint64 spread = quint64(_mm_cvtsi128_si64(
                    _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(narrow)), _mm_setzero_si128())));
#else
            const quint64 spread = (narrow & 0xffu) | quint64(narrow & 0xff00u) << 8
                    | quint64(narrow & 0xff0000u) << 16 | quint64(narrow & 0xff000000u) << 24;
#endif
            return wide == spread;
        };
        for (qsizetype at = 0; at + 4 < size; at += 4) {
            if (!run(at))
                return false;
        }
        return run(size - 4);
    }
    for (qsizetype i = 0; i < size; ++i) {
        if (units[i] != bytes[i])
            return false;
    }
    return true;
}

template<typename Name>
quint32 nameKey(const Name &name)
{
    return Node::nameKey(name);
}

// The steps over the children of a tree element and of a DOM element.
struct TreeSteps
{
    using Element = XmlElement;
    static XmlElement first(const XmlElement &e) { return e.firstChildElement(); }
    static XmlElement next(const XmlElement &e) { return e.nextSiblingElement(); }
    static XmlElement last(const XmlElement &e) { return e.lastChildElement(); }
    static XmlElement previous(const XmlElement &e) { return e.previousSiblingElement(); }
    static QStringView localName(const XmlElement &e) { return e.localName(); }
};

struct DomSteps
{
    using Element = QDomElement;
    static QDomElement first(const QDomElement &e) { return e.firstChildElement(); }
    static QDomElement next(const QDomElement &e) { return e.nextSiblingElement(); }
    static QDomElement last(const QDomElement &e) { return e.lastChildElement(); }
    static QDomElement previous(const QDomElement &e) { return e.previousSiblingElement(); }
    static QString localName(const QDomElement &e) { return e.localName(); }
};

template<typename Name>
bool isItemName(const Name &name)
{
    return name == "item"_L1 || name == "entry"_L1;
}

// Calls visit(child) for each child element of `parent` in order until it returns false; with
// `aroundItems`, only for those before the first item and after the last.
template<typename Steps, typename Visit>
void walkChildren(const typename Steps::Element &parent, bool aroundItems, Visit &visit)
{
    using Element = typename Steps::Element;
    Element child = Steps::first(parent);
    for (; !child.isNull(); child = Steps::next(child)) {
        if (aroundItems && isItemName(Steps::localName(child)))
            break;
        if (!visit(child))
            return;
    }
    if (child.isNull())
        return;
    QVarLengthArray<Element, 8> trailing;
    for (Element last = Steps::last(parent); !last.isNull() && !isItemName(Steps::localName(last));
         last = Steps::previous(last))
        trailing.append(last);
    for (auto it = trailing.crbegin(); it != trailing.crend(); ++it) {
        if (!visit(*it))
            return;
    }
}

// A plain attribute name whose lookup the DOM's rules decide even where the tree has it: a
// prefixed name, xmlns, and base (the document element's carries the document's address).
bool asksTheDom(QLatin1String name)
{
    for (const char c : name) {
        if (c == ':')
            return true;
    }
    return name == "base"_L1 || name == "xmlns"_L1;
}

// ElementRef::trimmedText(), with the copy trimmed() makes only where there is spacing.
QString trimmedText(const ElementRef &element)
{
    if (element.onTree())
        return Extensions::trimmed(element.treeElement().text());
    return element.trimmedText();
}

} // namespace

bool isNamespace(Vocab vocab, QStringView ns)
{
    const QStringView rest = bareNamespace(ns);
    return !rest.isEmpty() && isSpelling(vocab, rest);
}

// Calls visit(child, namespace, local name) for each child element in order until it returns
// false.
template<typename Visit>
void Node::forEachChild(Visit visit) const
{
    if (m_element.isNull())
        return;
    if (m_element.onTree()) {
        auto step = [&visit](const XmlElement &child) {
            return visit(ElementRef(child), child.namespaceUri(), child.localName());
        };
        walkChildren<TreeSteps>(m_element.treeElement(), m_aroundItems, step);
        return;
    }
    auto step = [&visit](const QDomElement &child) {
        const QString ns = child.namespaceURI();
        const QString name = child.localName();
        return visit(ElementRef(child), QStringView(ns), QStringView(name));
    };
    walkChildren<DomSteps>(m_element.toDom(), m_aroundItems, step);
}

struct Node::Index
{
    // Tree entries: the element and its local name, as their ids in the tree.
    struct TreeEntry
    {
        quint32 node;
        quint32 localName;
    };
    // DOM entries: the element and its local name.
    struct DomEntry
    {
        QDomElement element;
        QString localName;
    };

    // An index with room for `size` entries, in one block with it: the entries are exactly as
    // many as were found, and small, as a feed of a million small items keeps a million
    // indexes. Entries of `tree`, or of a DOM for a null tree.
    static std::shared_ptr<Index> make(qsizetype size, const XmlTree *tree)
    {
        static_assert(sizeof(Index) % alignof(quint64) == 0 && alignof(Index) >= alignof(quint64));
        const size_t room = size_t(size);
        const size_t bytes = sizeof(Index)
                + room * (sizeof(quint64) + (tree ? sizeof(TreeEntry) : 0) + sizeof(quint16));
        Index *index = new (::operator new(bytes)) Index;
        char *at = reinterpret_cast<char *>(index + 1);
        index->tags = reinterpret_cast<quint64 *>(at);
        at += room * sizeof(quint64);
        if (tree) {
            index->treeEntries = reinterpret_cast<TreeEntry *>(at);
            at += room * sizeof(TreeEntry);
        } else if (room) {
            index->domEntries.reset(new DomEntry[room]);
        }
        index->nexts = reinterpret_cast<quint16 *>(at);
        index->tree = tree;
        return std::shared_ptr<Index>(index, [](Index *made) {
            made->~Index();
            ::operator delete(made);
        });
    }

    // A vocabulary and a name key in one number: a lookup compares these alone until one
    // matches, and only then the characters.
    static quint64 tag(Vocab vocab, quint32 key) { return quint64(vocab) << 32 | key; }

    // The entries' tags; their elements and local names, of the tree or of the DOM.
    quint64 *tags = nullptr;
    TreeEntry *treeEntries = nullptr;
    std::unique_ptr<DomEntry[]> domEntries;
    const XmlTree *tree = nullptr;
    qsizetype count = 0;

    QStringView localName(qsizetype i) const
    {
        return tree ? tree->name(treeEntries[i].localName) : QStringView(domEntries[i].localName);
    }
    ElementRef element(qsizetype i) const
    {
        return tree ? ElementRef(tree->element(treeEntries[i].node))
                    : ElementRef(domEntries[i].element);
    }
    Node node(qsizetype i) const { return Node(element(i)); }

    // The entries by a hash of their tags: the first of each slot, and after each the next of
    // its slot, in document order; entry i is written i + 1, and 0 ends a chain. A lookup
    // follows one chain, most often of one entry, where a scan would pass them all.
    static constexpr int Slots = 16;
    static int slotOf(quint64 entryTag)
    {
        return int((quint32(entryTag) * 0x9E3779B1u + quint32(entryTag >> 32) * 0x85EBCA77u)
                   >> 28);
    }
    quint16 heads[Slots] = {};
    quint16 *nexts = nullptr;
    // Past what the links count, entries are scanned.
    bool linked() const { return count < 0xffff; }

    // The first entry of that vocabulary and local name; -1 when there is none.
    qsizetype find(Vocab vocab, QLatin1String name) const
    {
        const quint64 wanted = tag(vocab, nameKey(name));
        return linked() ? follow(heads[slotOf(wanted)], wanted, name) : scan(0, wanted, name);
    }
    // The next entry after `i` with its vocabulary and local name; -1 when there is none.
    qsizetype findNext(qsizetype i, QLatin1String name) const
    {
        return linked() ? follow(nexts[i], tags[i], name) : scan(i + 1, tags[i], name);
    }
    qsizetype follow(quint16 link, quint64 wanted, QLatin1String name) const
    {
        for (; link; link = nexts[link - 1]) {
            if (tags[link - 1] == wanted && sameName(localName(link - 1), name))
                return link - 1;
        }
        return -1;
    }
    qsizetype scan(qsizetype from, quint64 wanted, QLatin1String name) const
    {
        for (qsizetype i = from; i < count; ++i) {
            if (tags[i] == wanted && sameName(localName(i), name))
                return i;
        }
        return -1;
    }

    // A bit per vocabulary present, and a bit per (vocabulary, name key) present: most
    // lookups ask for what is not there, and end here.
    quint32 vocabs = 0;
    quint64 names = 0;
    quint64 names2 = 0;

    // Entry `count`, the next: its tag here, its element and name by the caller.
    void appendTag(quint64 entryTag)
    {
        const Vocab vocab = Vocab(entryTag >> 32);
        const quint32 key = quint32(entryTag);
        vocabs |= 1u << int(vocab);
        names |= Node::nameBit(vocab, key);
        names2 |= Node::nameBit2(vocab, key);
        tags[count++] = entryTag;
    }
    // After the last entry: each chain made from its end, so that it runs in document order.
    void link()
    {
        if (!linked())
            return;
        for (qsizetype i = count - 1; i >= 0; --i) {
            quint16 &head = heads[slotOf(tags[i])];
            nexts[i] = head;
            head = quint16(i + 1);
        }
    }
    // An item's: the index of its channel's elements around the items, where there is one.
    std::shared_ptr<const void> channel;
    // The element indexed, with its children around the items for a channel.
    ElementRef self;
};

Node Node::indexed() const
{
    if (m_rdf || m_element.isNull() || m_index)
        return *this;
    Node node = *this;
    node.setIndex(makeIndex());
    return node;
}

namespace {

quint32 localNameKey(QStringView name)
{
    return Node::nameKey(name);
}

// Made when the library loads, as the attribute names below: each tree's names as their keys.
const XmlNameClasses localNameKeys(localNameKey);

} // namespace

std::shared_ptr<Node::Index> Node::makeIndex() const
{
    if (m_rdf || m_element.isNull())
        return nullptr;
    if (m_element.onTree()) {
        // The tree's children straight, by the ids of their names: a handle made only for the
        // vocabulary ones, whose namespaces and local names the tree has classified once for
        // all its elements.
        const XmlElement parent = m_element.treeElement();
        const XmlTree *tree = parent.tree();
        const quint32 *classes = tree->nameClasses(namespaceClasses());
        const quint32 *keys = tree->nameClasses(localNameKeys);
        struct Found
        {
            quint64 tag;
            Index::TreeEntry entry;
        };
        QVarLengthArray<Found, 32> found;
        if (classes && keys && !m_aroundItems) {
            parent.forEachChildElement([&](const XmlElement &child, quint32 ns, quint32 local) {
                if (const quint32 spelled = classes[ns]) {
                    found.append({ Index::tag(Vocab(spelled - 1), keys[local]),
                                   { child.nodeId(), local } });
                }
            });
        } else {
            VocabLookup lookup;
            auto step = [&](const XmlElement &child) {
                const quint32 ns = child.namespaceId();
                const quint32 local = child.localNameId();
                Vocab vocab;
                if (classes) {
                    if (!classes[ns])
                        return true;
                    vocab = Vocab(classes[ns] - 1);
                } else if (!lookup(tree->name(ns), true, &vocab)) {
                    return true;
                }
                const quint32 key = keys ? keys[local] : nameKey(tree->name(local));
                found.append({ Index::tag(vocab, key), { child.nodeId(), local } });
                return true;
            };
            walkChildren<TreeSteps>(parent, m_aroundItems, step);
        }
        std::shared_ptr<Index> index = Index::make(found.size(), tree);
        index->self = m_element;
        for (qsizetype i = 0; i < found.size(); ++i) {
            index->treeEntries[i] = found[i].entry;
            index->appendTag(found[i].tag);
        }
        index->link();
        return index;
    }
    struct Found
    {
        quint64 tag;
        QDomElement element;
        QString localName;
    };
    QVarLengthArray<Found, 32> found;
    VocabLookup lookup;
    auto step = [&](const QDomElement &child) {
        Vocab vocab;
        if (!lookup(child.namespaceURI(), false, &vocab))
            return true;
        QString name = child.localName();
        const quint32 key = nameKey(name);
        found.append({ Index::tag(vocab, key), child, std::move(name) });
        return true;
    };
    walkChildren<DomSteps>(m_element.toDom(), m_aroundItems, step);
    std::shared_ptr<Index> index = Index::make(found.size(), nullptr);
    index->self = m_element;
    for (qsizetype i = 0; i < found.size(); ++i) {
        index->domEntries[i] = { std::move(found[i].element), std::move(found[i].localName) };
        index->appendTag(found[i].tag);
    }
    index->link();
    return index;
}

// An RDF node: a resource with its statements, or the text of a literal.
struct Node::Rdf
{
    RDF::Model model; // nodes hold their model only weakly
    RDF::ResourcePtr resource;
    QString text;
};

void Node::setIndex(std::shared_ptr<const void> index)
{
    const Index *made = static_cast<const Index *>(index.get());
    m_names = made ? made->names : 0;
    m_names2 = made ? made->names2 : 0;
    m_index = std::move(index);
}

void Node::eachChildOf(Vocab vocab, QLatin1String localName, void (*visit)(void *, const Node &),
                     void *context) const
{
    if (m_rdf) {
        if (!m_rdf->resource)
            return;
        for (const QString &ns : rdfNamespaces(vocab)) {
            const RDF::PropertyPtr property(new RDF::Property(ns + localName));
            for (const RDF::StatementPtr &statement : m_rdf->resource->properties(property)) {
                auto rdf = QSharedPointer<Rdf>::create();
                rdf->model = m_rdf->model;
                const RDF::ResourcePtr object = statement->asResource();
                if (object && !object->isNull())
                    rdf->resource = object;
                else
                    rdf->text = statement->asString();
                Node node;
                node.m_rdf = rdf;
                visit(context, node);
            }
        }
        return;
    }
    if (m_index) {
        // lacks() has asked the index's bits already.
        for (qsizetype i = index()->find(vocab, localName); i >= 0;
             i = index()->findNext(i, localName))
            visit(context, index()->node(i));
        return;
    }
    forEachChild([&](const ElementRef &child, QStringView ns, QStringView name) {
        if (name == localName && isNamespace(vocab, ns))
            visit(context, Node(child));
        return true;
    });
}

QList<Node> Node::childrenOf(Vocab vocab, QLatin1String localName) const
{
    QList<Node> result;
    eachChild(vocab, localName, [](void *into, const Node &child) {
        static_cast<QList<Node> *>(into)->append(child);
    }, &result);
    return result;
}

Node Node::childOf(Vocab vocab, QLatin1String localName) const
{
    if (m_rdf)
        return children(vocab, localName).value(0);
    Node found;
    if (m_index) {
        const qsizetype i = index()->find(vocab, localName);
        return i < 0 ? found : index()->node(i);
    }
    forEachChild([&](const ElementRef &child, QStringView ns, QStringView name) {
        if (name == localName && isNamespace(vocab, ns)) {
            found.m_element = child;
            return false;
        }
        return true;
    });
    return found;
}

bool Node::hasOf(Vocab vocab, QLatin1String localName) const
{
    if (m_index && !m_rdf)
        return index()->find(vocab, localName) >= 0;
    return !child(vocab, localName).isNull();
}

QString Node::childTextOf(Vocab vocab, QLatin1String localName) const
{
    if (m_index && !m_rdf) {
        // Straight from the index, with no node made.
        const qsizetype i = index()->find(vocab, localName);
        return i < 0 ? QString() : trimmedText(index()->element(i));
    }
    return child(vocab, localName).text();
}

bool Node::hasChildIn(std::initializer_list<Vocab> vocabs,
                      std::initializer_list<QLatin1String> rdfNames) const
{
    if (m_rdf) {
        for (const Vocab vocab : vocabs) {
            for (const QLatin1String name : rdfNames) {
                if (!child(vocab, name).isNull())
                    return true;
            }
        }
        return false;
    }
    bool found = false;
    if (m_index) {
        for (const Vocab vocab : vocabs)
            found = found || (index()->vocabs & (1u << int(vocab)));
        return found;
    }
    forEachChild([&](const ElementRef &, QStringView ns, QStringView) {
        for (const Vocab vocab : vocabs) {
            if (isNamespace(vocab, ns))
                found = true;
        }
        return !found;
    });
    return found;
}

QString Node::localName() const
{
    return m_element.localName();
}

bool Node::isIn(Vocab vocab) const
{
    if (m_element.onTree())
        return isNamespace(vocab, m_element.treeElement().namespaceUri());
    return !m_element.isNull() && isNamespace(vocab, m_element.namespaceUri());
}

QString Node::text() const
{
    if (m_rdf) {
        // An anonymous resource's name is one the graph made up: no text of the feed's.
        if (m_rdf->resource)
            return m_rdf->resource->isAnon() ? QString() : m_rdf->resource->uri();
        return m_rdf->text.trimmed();
    }
    return m_element.isNull() ? QString() : trimmedText(m_element);
}

QString Node::attribute(QLatin1String name) const
{
    if (m_rdf) {
        // An RDF property written with rdf:resource carries its address as the resource; an
        // anonymous one (a property element with attributes) has a made-up name, no address.
        if (m_rdf->resource && !m_rdf->resource->isAnon()
            && (name == "href"_L1 || name == "url"_L1 || name == "uri"_L1))
            return m_rdf->resource->uri();
        return QString();
    }
    if (m_element.isNull() || name.size() > 64)
        return QString();
    QAnyStringView value;
    if (const Lookup found = treeAttribute(name, &value); found != Lookup::Shared)
        return found == Lookup::Found ? valueString(value) : QString();
    // The name as UTF-16 on the stack: the lookup only reads it, and the names are short.
    char16_t buffer[64];
    for (qsizetype i = 0; i < name.size(); ++i)
        buffer[i] = char16_t(uchar(name.at(i).toLatin1()));
    const QString key = QString::fromRawData(reinterpret_cast<const QChar *>(buffer), name.size());
    // Present and empty is empty, not null; the DOM may give null for it.
    QString text = m_element.attribute(key);
    if (!text.isNull())
        return text;
    return m_element.hasAttribute(key) ? QString(u""_s) : QString();
}

Node::Lookup Node::treeAttribute(QLatin1String name, QAnyStringView *value) const
{
    if (m_rdf || !m_element.onTree() || name.size() > 64 || asksTheDom(name))
        return Lookup::Shared;
    // The tree answers alone for a name in no namespace that no namespaced attribute shares
    // (else the DOM's lookup rules decide). Names are compared by their ids in the document.
    const XmlElement &element = m_element.treeElement();
    return element.plainAttribute(element.tree()->nameId(name), value);
}

void Word::set(QAnyStringView text)
{
    m_null = false;
    if (text.size() > qsizetype(std::size(m_buffer))) {
        set(text.toString());
        m_null = false;
        return;
    }
    text.visit([this](auto view) {
        using View = decltype(view);
        if constexpr (std::is_same_v<View, QStringView>) {
            std::copy_n(reinterpret_cast<const char16_t *>(view.data()), view.size(), m_buffer);
        } else if constexpr (std::is_same_v<View, QLatin1StringView>) {
            for (qsizetype i = 0; i < view.size(); ++i)
                m_buffer[i] = char16_t(uchar(view.data()[i]));
        } else {
            set(view.toString()); // the tree holds no UTF-8; this reads it right all the same
            return;
        }
        m_size = view.size();
        m_inBuffer = true;
    });
}

void Word::set(QString text)
{
    m_null = text.isNull();
    m_inBuffer = false;
    m_string = std::move(text);
}

Word Node::attributeWord(Attr name) const
{
    Word word;
    QAnyStringView value;
    const Lookup found = treeAttribute(name, &value);
    if (found == Lookup::Found)
        word.set(value);
    else if (found == Lookup::Shared)
        word.set(attribute(name));
    return word;
}

Word Node::childWord(Vocab vocab, QLatin1String localName) const
{
    Word word;
    if (lacks(vocab, localName))
        return word;
    QAnyStringView text;
    if (m_index && !m_rdf) {
        // Straight from the index, with no node made.
        const qsizetype i = index()->find(vocab, localName);
        if (i < 0)
            return word;
        const ElementRef element = index()->element(i);
        if (element.onTree() && element.treeElement().soleText(&text))
            word.set(text);
        else
            word.set(trimmedText(element));
        return word;
    }
    const Node element = child(vocab, localName);
    if (element.m_element.onTree() && element.m_element.treeElement().soleText(&text))
        word.set(text);
    else if (!element.isNull())
        word.set(element.text());
    return word;
}

QString Node::valueString(QAnyStringView value)
{
    // Present and empty is empty.
    if (value.isEmpty())
        return QString(u""_s);
    // The tree's values are Latin-1 or UTF-16: made straight, not through the general case.
    return value.visit([](auto view) {
        if constexpr (std::is_same_v<decltype(view), QLatin1StringView>)
            return QString(view);
        else
            return view.toString();
    });
}

namespace {

// Made when the library loads: a function's static would be checked on every lookup.
const XmlNameList attributeNameList {
#define ORVELLE_ATTRIBUTE_NAME(id, name) QLatin1StringView(name),
    ORVELLE_VOCABULARY_ATTRIBUTES(ORVELLE_ATTRIBUTE_NAME)
#undef ORVELLE_ATTRIBUTE_NAME
};

} // namespace

QLatin1String attributeName(Attr attribute)
{
    return attributeNameList.at(int(attribute));
}

Node::Lookup Node::treeAttribute(Attr name, QAnyStringView *value) const
{
    if (m_rdf || !m_element.onTree())
        return Lookup::Shared;
    const XmlElement &element = m_element.treeElement();
    const quint32 *ids = element.tree()->nameIds(attributeNameList);
    const quint32 id = ids ? ids[int(name)] : element.tree()->nameId(attributeName(name));
    return element.plainAttribute(id, value);
}

QString Node::attribute(Attr name) const
{
    QAnyStringView value;
    const Lookup found = treeAttribute(name, &value);
    if (found == Lookup::Shared)
        return attribute(attributeName(name));
    return found == Lookup::Found ? valueString(value) : QString();
}

qint64 Node::plainAttribute(Attr name) const
{
    QAnyStringView value;
    const Lookup found = treeAttribute(name, &value);
    if (found == Lookup::Absent)
        return NoAttribute;
    return found == Lookup::Found ? plainDigits(value) : -1;
}

qint64 Node::integerAttribute(Attr name, qint64 fallback) const
{
    const qint64 plain = plainAttribute(name);
    if (plain == NoAttribute)
        return fallback;
    return plain >= 0 ? plain : toInteger(attribute(name), fallback);
}

double Node::numberAttribute(Attr name, double fallback) const
{
    const qint64 plain = plainAttribute(name);
    if (plain == NoAttribute)
        return fallback;
    return plain >= 0 ? double(plain) : toNumber(attribute(name), fallback);
}

QString Node::attribute(Vocab vocab, QLatin1String name) const
{
    if (m_element.onTree()) {
        const XmlElement &element = m_element.treeElement();
        for (qsizetype i = 0; i < element.attributeCount(); ++i) {
            if (element.attributeLocalName(i) == name
                && isNamespace(vocab, element.attributeNamespaceUri(i))) {
                QString value = element.attributeValue(i).toString();
                if (value.isNull())
                    return QString(u""_s);
                return value;
            }
        }
        return QString();
    }
    if (m_element.isNull())
        return QString();
    const QDomNamedNodeMap attributes = m_element.toDom().attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        if (attribute.localName() == name && isNamespace(vocab, attribute.namespaceURI()))
            return attribute.nodeValue();
    }
    return QString();
}

QString Node::url(Attr name) const
{
    QAnyStringView value;
    const Lookup found = treeAttribute(name, &value);
    if (found == Lookup::Absent)
        return QString();
    if (found == Lookup::Shared)
        return isNull() ? QString() : urlOf(attribute(name));
    // Trimmed and checked on the tree's characters: a string is made only for an address kept.
    return value.visit([this](auto view) -> QString {
        using View = decltype(view);
        if constexpr (std::is_same_v<View, QLatin1StringView> || std::is_same_v<View, QStringView>)
            return addressOf(m_element, view);
        else
            return urlOf(view.toString()); // the tree holds no UTF-8
    });
}

QString Node::textUrl() const
{
    return isNull() ? QString() : urlOf(text());
}

QString Node::urlOf(QString written) const
{
    // The view first: the string then moves through, its characters where they were.
    const QStringView text(written);
    return addressOf(m_element, text, std::move(written));
}

Node Node::parent() const
{
    return m_element.isNull() ? Node() : Node(m_element.parent());
}

bool Node::operator==(const Node &other) const
{
    if (m_rdf || other.m_rdf)
        return m_rdf == other.m_rdf;
    return m_element == other.m_element;
}

Levels levels(const Node &first, const Levels &rest)
{
    Levels result;
    result.reserve(rest.size() + 1);
    result.append(first);
    result.append(rest.constData(), rest.size());
    return result;
}

void append(Levels &levels, const QList<Node> &nodes)
{
    for (const Node &node : nodes)
        levels.append(node);
}

Owner Node::owner() const
{
    Owner owner;
    if (m_element.onTree())
        owner.tree = m_element.treeElement().tree()->shared_from_this();
    else if (!m_element.isNull())
        owner.dom = m_element.toDom().ownerDocument();
    return owner;
}

Node nodeOf(const ElementWrapper &wrapper)
{
    if (const auto *rss = dynamic_cast<const RSS2::Item *>(&wrapper))
        return Node::ofRssItem(*rss);
    return Node(ElementRef::of(wrapper));
}

Node Node::ofResource(const RDF::ResourceWrapper &wrapper)
{
    if (wrapper.isNull())
        return Node();
    auto data = QSharedPointer<Rdf>::create();
    data->resource = wrapper.resource();
    data->model = data->resource->model();
    Node node;
    node.m_rdf = data;
    return node;
}

Node channelNode(const SpecificDocumentPtr &document)
{
    if (!document || dynamic_cast<const Atom::EntryDocument *>(document.data()))
        return Node();
    if (const auto *rss = dynamic_cast<const RSS2::Document *>(document.data()))
        return Node::ofRssChannel(*rss);
    if (const auto *wrapper = dynamic_cast<const ElementWrapper *>(document.data()))
        return Node(ElementRef::of(*wrapper)).indexed();
    if (const auto *rdf = dynamic_cast<const RDF::Document *>(document.data()))
        return Node::ofResource(*rdf);
    return Node();
}

Node channelNode(const FeedPtr &feed)
{
    return feed ? channelNode(feed->specificDocument()) : Node();
}

// What an RSS 2 document keeps for the vocabularies: the index of the channel's own elements
// around its items (what every item inherits), and on first use that of all its children.
struct Node::ChannelIndexes
{
    std::shared_ptr<const void> aroundItems;
    OncePointer<std::shared_ptr<const void>> all;
};

Node Node::ofRssItem(const RSS2::Item &item)
{
    // Every vocabulary asked about one item shares one index of its children, which holds
    // what items inherit, read once per channel rather than once per item.
    Node node;
    node.setIndex(item.extensionCache([&item] {
        const Node built(ElementRef::of(item));
        const auto channel = std::static_pointer_cast<const ChannelIndexes>(
                item.channelExtensionCache([&built] {
                    auto indexes = std::make_shared<ChannelIndexes>();
                    indexes->aroundItems = channelOf(built).m_index;
                    return std::shared_ptr<const void>(indexes);
                }));
        std::shared_ptr<Index> index = built.makeIndex();
        if (index)
            index->channel = channel->aroundItems;
        return std::shared_ptr<const void>(std::move(index));
    }));
    // The element as the index holds it: the item's handle is not asked for again.
    node.m_element = node.m_index ? node.index()->self : ElementRef::of(item);
    return node;
}

Node Node::ofRssChannel(const RSS2::Document &document)
{
    Node channel(ElementRef::of(document));
    if (channel.isNull())
        return channel;
    const auto indexes = std::static_pointer_cast<const ChannelIndexes>(
            document.extensionCache([&channel] {
                // As channelOf() gives it to the channel's items.
                auto made = std::make_shared<ChannelIndexes>();
                if (channel.localName() == "channel"_L1) {
                    Node around = channel;
                    around.m_aroundItems = true;
                    made->aroundItems = around.indexed().m_index;
                }
                return std::shared_ptr<const void>(made);
            }));
    // The channel's own lookups, once per document rather than once per call.
    channel.setIndex(indexes->all.get([&channel] { return channel.indexed().m_index; }));
    return channel;
}

Node Node::ofAtomEntry(const Atom::Entry &entry)
{
    Node node(ElementRef::of(entry));
    // Every vocabulary asked about one entry shares one index of its children.
    node.setIndex(Atom::entryExtensionCache(entry, [&node] { return node.indexed().m_index; }));
    return node;
}

Node itemNode(const SpecificItemPtr &item)
{
    if (!item)
        return Node();
    if (const auto *rss = dynamic_cast<const RSS2::Item *>(item.data()))
        return Node::ofRssItem(*rss);
    if (const auto *entry = dynamic_cast<const Atom::Entry *>(item.data()))
        return Node::ofAtomEntry(*entry);
    if (const auto *wrapper = dynamic_cast<const ElementWrapper *>(item.data()))
        return Node(ElementRef::of(*wrapper)).indexed();
    if (const auto *rdf = dynamic_cast<const RDF::Item *>(item.data()))
        return Node::ofResource(*rdf);
    return Node();
}

Node itemNode(const ItemPtr &item)
{
    if (!item)
        return Node();
    // The library's own items are read in place: specificItem() makes a new record each time.
    // Told by their exact type, which costs a comparison where a cast walks the hierarchy;
    // anything else, a class derived from them too, takes the general way.
    const std::type_info &type = typeid(*item);
    if (type == typeid(ItemRSS2Impl)) {
        const RSS2::Item &rss = static_cast<const ItemRSS2Impl *>(item.data())->item();
        return Node::ofRssItem(rss);
    }
    if (type == typeid(ItemAtomImpl))
        return Node::ofAtomEntry(static_cast<const ItemAtomImpl *>(item.data())->entry());
    return itemNode(item->specificItem());
}

Levels itemLevels(const ItemPtr &item)
{
    Levels levels;
    levels.append(itemNode(item));
    Node channel = channelOf(levels.first());
    if (!channel.isNull())
        levels.append(std::move(channel));
    return levels;
}

Node channelOf(const Node &item)
{
    if (item.m_index && item.index()->channel) {
        // Kept only for items whose channel was found: every item of a document stands in it.
        Node channel;
        channel.setIndex(item.index()->channel);
        channel.m_element = channel.index()->self;
        channel.m_aroundItems = true;
        return channel;
    }
    const Node parent = item.parent();
    const QString name = parent.localName();
    // RSS items stand in the channel, Atom entries in the feed; an entry document has none.
    if (name == "channel"_L1 || (name == "feed"_L1 && parent.isIn(Vocab::Atom))) {
        Node channel = parent;
        channel.m_aroundItems = true;
        return channel.indexed();
    }
    return Node();
}

} // namespace Orvelle::Extensions
