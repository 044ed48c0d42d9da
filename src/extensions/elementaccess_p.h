#ifndef ORVELLE_EXTENSIONS_ELEMENTACCESS_P_H
#define ORVELLE_EXTENSIONS_ELEMENTACCESS_P_H

#include <Orvelle/core/specificdocument.h>
#include <Orvelle/core/specificitem.h>
#include "core/elementref_p.h"

#include <QAnyStringView>
#include <QDomDocument>
#include <QLatin1String>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVarLengthArray>

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

namespace Orvelle {

class ElementWrapper;
class Feed;
class Item;

namespace RDF {
class ResourceWrapper;
}
namespace RSS2 {
class Document;
class Item;
}
namespace Atom {
class Entry;
}
using FeedPtr = QSharedPointer<Feed>;
using ItemPtr = QSharedPointer<Item>;

// Every read of the vocabularies goes through this file: the element or RDF resource a value
// stands on, its children by namespace and local name, its attributes and its text. The
// vocabulary code never touches the tree itself, so the tree can change under it.
namespace Extensions {

// A namespace family: the name feeds are meant to write and the spellings they write instead.
enum class Vocab : quint8 {
    ITunes,
    GooglePlay,
    Podcast,
    Media,
    YouTube,
    Thread,
    History,
    Atom,
};

// The attributes in no namespace the vocabularies read, looked up by number: each tree finds
// their ids once, and a lookup compares numbers. None holds a colon or is `base` or `xmlns`,
// whose lookups the DOM's rules decide.
#define ORVELLE_VOCABULARY_ATTRIBUTES(X) \
    X(address, "address") \
    X(alt, "alt") \
    X(aspectRatio, "aspect-ratio") \
    X(average, "average") \
    X(bitrate, "bitrate") \
    X(channels, "channels") \
    X(codecs, "codecs") \
    X(contentType, "contentType") \
    X(count, "count") \
    X(country, "country") \
    X(customKey, "customKey") \
    X(customValue, "customValue") \
    X(default_, "default") \
    X(display, "display") \
    X(duration, "duration") \
    X(end, "end") \
    X(expression, "expression") \
    X(favorites, "favorites") \
    X(fee, "fee") \
    X(feedGuid, "feedGuid") \
    X(fileSize, "fileSize") \
    X(framerate, "framerate") \
    X(geo, "geo") \
    X(group, "group") \
    X(height, "height") \
    X(href, "href") \
    X(img, "img") \
    X(isDefault, "isDefault") \
    X(itemGuid, "itemGuid") \
    X(label, "label") \
    X(lang, "lang") \
    X(language, "language") \
    X(length, "length") \
    X(max, "max") \
    X(medium, "medium") \
    X(method, "method") \
    X(min, "min") \
    X(name, "name") \
    X(osm, "osm") \
    X(owner, "owner") \
    X(pubdate, "pubdate") \
    X(purpose, "purpose") \
    X(ref, "ref") \
    X(rel, "rel") \
    X(relationship, "relationship") \
    X(remotePercentage, "remotePercentage") \
    X(remoteStartTime, "remoteStartTime") \
    X(role, "role") \
    X(samplingrate, "samplingrate") \
    X(scheme, "scheme") \
    X(season, "season") \
    X(source, "source") \
    X(split, "split") \
    X(start, "start") \
    X(startTime, "startTime") \
    X(status, "status") \
    X(suggested, "suggested") \
    X(text, "text") \
    X(time, "time") \
    X(title, "title") \
    X(type, "type") \
    X(uri, "uri") \
    X(url, "url") \
    X(value, "value") \
    X(views, "views") \
    X(width, "width")

enum class Attr : quint8 {
#define ORVELLE_ATTRIBUTE_ENUM(id, name) id,
    ORVELLE_VOCABULARY_ATTRIBUTES(ORVELLE_ATTRIBUTE_ENUM)
#undef ORVELLE_ATTRIBUTE_ENUM
};
QLatin1String attributeName(Attr attribute);

// `ns` is one of the spellings of `vocab`.
bool isNamespace(Vocab vocab, QStringView ns);

// What keeps a node's document alive: its DOM, or the library's tree.
struct Owner
{
    // Engaged for a DOM alone: a tree's values make and drop no DOM handle.
    std::optional<QDomDocument> dom;
    std::shared_ptr<const XmlTree> tree;
};

// A value read as a number, a word or a flag: where the tree holds it as one run of short
// text, its characters widened on the stack, with no string made; else the string itself.
class Word
{
public:
    QStringView view() const
    {
        return m_inBuffer ? QStringView(m_buffer, m_size) : QStringView(m_string);
    }
    operator QStringView() const { return view(); }
    // No such element or attribute.
    bool isNull() const { return m_null; }

private:
    friend class Node;
    void set(QAnyStringView text);
    void set(QString text);

