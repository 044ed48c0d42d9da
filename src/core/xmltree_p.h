#ifndef ORVELLE_CORE_XMLTREE_P_H
#define ORVELLE_CORE_XMLTREE_P_H

#include "core/blockarray_p.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringView>

#include <atomic>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <vector>

namespace Orvelle {

class XmlTree;

/// A fixed list of names that readers look up again and again (a vocabulary's attribute
/// names), made once for the process as a static. Each tree finds the ids of the list's names
/// once, on first use, so that a lookup by one of them compares numbers alone.
class XmlNameList
{
public:
    explicit XmlNameList(std::initializer_list<QLatin1StringView> names);
    XmlNameList(const XmlNameList &) = delete;
    XmlNameList &operator=(const XmlNameList &) = delete;

    qsizetype size() const { return qsizetype(m_names.size()); }
    QLatin1StringView at(qsizetype i) const { return m_names[size_t(i)]; }

private:
    friend class XmlTree;
    std::vector<QLatin1StringView> m_names;
    int m_slot; // which of a tree's tables this is; past the last, trees hash each lookup
};

/// A number for each name a document holds (the vocabulary a namespace belongs to), which
/// each tree finds once, on first use, for all its names: made once for the process, as a
/// static.
class XmlNameClasses
{
public:
    explicit XmlNameClasses(quint32 (*classify)(QStringView name));
    XmlNameClasses(const XmlNameClasses &) = delete;
    XmlNameClasses &operator=(const XmlNameClasses &) = delete;

private:
    friend class XmlTree;
    quint32 (*m_classify)(QStringView name);
    int m_slot; // as for XmlNameList: past the last, trees classify each time
};

/// A handle on one element of an XmlTree; null when it names none. Cheap to copy; valid while
/// the tree is.
class XmlElement
{
public:
    XmlElement() = default;

    bool isNull() const { return !m_tree; }
    bool operator==(const XmlElement &other) const
    {
        return m_tree == other.m_tree && m_node == other.m_node;
    }

    QStringView namespaceUri() const;
    QStringView localName() const;
    /// Empty when the name has none.
    QStringView prefix() const;
    /// The same names as shared strings: no copy of the characters.
    QString namespaceUriString() const;
    /// The ids of the names in the document (XmlTree::nameId()): equal ids, equal names.
    quint32 namespaceId() const;
    quint32 localNameId() const;
    QString localNameString() const;
    /// The tree the element belongs to; null for a null element.
    const XmlTree *tree() const { return m_tree; }

    XmlElement parent() const;
    XmlElement firstChildElement() const;
    XmlElement nextSiblingElement() const;
    /// Calls visit(child, namespace id, local name id) for each child element in document
    /// order, with no call per node: for readers that index an element's children.
    template<typename Visit>
    void forEachChildElement(Visit &&visit) const;
    /// The first child element with that namespace and local name.
    XmlElement firstChildElement(QStringView namespaceUri, QStringView localName) const;
    /// The last child element, and the element before this one: each costs a walk back over
    /// the subtree of the element it finds (the tree links forward only).
    XmlElement lastChildElement() const;
    XmlElement previousSiblingElement() const;

    /// The value of the attribute with that namespace (empty for none) and local name; null
    /// when there is no such attribute.
    QString attribute(QStringView namespaceUri, QStringView localName) const;
    qsizetype attributeCount() const;
    /// Whether some attribute with that local name is in a namespace.
    bool hasNamespacedAttribute(QStringView localName) const;
    /// What a lookup of the attribute in no namespace whose local name has that id
    /// (XmlTree::nameId()) finds, comparing numbers, not characters: Found, with its value in
    /// `value`; Absent; or Shared, when an attribute in a namespace has that local name too.
    enum class Lookup { Absent, Found, Shared };
    Lookup plainAttribute(quint32 localName, QAnyStringView *value) const;

    /// The text of every text node and CDATA section inside, in document order, as
    /// QDomElement::text() gives it.
    QString text() const;
    /// Whether the first child that is not text of spacing alone is a CDATA section.
    bool opensWithCdata() const;
    /// What text() gives, as a view of the characters, where the element holds no child or a
    /// single text or CDATA section: no copy. False for a null element or other content.
    bool soleText(QAnyStringView *text) const;

    /// The element's number in document order: the document element is 0.
    quint32 number() const;
    /// The element's place among the tree's nodes, which XmlTree::element() takes back: for
    /// readers that keep many elements of one tree as numbers.
    quint32 nodeId() const { return m_node; }