    QString m_string;
    char16_t m_buffer[40];
    qsizetype m_size = 0;
    bool m_inBuffer = false;
    bool m_null = true;
};

// A cheap handle on an element of the library's tree or of a DOM, or on an RDF resource. It
// does not keep its document alive: the values holding nodes do, through owner() (see
// ExtensionValue's record).
class Node
{
public:
    Node() = default;
    explicit Node(const ElementRef &element) : m_element(element) { }
    // A move takes the index without counting it; it cannot throw, so that the arrays of
    // levels move their nodes rather than copy them.
    Node(const Node &other) = default;
    Node(Node &&other) noexcept;
    Node &operator=(const Node &other) = default;
    Node &operator=(Node &&other) noexcept;
    ~Node() = default;

    bool isNull() const { return m_element.isNull() && !m_rdf; }

    // Direct children of that name, in document order.
    QList<Node> children(Vocab vocab, QLatin1String localName) const
    {
        return lacks(vocab, localName) ? QList<Node>() : childrenOf(vocab, localName);
    }
    // Calls visit(context, child) for each of them, with no list in between.
    void eachChild(Vocab vocab, QLatin1String localName, void (*visit)(void *, const Node &),
                   void *context) const
    {
        if (!lacks(vocab, localName))
            eachChildOf(vocab, localName, visit, context);
    }
    // The first of those; null when there is none.
    Node child(Vocab vocab, QLatin1String localName) const
    {
        return lacks(vocab, localName) ? Node() : childOf(vocab, localName);
    }
    // Whether there is one: no node made for the lookups that find none.
    bool has(Vocab vocab, QLatin1String localName) const
    {
        return !lacks(vocab, localName) && hasOf(vocab, localName);
    }
    // The trimmed text of child(); null when there is none.
    QString childText(Vocab vocab, QLatin1String localName) const
    {
        return lacks(vocab, localName) ? QString() : childTextOf(vocab, localName);
    }
    // Some direct child is in one of the vocabularies. A graph is asked for the names given
    // (it has no cheap walk over one resource's statements).
    bool hasChildIn(std::initializer_list<Vocab> vocabs,
                    std::initializer_list<QLatin1String> rdfNames) const;

    // The local name of the element, in whatever namespace.
    QString localName() const;
    bool isIn(Vocab vocab) const;

    // The trimmed text; null for a null node.
    QString text() const;
    // childText() and attribute() as Words: for values read as numbers, words or flags.
    Word childWord(Vocab vocab, QLatin1String localName) const;
    Word attributeWord(Attr name) const;

    // An attribute in no namespace; null when missing.
    QString attribute(Attr name) const;
    QString attribute(QLatin1String name) const;
    // toInteger(attribute(name), fallback) and toNumber(attribute(name), fallback), without a
    // copy of the value where the tree holds plain digits.
    qint64 integerAttribute(Attr name, qint64 fallback = 0) const;
    double numberAttribute(Attr name, double fallback = 0) const;
    // An attribute in a vocabulary (thr:count); null when missing.
    QString attribute(Vocab vocab, QLatin1String name) const;
    // A URL written in an attribute, completed against the base in scope; null when missing,
    // empty, or not something a URL can be.
    QString url(Attr name) const;
    // The same for a URL written as the text.
    QString textUrl() const;

    // The same node with its children of the vocabularies listed once, so that the many
    // lookups of one value cost a walk over those, not over every child each time.
    Node indexed() const;

    // The element holding this one; null at the top.
    Node parent() const;

    // Same element (or resource).
    bool operator==(const Node &other) const;

    // The element the node wraps; null for an RDF node. Only for building format items over
    // a vocabulary element (podcast:liveItem).
    const ElementRef &element() const { return m_element; }

    // What keeps the document of the node alive; empty for a null or RDF node (an RDF node
    // keeps its model).
    Owner owner() const;

private:
    struct Rdf;
    ElementRef m_element;
    QSharedPointer<const Rdf> m_rdf;
    // A channel seen from one of its items: only the children before the first item and after
    // the last are read, so that what items inherit costs the same in a feed of any length.
    bool m_aroundItems = false;
    struct Index;
    struct ChannelIndexes;
    // For an item, its index also holds that of its channel's own elements, where the format
    // keeps one: one pointer to copy with every node. Kept as the caches of the format records
    // hand it out, so that taking it from them costs no second count.
    std::shared_ptr<const void> m_index;
    const Index *index() const { return static_cast<const Index *>(m_index.get()); }