    /// The same element in the DOM of the same bytes, which the first call builds.
    QDomElement domElement() const;

private:
    friend class XmlTree;
    friend class ElementRef;

    XmlElement(const XmlTree *tree, quint32 node) : m_tree(node ? tree : nullptr), m_node(node) { }
    const XmlTree *m_tree = nullptr;
    quint32 m_node = 0;

public:
    /// A child node of any kind (element, text, CDATA section, comment), for code that copies
    /// content as written; processing instructions are passed over. Null past the last child.
    class Node
    {
    public:
        Node() = default;
        bool isNull() const { return !m_tree; }
        bool isElement() const;
        /// Text outside CDATA sections.
        bool isText() const;
        bool isCdata() const;
        bool isComment() const;
        /// The element this node is; null for a node of another kind.
        XmlElement toElement() const;
        /// The characters of a text, CDATA section or comment, Latin-1 or UTF-16 as the tree
        /// keeps them; empty for an element.
        QAnyStringView characters() const;
        Node nextSibling() const;
        /// The first child of an element; null for a node of another kind.
        Node firstChild() const;

    private:
        friend class XmlElement;
        Node(const XmlTree *tree, quint32 node) : m_tree(node ? tree : nullptr), m_node(node) { }
        const XmlTree *m_tree = nullptr;
        quint32 m_node = 0;
    };
    Node firstChildNode() const;
    /// The element as a node among its siblings.
    Node asNode() const;

    /// Attribute `i` (0 to attributeCount() - 1, in document order): its namespace (empty for
    /// none), local name, prefix as written (empty for none) and value.
    QStringView attributeNamespaceUri(qsizetype i) const;
    QStringView attributeLocalName(qsizetype i) const;
    QStringView attributePrefix(qsizetype i) const;
    QAnyStringView attributeValue(qsizetype i) const;
};

/// A compact read-only tree of one document, read in one QXmlStreamReader pass with namespace
/// processing: elements with their namespace, local name and prefix (each name held once per
/// document), attributes, every text node (spacing included; CDATA as text) and comments, all
/// in a few arrays. Processing instructions, and the comments and processing instructions
/// around the document element, are kept for the DOM alone: no XmlElement call sees them. The
/// DOM of the same document is built from the tree on request, once, on any thread.
class XmlTree : public std::enable_shared_from_this<XmlTree>
{
public:
    ~XmlTree();

    /// The tree of `bytes`; null when they are not well-formed or hold a document type
    /// declaration or an entity reference the reader leaves unexpanded (the DOM reads those).
    /// The bytes are expected to have passed the hostile-input pre-scan. `address` is the
    /// document's address, which its DOM carries as the document element's xml:base.
    static std::shared_ptr<const XmlTree> read(const QByteArray &bytes,
                                               const QString &address = QString());

    /// The document's address given to read(); empty when none was.
    const QString &address() const { return m_address; }

    XmlElement documentElement() const { return XmlElement(this, m_root); }
    /// The element whose XmlElement::nodeId() is `nodeId`; only for ids an element of this
    /// tree gave.
    XmlElement element(quint32 nodeId) const { return XmlElement(this, nodeId); }
    /// The id the document's names share for `name` (a namespace, local name or prefix); 0
    /// when the document does not hold it.
    quint32 nameId(QLatin1StringView name) const;
    /// The ids of the names of `list` in this document, in the list's order (0 for a name the
    /// document does not hold): found on the first call for each list, on any thread.
    const quint32 *nameIds(const XmlNameList &list) const
    {
        if (list.m_slot < NameTableSlots) {
            if (const quint32 *found = m_nameTables[list.m_slot].load(std::memory_order_acquire))
                return found;
        }
        return findNameIds(list);
    }
    /// The number `classes` gives each name of the document, by name id
    /// (XmlElement::namespaceId()): found on the first call, on any thread. Null when the
    /// process made more tables than a tree keeps.
    const quint32 *nameClasses(const XmlNameClasses &classes) const;
    quint32 elementCount() const { return m_elements; }
    /// The name with that id (nameId(), XmlElement::namespaceId()): its characters stay where
    /// they are as long as the tree.
    QStringView name(quint32 id) const { return m_names.at(id); }