    // The index's bits of the (vocabulary, name) pairs present, copied here: most lookups ask
    // for what an element does not hold, and end in the caller without a call.
    quint64 m_names = 0;
    quint64 m_names2 = 0; // the same with another hash: few names pass both
    void setIndex(std::shared_ptr<const void> index);
    // The index indexed() gives; null for an RDF or null node.
    std::shared_ptr<Index> makeIndex() const;

public:
    // A local name in one number, compared before the characters: most names of one element's
    // vocabulary children differ in length or in their first or last letters.
    template<typename Name>
    static quint32 nameKey(const Name &name)
    {
        const qsizetype size = name.size();
        if (size == 0)
            return 0;
        return quint32(size & 0xff) << 24 | quint32(name.at(0).unicode() & 0xfff) << 12
                | quint32(name.at(size - 1).unicode() & 0xfff);
    }
    static quint64 nameBit(Vocab vocab, quint32 key)
    {
        return quint64(1) << ((key * 0x9E3779B1u + quint32(vocab) * 0x85EBCA77u) >> 26);
    }
    static quint64 nameBit2(Vocab vocab, quint32 key)
    {
        return quint64(1) << ((key * 0xC2B2AE3Du + quint32(vocab) * 0x27D4EB2Fu) >> 26);
    }

private:
    // The index says there is no such child.
    bool lacks(Vocab vocab, QLatin1String localName) const
    {
        if (!m_index)
            return false;
        const quint32 key = nameKey(localName);
        return !(m_names & nameBit(vocab, key)) || !(m_names2 & nameBit2(vocab, key));
    }
    QList<Node> childrenOf(Vocab vocab, QLatin1String localName) const;
    void eachChildOf(Vocab vocab, QLatin1String localName, void (*visit)(void *, const Node &),
                     void *context) const;
    Node childOf(Vocab vocab, QLatin1String localName) const;
    bool hasOf(Vocab vocab, QLatin1String localName) const;
    QString childTextOf(Vocab vocab, QLatin1String localName) const;

    template<typename Visit>
    void forEachChild(Visit visit) const;
    // Where the tree alone answers attribute(name): Found, with the value's characters, or
    // Absent; Shared where the DOM's lookup rules decide (and for an RDF or DOM node).
    using Lookup = XmlElement::Lookup;
    Lookup treeAttribute(QLatin1String name, QAnyStringView *value) const;
    Lookup treeAttribute(Attr name, QAnyStringView *value) const;
    static QString valueString(QAnyStringView value);
    // The value of an attribute of plain digits, read without a copy; -1 for any other value,
    // which Qt's converters read, and NoAttribute when there is none.
    enum : qint64 { NoAttribute = -2 };
    qint64 plainAttribute(Attr name) const;
    QString urlOf(QString written) const;

    // The channel or item resource of an RSS 1.0 document.
    static Node ofResource(const RDF::ResourceWrapper &wrapper);
    // An RSS 2 item's node, with the indexes every vocabulary asked about it shares.
    static Node ofRssItem(const RSS2::Item &item);
    // An Atom entry, its index kept by the entry.
    static Node ofAtomEntry(const Atom::Entry &entry);
    // An RSS 2 channel's node, with the indexes its document keeps.
    static Node ofRssChannel(const RSS2::Document &document);

    friend Node channelNode(const SpecificDocumentPtr &document);
    friend Node itemNode(const SpecificItemPtr &item);
    friend Node itemNode(const ItemPtr &item);
    friend Node channelOf(const Node &item);
    friend Node nodeOf(const ElementWrapper &wrapper);
};

inline Node::Node(Node &&other) noexcept
    : m_element(other.m_element) // a tree handle is two words; a DOM one a count
    , m_rdf(std::move(other.m_rdf))
    , m_aroundItems(other.m_aroundItems)
    , m_index(std::move(other.m_index))
    , m_names(std::exchange(other.m_names, 0))
    , m_names2(std::exchange(other.m_names2, 0))
{
}

inline Node &Node::operator=(Node &&other) noexcept
{
    m_element = other.m_element;
    m_rdf = std::move(other.m_rdf);
    m_aroundItems = other.m_aroundItems;
    m_index = std::move(other.m_index);
    m_names = std::exchange(other.m_names, 0);
    m_names2 = std::exchange(other.m_names2, 0);
    return *this;
}

// The levels a value reads, the deepest first (a Media RSS content, its group, its item, the
// channel): kept in the value's record without an allocation of their own.
using Levels = QVarLengthArray<Node, 3>;
// `first`, then `rest`.
Levels levels(const Node &first, const Levels &rest);
// Appends `nodes` to `levels`.
void append(Levels &levels, const QList<Node> &nodes);

// The element a format value wraps (an RSS channel or item, an Atom feed or entry); an RSS
// item's node shares the indexes its typed values read.
Node nodeOf(const ElementWrapper &wrapper);

// The channel (RSS), feed (Atom) element or channel resource (RDF); null for JSON.
Node channelNode(const SpecificDocumentPtr &document);
Node channelNode(const FeedPtr &feed);
// The item or entry element, or item resource; null for JSON.
Node itemNode(const SpecificItemPtr &item);
Node itemNode(const ItemPtr &item);
// The levels an item's values read: its node, then its channel's where there is one.
Levels itemLevels(const ItemPtr &item);
// The channel an item stands in, where the tree says so; null otherwise. Its children are
// those around the items: a channel's own elements stand before or after its items.
Node channelOf(const Node &item);

} // namespace Extensions
} // namespace Orvelle

// A node holds an element handle and two shared pointers, none pointing into the node itself:
// arrays of nodes (a value's levels) move them by copying their bytes.
Q_DECLARE_TYPEINFO(Orvelle::Extensions::Node, Q_RELOCATABLE_TYPE);

#endif