    /// The DOM of the same bytes, built from the tree on the first call: the very nodes
    /// buildDomDocument() gives for them (spacing kept), with the address applied, as
    /// DocumentSource builds it; then shared.
    QDomDocument domDocument() const;
    /// The DOM element numbered `number` in document order; null past the last.
    QDomElement domElement(quint32 number) const;
    /// Whether domDocument() has been asked for: the tests check that reading the abstract
    /// fields never does.
    bool domRequested() const { return m_domRequested.load(std::memory_order_acquire); }

    /// Bytes held by the tree's arrays, without the source bytes.
    qsizetype memoryUse() const;

private:
    friend class XmlElement;
    friend class XmlTreeBuilder;
    XmlTree() = default;

    // Processing instructions: the target's name id in `attributes`, the data as characters.
    enum Kind : quint8 { Element, Text, Cdata, Comment, Pi };
    struct Node
    {
        quint8 kind = Element;
        bool wide = false; // characters kept as UTF-16, else as Latin-1
        // An element whose namespace is given, but empty (inside xmlns=""): the DOM tells it
        // from no namespace at all.
        bool emptyNamespace = false;
        // Characters the reader gave as a null string (a processing instruction without
        // data): the DOM keeps that too.
        bool nullCharacters = false;
        quint32 parent = 0;
        quint32 next = 0;
        quint32 first = 0;
        // Elements: namespace, local name, prefix (name ids), their attributes and number.
        // Text and comments: chunk, offset and length of the characters.
        quint32 a = 0;
        quint32 b = 0;
        quint32 c = 0;
        quint32 attributes = 0;
        quint32 attributeCount = 0;
        quint32 number = 0;
    };
    struct Attribute
    {
        quint32 namespaceUri;
        quint32 localName;
        quint32 chunk;
        quint32 offset;
        quint32 length;
        bool wide;
        bool emptyNamespace = false; // as for elements
        quint32 prefix = 0; // name id, for writers that copy markup
    };

    // Characters as kept: Latin-1 or UTF-16.
    struct Characters
    {
        QLatin1StringView narrow;
        QStringView wide;
        bool isWide;
        QString toString() const { return isWide ? wide.toString() : QString(narrow); }
        void appendTo(QString &text) const
        {
            if (isWide)
                text.append(wide);
            else
                text.append(narrow);
        }
    };
    Characters characters(bool wide, quint32 chunk, quint32 offset, quint32 length) const
    {
        if (wide)
            return { QLatin1StringView(), QStringView(m_wide[chunk]).sliced(offset, length), true };
        return { QLatin1StringView(m_narrow[chunk].constData() + offset, length), QStringView(),
                 false };
    }
    Characters characters(const Node &node) const
    {
        return characters(node.wide, node.a, node.b, node.c);
    }

    QString m_address;
    BlockArray<Node> m_nodes; // 0 names no node
    BlockArray<Attribute> m_attributes;
    QList<QString> m_names;
    // The names' ids by hash, open addressing: a feed has a few dozen names.
    std::vector<quint32> m_nameTable;
    // The characters in chunks that are never moved: no copy of all the text while it grows.
    // Most feed text is Latin-1 and is kept in one byte per character.
    std::vector<QByteArray> m_narrow;
    std::vector<QString> m_wide;
    quint32 m_root = 0;
    quint32 m_elements = 0;
    // The document's children in order: the root and the comments and processing instructions
    // around it (the XML declaration as the DOM writes it among them).
    std::vector<quint32> m_documentNodes;

    friend class XmlNameList;
    friend class XmlNameClasses;
    static constexpr int NameTableSlots = 4;
    static int nextNameTableSlot();
    // Published once by whichever thread finds them first; the others' copies are dropped.
    mutable std::atomic<const quint32 *> m_nameTables[NameTableSlots] = {};
    template<typename Fill>
    const quint32 *nameTable(int slot, size_t size, Fill fill) const;
    const quint32 *findNameIds(const XmlNameList &list) const;

    mutable std::once_flag m_domOnce;
    mutable std::atomic<bool> m_domRequested { false };
    mutable QDomDocument m_dom;
    mutable std::vector<QDomElement> m_domElements;

    void buildDom() const;
};

template<typename Visit>
void XmlElement::forEachChildElement(Visit &&visit) const
{
    if (!m_tree)
        return;
    const BlockArray<XmlTree::Node> &nodes = m_tree->m_nodes;
    for (quint32 node = nodes[m_node].first; node;) {
        const XmlTree::Node &n = nodes[node];
        if (n.kind == XmlTree::Element)
            visit(XmlElement(m_tree, node), n.a, n.b);
        node = n.next;
    }
}

} // namespace Orvelle

#endif
