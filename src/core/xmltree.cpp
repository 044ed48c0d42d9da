/*
 * Parses XML bytes in one pass into flat arrays of nodes, attributes, names and character chunks,
 * and answers element queries by following indexes through them. The builder fills the arrays
 * while read() runs, and read() hands the tree out as const, so links, ids and characters are
 * settled before a query sees them. Index 0 means "none" for nodes and names alike, which is what
 * ends the sibling and parent walks. A DOM with the same content is built from the arrays on first
 * request, and tables of name ids are likewise made on demand and kept with the tree.
 */
#include "core/xmltree_p.h"

#include "core/dombuilder_p.h"

#include <QBuffer>
#include <QHash>
#include <QXmlStreamReader>

#include <iterator>

using namespace Qt::StringLiterals;

namespace Orvelle {

namespace {

// FNV-1a over the code units: the same for a name as UTF-16 and as Latin-1, so that lookups
// by a Latin-1 name need no conversion. Names are short.
size_t nameHash(QStringView name)
{
    // The product wraps modulo 2^32. Both overloads must stay in step: the builder files names
    // under this hash, and the const XmlTree::nameId() finds them with the Latin-1 one.
    quint32 hash = 2166136261u;
    for (const QChar c : name)
        hash = (hash ^ quint32(c.unicode())) * 16777619u;
    return hash;
}

size_t nameHash(QLatin1StringView name)
{
    quint32 hash = 2166136261u;
    // The cast to uchar matters where char is signed: 0xE9 would otherwise widen to 0xFFFFFFE9 and
    // hash apart from U+00E9.
    for (const char c : name)
        hash = (hash ^ quint32(uchar(c))) * 16777619u;
    return hash;
}

} // namespace

// One pass of the reader into the tree's arrays.
class XmlTreeBuilder
{
public:
    // Expects a fresh tree. Both placeholders go in before any parsing, so the first real name and
    // the first real node get index 1.
    explicit XmlTreeBuilder(XmlTree *tree) : t(tree)
    {
        t->m_names.append(QString()); // id 0: no namespace, no prefix
        t->m_nodes.append(XmlTree::Node()); // node 0: none
    }

    // True only when the reader finished without an error and saw a document element. After false
    // the tree is partly filled, and read() drops it.
    bool build(const QByteArray &bytes)
    {
        QBuffer device;
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        QXmlStreamReader xml(&device);
        xml.setNamespaceProcessing(true);
        // The innermost open element, 0 outside the document element. It moves together with the
        // `open` stack, whose top append() takes for the record of this element.
        quint32 current = 0;
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartDocument:
                // StartDocument is reported without an XML declaration too; the version is empty
                // then. A declaration is kept as an instruction of the document, so that the DOM
                // gets it back.
                if (!xml.documentVersion().isEmpty())
                    appendInstruction(0, u"xml", xmlDeclarationData(xml));
                break;
            case QXmlStreamReader::StartElement: {
                const quint32 node = append(current, XmlTree::Element);
                // This reference holds through the whole case because only names, attributes and
                // chunks are added below. Another append() before its last use could move the
                // node.
                XmlTree::Node &n = t->m_nodes[node];
                n.emptyNamespace = isEmptyNotNull(xml.namespaceUri());
                n.a = nameId(xml.namespaceUri());
                n.b = nameId(xml.name());
                n.c = nameId(xml.prefix());
                // Counted from 0 in document order, so the document element is 0. buildDom()
                // creates its elements in the same order, which makes this number an index into
                // m_domElements.
                n.number = t->m_elements++;
                const QXmlStreamAttributes attributes = xml.attributes();
                // The attributes of one element lie side by side, so a start and a count describe
                // them: with five stored already, an element with two takes 5 and 6, and the next
                // one starts at 7.
                n.attributes = quint32(t->m_attributes.size());
                n.attributeCount = quint32(attributes.size());
                for (const QXmlStreamAttribute &attribute : attributes) {
                    XmlTree::Attribute stored { nameId(attribute.namespaceUri()),
                                                nameId(attribute.name()), 0, 0, 0, false };
                    stored.prefix = nameId(attribute.prefix());
                    stored.emptyNamespace = isEmptyNotNull(attribute.namespaceUri());
                    stored.wide = store(attribute.value(), &stored.chunk, &stored.offset,
                                        &stored.length);
                    t->m_attributes.append(stored);
                }
                if (!current) {
                    t->m_root = node;
                    t->m_documentNodes.push_back(node);
                }
                current = node;
                break;
            }
            case QXmlStreamReader::EndElement:
                current = t->m_nodes[current].parent;
                open.pop_back();
                break;
            case QXmlStreamReader::Characters:
                if (current) // outside the document element there is only white space
                    appendCharacters(current, xml.isCDATA() ? XmlTree::Cdata : XmlTree::Text,
                                     xml.text());
                break;
            case QXmlStreamReader::Comment:
                appendCharacters(current, XmlTree::Comment, xml.text());
                break;
            case QXmlStreamReader::ProcessingInstruction:
                appendInstruction(current, xml.processingInstructionTarget(),
                                  xml.processingInstructionData());
                break;
            // A document type or an unresolved entity ends the build, and read() then gives no
            // tree at all.
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
                return false;
            default:
                break;
            }
        }
        // Input that breaks off early leaves an error in the reader, so it fails here instead of
        // giving a partial tree.
        return !xml.hasError() && t->m_root;
    }

private:
    // Links the node as the last child of `parent` without walking the siblings. In <a><b/>x</a>,
    // a is 1, b is 2 and x is 3: b finds no previous child and becomes `first` of 1; x finds 2
    // recorded and becomes its `next`.
    quint32 append(quint32 parent, XmlTree::Kind kind)
    {
        const quint32 node = quint32(t->m_nodes.size());
        XmlTree::Node n;
        n.kind = kind;
        n.parent = parent;
        t->m_nodes.append(n);
        if (parent) {
            // The parent is the innermost open element, on top of the stack.
            quint32 &previous = open.back().second;
            if (previous)
                t->m_nodes[previous].next = node;
            else
                t->m_nodes[parent].first = node;
            previous = node;
        }
        // Pushed only after the linking above: any earlier, open.back() would be the new element
        // instead of its parent.
        if (kind == XmlTree::Element)
            open.push_back({ node, 0 });
        return node;
    }

    // Outside the document element (no parent), a node of the document's own.
    quint32 appendCharacters(quint32 parent, XmlTree::Kind kind, QStringView text)
    {
        const quint32 node = append(parent, kind);
        if (!parent)
            t->m_documentNodes.push_back(node);
        XmlTree::Node &n = t->m_nodes[node];
        // For these kinds `a`, `b` and `c` hold chunk, offset and length, where an element keeps
        // the ids of namespace, local name and prefix. Check the kind before reading them.
        n.wide = store(text, &n.a, &n.b, &n.c);
        // A null and an empty text are both stored with length 0; the flag lets buildDom() give
        // back the one that was read.
        n.nullCharacters = text.isNull();
        return node;
    }

    void appendInstruction(quint32 parent, QStringView target, QStringView data)
    {
        const quint32 node = appendCharacters(parent, XmlTree::Pi, data);
        // An instruction has no attributes, so the field holds the name id of its target instead
        // of an index into m_attributes.
        t->m_nodes[node].attributes = nameId(target);
    }

    // nameId() gives 0 for null and empty names alike. The flag set from this keeps the difference
    // for the DOM, whose names are to match those of buildDomDocument().
    static bool isEmptyNotNull(QStringView name) { return name.isEmpty() && !name.isNull(); }

    // Whether the characters went to the wide chunks.
    bool store(QStringView text, quint32 *chunk, quint32 *offset, quint32 *length)
    {
        // Each text lies whole in one chunk, and a chunk is not filled past its capacity. With a
        // capacity of 65536 and 65000 bytes used, a text of 1000 opens a new chunk; a text longer
        // than ChunkSize gets a chunk reserved to its own length.
        constexpr qsizetype ChunkSize = 64 * 1024;
        // One character from U+0100 up sends the whole text to the wide chunks: "é" (U+00E9) stays
        // narrow, one byte each, while a text with "€" (U+20AC) takes two bytes for every code
        // unit.
        bool narrow = true;
        for (const QChar c : text)
            narrow &= c.unicode() < 0x100;
        *length = quint32(text.size());
        if (narrow) {
            auto &chunks = t->m_narrow;
            if (chunks.empty() || chunks.back().size() + text.size() > chunks.back().capacity()) {
                QByteArray fresh;
                fresh.reserve(qMax(ChunkSize, text.size()));
                chunks.push_back(std::move(fresh));
            }
            QByteArray &into = chunks.back();
            *chunk = quint32(chunks.size() - 1);
            *offset = quint32(into.size());
            // Within the capacity checked above, so the buffer is not reallocated and the earlier
            // texts in it stay where they are.
            into.resize(into.size() + text.size());
            char *out = into.data() + *offset;
            for (const QChar c : text)
                *out++ = char(c.unicode());
            return false;
        }
        auto &chunks = t->m_wide;
        if (chunks.empty() || chunks.back().size() + text.size() > chunks.back().capacity()) {
            QString fresh;
            // Half the count, since a QString counts units of two bytes: the chunk takes the same
            // memory as a narrow one.
            fresh.reserve(qMax(ChunkSize / 2, text.size()));
            chunks.push_back(std::move(fresh));
        }
        QString &into = chunks.back();
        *chunk = quint32(chunks.size() - 1);
        *offset = quint32(into.size());
        into.append(text);
        return true;
    }

    // Open addressing over the ids: a feed has a few dozen names.
    quint32 nameId(QStringView name)
    {
        if (name.isEmpty())
            return 0;
        std::vector<quint32> &table = t->m_nameTable;
        // Growing at half full leaves free slots, without which the probe below would not end for
        // a new name. The first call finds an empty table and makes 64 slots; the call that finds
        // 32 names, the placeholder included, makes 128. The mask is taken afterwards, as it
        // depends on the new size.
        if (t->m_names.size() * 2 >= qsizetype(table.size()))
            grow();
        const size_t mask = table.size() - 1;
        size_t i = nameHash(name) & mask;
        // A slot of 0 is free, which works because id 0 is never filed. On a collision the search
        // goes on to the next slot, wrapping at the end.
        while (table[i]) {
            if (t->m_names.at(table[i]) == name)
                return table[i];
            i = (i + 1) & mask;
        }
        // The id is the index the name is about to get, so it is read before the append.
        table[i] = quint32(t->m_names.size());
        t->m_names.append(name.toString());
        return table[i];
    }

    void grow()
    {
        std::vector<quint32> &table = t->m_nameTable;
        // The size stays a power of two, as masking the hash requires. Slots depend on the mask,
        // so all ids are filed anew; the names are distinct, and a free slot is all that has to be
        // found.
        table.assign(qMax<size_t>(64, table.size() * 2), 0);
        const size_t mask = table.size() - 1;
        for (quint32 id = 1; id < quint32(t->m_names.size()); ++id) {
            size_t i = nameHash(t->m_names.at(id)) & mask;
            while (table[i])
                i = (i + 1) & mask;
            table[i] = id;
        }
    }

    XmlTree *t;
    std::vector<std::pair<quint32, quint32>> open; // each open element and its last child
};

// Null when the builder rejects the input. The address plays no part in parsing: it is kept for
// buildDom(), which applies it to the document.
std::shared_ptr<const XmlTree> XmlTree::read(const QByteArray &bytes, const QString &address)
{
    std::shared_ptr<XmlTree> tree(new XmlTree);
    tree->m_address = address;
    if (!XmlTreeBuilder(tree.get()).build(bytes))
        return nullptr;
    return tree;
}

namespace {

// XML's white space alone: the text the reader reports as white space.
bool isXmlWhitespace(QStringView view)
{
    // An empty view passes. A no-break space does not, though isSpacing() below accepts it.
    for (const QChar c : view) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    }
    return true;
}

bool isXmlWhitespace(QLatin1StringView view)
{
    for (const char c : view) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return false;
    }
    return true;
}

} // namespace

// The calls buildDomDocument() makes for the same bytes, in the same order, with the names
// shared the same way (the tree holds each once already), the same spacing strings shared,
// and no second tokenizing pass.
void XmlTree::buildDom() const
{
    QDomDocument dom = QDomDocument(QDomDocumentType());
    // Id 0 stands for a null name; this string is empty but not null, for the elements and
    // attributes flagged emptyNamespace.
    const QString emptyName = QString(u""_s);
    const auto namespaceOf = [&](quint32 id, bool empty) -> const QString & {
        return empty ? emptyName : m_names.at(id);
    };
    // Qualified names of prefixed names, one string per prefix and local name.
    QHash<quint64, QString> qualified;
    const auto qualifiedName = [&](quint32 prefix, quint32 local) -> QString {
        if (!prefix)
            return m_names.at(local);
        // The key packs both ids: prefix 3 and local name 7 give (3 << 32) | 7. A null entry means
        // not made yet, since a finished name holds at least the colon.
        QString &name = qualified[(quint64(prefix) << 32) | local];
        if (name.isNull())
            name = m_names.at(prefix) + u':' + m_names.at(local);
        return name;
    };
    const auto value = [&](const Node &n) {
        return n.nullCharacters ? QString() : characters(n).toString();
    };
    QString spacing[16];
    const auto textNode = [&](const Node &n) {
        const Characters c = characters(n);
        if (c.isWide ? isXmlWhitespace(c.wide) : isXmlWhitespace(c.narrow)) {
            // Indentation repeats: the nodes share a few strings instead of one each.
            QString &shared = spacing[n.c % std::size(spacing)];
            if (c.isWide ? shared != c.wide : shared != c.narrow)
                shared = c.toString();
            return dom.createTextNode(shared);
        }
        return dom.createTextNode(value(n));
    };
    // For everything but elements: the loop below handles those itself, so the default case is an
    // instruction.
    const auto leaf = [&](const Node &n) -> QDomNode {
        switch (n.kind) {
        case Text:
            return textNode(n);
        case Cdata:
            return dom.createCDATASection(value(n));
        case Comment:
            return dom.createComment(value(n));
        default:
            return dom.createProcessingInstruction(m_names.at(n.attributes), value(n));
        }
    };

    m_domElements.reserve(m_elements);
    std::vector<QDomNode> open; // the DOM element of each open element of the tree
    // The document element takes its turn among the comments and instructions around it, which
    // keeps their order in the DOM.
    for (const quint32 top : m_documentNodes) {
        if (top != m_root) {
            dom.appendChild(leaf(m_nodes[top]));
            continue;
        }
        quint32 node = m_root;
        QDomNode parent = dom;
        // A loop with its own stack instead of recursion, so deep nesting does not use up the call
        // stack.
        for (;;) {
            const Node &n = m_nodes[node];
            if (n.kind == Element) {
                QDomElement element = dom.createElementNS(namespaceOf(n.a, n.emptyNamespace),
                                                          qualifiedName(n.c, n.b));
                for (quint32 i = n.attributes; i < n.attributes + n.attributeCount; ++i) {
                    const Attribute &a = m_attributes[i];
                    element.setAttributeNS(
                        namespaceOf(a.namespaceUri, a.emptyNamespace),
                        qualifiedName(a.prefix, a.localName),
                        characters(a.wide, a.chunk, a.offset, a.length).toString());
                }
                parent.appendChild(element);
                // Recorded on entry, before any child: the position then equals the element's
                // `number`, on which domElement() relies.
                m_domElements.push_back(element);
                if (n.first) {
                    open.push_back(element);
                    parent = element;
                    node = n.first;
                    continue;
                }
            } else {
                parent.appendChild(leaf(n));
            }
            // On to the next node in document order, closing the elements that end here.
            while (node != m_root && !m_nodes[node].next) {
                // Only elements with children were pushed, and a climb always arrives at one of
                // those, so each step up pops exactly one entry.
                node = m_nodes[node].parent;
                open.pop_back();
            }
            if (node == m_root)
                break;
            node = m_nodes[node].next;
            parent = open.empty() ? QDomNode(dom) : open.back();
        }
    }
    applyDocumentAddress(dom, m_address);
    m_dom = dom;
}

QDomDocument XmlTree::domDocument() const
{
    // Threads asking at the same time wait for one build, and later calls return at once. The flag
    // is set before the build, so it already reads true while the DOM is being made. QDomDocument
    // copies share their nodes: a change made through one result shows in the others.
    std::call_once(m_domOnce, [this] {
        m_domRequested.store(true, std::memory_order_release);
        buildDom();
    });
    return m_dom;
}

QDomElement XmlTree::domElement(quint32 number) const
{
    // Called for its effect: it fills m_domElements, which is empty until then.
    domDocument();
    return number < m_domElements.size() ? m_domElements[number] : QDomElement();
}

qsizetype XmlTree::memoryUse() const
{
    // Counts reserved capacity, not just the part in use, with two bytes for each QString unit.
    // The DOM and the lookup tables are left out.
    qsizetype bytes = m_nodes.memoryUse() + m_attributes.memoryUse();
    for (const QByteArray &chunk : m_narrow)
        bytes += chunk.capacity();
    for (const QString &chunk : m_wide)
        bytes += chunk.capacity() * 2;
    for (const QString &name : m_names)
        bytes += name.capacity() * 2;
    return bytes;
}

namespace {

// Spacing as QString::trimmed() sees it: Unicode spaces, no-break spaces too.
bool isSpacing(QStringView view)
{
    for (const QChar c : view) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

bool isSpacing(QLatin1StringView view)
{
    for (const char c : view) {
        // The bytes of a narrow chunk are Latin-1, so 0xA0 is the no-break space and counts as
        // spacing here.
        if (!QChar::fromLatin1(c).isSpace())
            return false;
    }
    return true;
}

} // namespace

// This and the other name getters read `a`, `b` and `c` as ids, which is right for elements alone;
// in a text node the same fields locate characters. An XmlElement must therefore not be made on
// another kind of node, and Node::toElement() checks for that.
QStringView XmlElement::namespaceUri() const
{
    return m_tree ? m_tree->name(m_tree->m_nodes[m_node].a) : QStringView();
}

QStringView XmlElement::localName() const
{
    return m_tree ? m_tree->name(m_tree->m_nodes[m_node].b) : QStringView();
}

QStringView XmlElement::prefix() const
{
    return m_tree ? m_tree->name(m_tree->m_nodes[m_node].c) : QStringView();
}

// Returns the tree's own string, so its characters are shared and not copied, unlike a conversion
// from the view.
QString XmlElement::namespaceUriString() const
{
    return m_tree ? m_tree->m_names.at(m_tree->m_nodes[m_node].a) : QString();
}

QString XmlElement::localNameString() const
{
    return m_tree ? m_tree->m_names.at(m_tree->m_nodes[m_node].b) : QString();
}

XmlElement XmlElement::parent() const
{
    return m_tree ? XmlElement(m_tree, m_tree->m_nodes[m_node].parent) : XmlElement();
}

XmlElement XmlElement::firstChildElement() const
{
    if (!m_tree)
        return XmlElement();
    // Text, comments and instructions are passed over. Without an element the walk ends on index
    // 0, which makes the result null, as the loops over children expect.
    quint32 node = m_tree->m_nodes[m_node].first;
    while (node && m_tree->m_nodes[node].kind != XmlTree::Element)
        node = m_tree->m_nodes[node].next;
    return XmlElement(m_tree, node);
}

XmlElement XmlElement::nextSiblingElement() const
{
    if (!m_tree)
        return XmlElement();
    quint32 node = m_tree->m_nodes[m_node].next;
    while (node && m_tree->m_nodes[node].kind != XmlTree::Element)
        node = m_tree->m_nodes[node].next;
    return XmlElement(m_tree, node);
}

XmlElement XmlElement::firstChildElement(QStringView namespaceUri, QStringView localName) const
{
    for (XmlElement child = firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        // Null and empty views compare equal, so an empty `namespaceUri` finds children in no
        // namespace.
        if (child.localName() == localName && child.namespaceUri() == namespaceUri)
            return child;
    }
    return XmlElement();
}

XmlElement XmlElement::lastChildElement() const
{
    if (!m_tree || !m_tree->m_nodes[m_node].first)
        return XmlElement();
    // Nodes stand in document order: the subtree ends where the next node outside it starts.
    quint32 end = m_tree->m_nodes.size();
    for (quint32 node = m_node; node; node = m_tree->m_nodes[node].parent) {
        if (m_tree->m_nodes[node].next) {
            end = m_tree->m_nodes[node].next;
            break;
        }
    }
    // Siblings are linked forwards only, so the subtree is scanned from its end. In
    // <a><b><c/></b><d/></a> the nodes are 1 to 4: for b the end is 4, the `next` of b, and the
    // scan finds c at 3; for a it is 5, and d is found at 4. The parent test skips deeper
    // descendants, and comments after the document element.
    for (quint32 node = end - 1; node > m_node; --node) {
        const XmlTree::Node &n = m_tree->m_nodes[node];
        if (n.parent == m_node && n.kind == XmlTree::Element)
            return XmlElement(m_tree, node);
    }
    return XmlElement();
}

XmlElement XmlElement::previousSiblingElement() const
{
    if (!m_tree)
        return XmlElement();
    // The document element has parent 0 and no element beside it.
    const quint32 parent = m_tree->m_nodes[m_node].parent;
    if (!parent)
        return XmlElement();
    // Descendants of earlier siblings lie in between and fail the parent test: from d in
    // <a><b><c/></b><d/></a>, c is skipped and b returned. Siblings stand after their parent, so
    // the scan can stop there.
    for (quint32 node = m_node - 1; node > parent; --node) {
        const XmlTree::Node &n = m_tree->m_nodes[node];
        if (n.parent == parent && n.kind == XmlTree::Element)
            return XmlElement(m_tree, node);
    }
    return XmlElement();
}

bool XmlElement::hasNamespacedAttribute(QStringView localName) const
{
    if (!m_tree)
        return false;
    const XmlTree::Node &n = m_tree->m_nodes[m_node];
    for (quint32 i = n.attributes; i < n.attributes + n.attributeCount; ++i) {
        const XmlTree::Attribute &a = m_tree->m_attributes[i];
        if (m_tree->name(a.localName) == localName && !m_tree->name(a.namespaceUri).isEmpty())
            return true;
    }
    return false;
}

// Null means the attribute is absent, which callers can tell from an empty value. An empty
// `namespaceUri` matches attributes without a namespace.
QString XmlElement::attribute(QStringView namespaceUri, QStringView localName) const
{
    if (!m_tree)
        return QString();
    const XmlTree::Node &n = m_tree->m_nodes[m_node];
    for (quint32 i = n.attributes; i < n.attributes + n.attributeCount; ++i) {
        const XmlTree::Attribute &a = m_tree->m_attributes[i];
        if (m_tree->name(a.localName) == localName
            && m_tree->name(a.namespaceUri) == namespaceUri) {
            // An empty value is still a value: empty, not null.
            QString value = m_tree->characters(a.wide, a.chunk, a.offset, a.length).toString();
            if (value.isNull())
                return QString(u""_s);
            return value;
        }
    }
    return QString();
}

qsizetype XmlElement::attributeCount() const
{
    return m_tree ? m_tree->m_nodes[m_node].attributeCount : 0;
}

// Joins the text and CDATA of all descendants in document order, leaving out comments and
// instructions: <a>x<b>y</b>z</a> gives "xyz".
QString XmlElement::text() const
{
    if (!m_tree)
        return QString();
    const auto &nodes = m_tree->m_nodes;
    const auto isText = [](const XmlTree::Node &n) {
        return n.kind == XmlTree::Text || n.kind == XmlTree::Cdata;
    };
    // The usual element holds one text node: its characters, copied once.
    // Empty, not null, for an element without text, as the DOM gives it.
    const quint32 first = nodes[m_node].first;
    if (first && !nodes[first].next && isText(nodes[first])) {
        QString text = m_tree->characters(nodes[first]).toString();
        if (text.isNull())
            return QString(u""_s);
        return text;
    }
    QString text(u""_s);
    quint32 node = first;
    while (node) {
        const XmlTree::Node &n = nodes[node];
        if (isText(n))
            m_tree->characters(n).appendTo(text);
        if (n.kind == XmlTree::Element && n.first) {
            node = n.first;
            continue;
        }
        // Climbs to the nearest ancestor with a next sibling. The test for m_node must come before
        // its `next` is looked at, or the walk would run on into the siblings of this element and
        // collect their text.
        while (node && !nodes[node].next) {
            node = nodes[node].parent;
            if (node == m_node)
                return text;
        }
        if (!node)
            break;
        node = nodes[node].next;
    }
    return text;
}

// The first child that is neither an instruction nor mere spacing decides: a line feed before the
// CDATA section is ignored, while a comment or an element before it gives false.
bool XmlElement::opensWithCdata() const
{
    if (!m_tree)
        return false;
    for (quint32 node = m_tree->m_nodes[m_node].first; node;
         node = m_tree->m_nodes[node].next) {
        const XmlTree::Node &n = m_tree->m_nodes[node];
        if (n.kind == XmlTree::Pi)
            continue;
        if (n.kind == XmlTree::Text) {
            const XmlTree::Characters c = m_tree->characters(n);
            if (c.isWide ? isSpacing(c.wide) : isSpacing(c.narrow))
                continue;
        }
        return n.kind == XmlTree::Cdata;
    }
    return false;
}

// A null element gives 0 as well, which is also the number of the document element; domElement()
// tests the tree first for that reason.
quint32 XmlElement::number() const
{
    return m_tree ? m_tree->m_nodes[m_node].number : 0;
}

QDomElement XmlElement::domElement() const
{
    return m_tree ? m_tree->domElement(number()) : QDomElement();
}

namespace {

// The tree's characters as one view (a template: their type is the tree's own).
template <typename Characters>
QAnyStringView anyView(const Characters &c)
{
    if (c.isWide)
        return c.wide;
    return c.narrow;
}

} // namespace

// Spares the copy that text() makes. False leaves `*text` untouched and does not mean there is no
// text: an element with several children, even one text and an instruction, has to be read with
// text().
bool XmlElement::soleText(QAnyStringView *text) const
{
    if (!m_tree)
        return false;
    const auto &nodes = m_tree->m_nodes;
    const quint32 first = nodes[m_node].first;
    if (!first) {
        *text = QLatin1StringView(""); // empty, not null, as text() gives it
        return true;
    }
    const XmlTree::Node &n = nodes[first];
    if (n.next || (n.kind != XmlTree::Text && n.kind != XmlTree::Cdata))
        return false;
    *text = anyView(m_tree->characters(n));
    return true;
}

bool XmlElement::Node::isElement() const
{
    return m_tree && m_tree->m_nodes[m_node].kind == XmlTree::Element;
}

bool XmlElement::Node::isText() const
{
    return m_tree && m_tree->m_nodes[m_node].kind == XmlTree::Text;
}

bool XmlElement::Node::isCdata() const
{
    return m_tree && m_tree->m_nodes[m_node].kind == XmlTree::Cdata;
}

bool XmlElement::Node::isComment() const
{
    return m_tree && m_tree->m_nodes[m_node].kind == XmlTree::Comment;
}

XmlElement XmlElement::Node::toElement() const
{
    return isElement() ? XmlElement(m_tree, m_node) : XmlElement();
}

QAnyStringView XmlElement::Node::characters() const
{
    // An element's fields are name ids, not a place in the chunks, so it gets a null view.
    if (!m_tree || m_tree->m_nodes[m_node].kind == XmlTree::Element)
        return QAnyStringView();
    return anyView(m_tree->characters(m_tree->m_nodes[m_node]));
}

namespace {

// The node itself or the first after it among its siblings that is not a processing
// instruction: those are kept for the DOM alone.
template <typename Nodes>
quint32 skipInstructions(const Nodes &nodes, quint32 node, quint8 pi)
{
    // Text on both sides of an instruction therefore shows up as two neighbouring text nodes: in
    // <a>x<?p?>y</a> the sibling after "x" is "y".
    while (node && nodes[node].kind == pi)
        node = nodes[node].next;
    return node;
}

} // namespace

XmlElement::Node XmlElement::Node::nextSibling() const
{
    if (!m_tree)
        return Node();
    return Node(m_tree, skipInstructions(m_tree->m_nodes, m_tree->m_nodes[m_node].next,
                                         XmlTree::Pi));
}

XmlElement::Node XmlElement::Node::firstChild() const
{
    // Only elements have children: `first` is 0 for the other kinds.
    if (!m_tree)
        return Node();
    return Node(m_tree, skipInstructions(m_tree->m_nodes, m_tree->m_nodes[m_node].first,
                                         XmlTree::Pi));
}

XmlElement::Node XmlElement::firstChildNode() const
{
    return asNode().firstChild();
}

XmlElement::Node XmlElement::asNode() const
{
    return Node(m_tree, m_node);
}

// Looks up without adding: 0 means the document does not use the name. Names over 64 characters
// also give 0, whether or not they occur.
quint32 XmlTree::nameId(QLatin1StringView name) const
{
    if (name.isEmpty() || name.size() > 64 || m_nameTable.empty())
        return 0;
    const size_t mask = m_nameTable.size() - 1;
    // Must probe exactly as the builder does, with the same hash, mask and step; the first free
    // slot proves the name absent.
    for (size_t i = nameHash(name) & mask; m_nameTable[i]; i = (i + 1) & mask) {
        const QString &candidate = m_names.at(m_nameTable[i]);
        if (candidate.size() != name.size())
            continue;
        const QChar *units = candidate.constData();
        qsizetype k = 0;
        while (k < name.size() && units[k].unicode() == uchar(name.at(k).toLatin1()))
            ++k;
        if (k == name.size())
            return m_nameTable[i];
    }
    return 0;
}

int XmlTree::nextNameTableSlot()
{
    // One counter serves lists and classes alike, so no two constructed ones get the same slot in
    // a tree. Only uniqueness matters, hence the relaxed order. Slots are not given back, so these
    // objects are best made once and kept.
    static std::atomic<int> tables { 0 };
    return tables.fetch_add(1, std::memory_order_relaxed);
}

XmlNameList::XmlNameList(std::initializer_list<QLatin1StringView> names)
    : m_names(names), m_slot(XmlTree::nextNameTableSlot())
{
}

// The answers are stored per tree, so `classify` must depend on the name alone.
XmlNameClasses::XmlNameClasses(quint32 (*classify)(QStringView name))
    : m_classify(classify), m_slot(XmlTree::nextNameTableSlot())
{
}

XmlTree::~XmlTree()
{
    for (std::atomic<const quint32 *> &table : m_nameTables)
        delete[] table.load(std::memory_order_acquire);
}

template<typename Fill>
const quint32 *XmlTree::nameTable(int slot, size_t size, Fill fill) const
{
    // Objects numbered past the limit get no table, so callers must be ready for null.
    if (slot >= NameTableSlots)
        return nullptr;
    std::atomic<const quint32 *> &table = m_nameTables[slot];
    if (const quint32 *found = table.load(std::memory_order_acquire))
        return found;
    auto *made = new quint32[qMax<size_t>(size, 1)];
    for (size_t i = 0; i < size; ++i)
        made[i] = fill(i);
    // Threads may fill the same table at once, which is harmless as they compute equal entries.
    // The first to exchange publishes its array; for the others the exchange puts that array into
    // `expected`, and they delete their own. The release order makes the entries visible before
    // the pointer.
    const quint32 *expected = nullptr;
    if (table.compare_exchange_strong(expected, made, std::memory_order_acq_rel))
        return made;
    delete[] made;
    return expected;
}

// Entry i is the id of the i-th name of the list in this tree, 0 if the document lacks it. Rule
// out 0 before comparing: an element in no namespace also has namespaceId() 0 and would seem to
// match.
const quint32 *XmlTree::findNameIds(const XmlNameList &list) const
{
    return nameTable(list.m_slot, list.m_names.size(),
                     [this, &list](size_t i) { return nameId(list.m_names[i]); });
}

const quint32 *XmlTree::nameClasses(const XmlNameClasses &classes) const
{
    // Indexed by name id, so the entry at localNameId() is the class of that name. The placeholder
    // at 0 is classified too, and `classify` must accept a null name.
    return nameTable(classes.m_slot, size_t(m_names.size()), [this, &classes](size_t i) {
        return classes.m_classify(m_names.at(qsizetype(i)));
    });
}

// Ids are dealt out in order of appearance in each document, so they can be compared within one
// tree only.
quint32 XmlElement::namespaceId() const
{
    return m_tree ? m_tree->m_nodes[m_node].a : 0;
}

quint32 XmlElement::localNameId() const
{
    return m_tree ? m_tree->m_nodes[m_node].b : 0;
}

// `*value` is set for Found alone. Shared means that an attribute with this local name has a
// namespace, as in <a href="x" p:href="y">, and the caller has to tell them apart by namespace.
XmlElement::Lookup XmlElement::plainAttribute(quint32 localName, QAnyStringView *value) const
{
    if (!m_tree || !localName)
        return Lookup::Absent;
    const XmlTree::Node &n = m_tree->m_nodes[m_node];
    const quint32 count = n.attributeCount;
    if (!count)
        return Lookup::Absent;
    const XmlTree::Attribute *found = nullptr;
    if (const XmlTree::Attribute *run = m_tree->m_attributes.run(n.attributes, count)) {
        for (const XmlTree::Attribute *a = run; a != run + count; ++a) {
            if (a->localName != localName)
                continue;
            if (a->namespaceUri)
                return Lookup::Shared;
            // The search goes on after a hit, since a later attribute of the same name with a
            // namespace still turns the answer into Shared.
            found = a;
        }
    } else {
        for (quint32 i = 0; i < count; ++i) {
            const XmlTree::Attribute &a = m_tree->m_attributes[n.attributes + i];
            if (a.localName != localName)
                continue;
            if (a.namespaceUri)
                return Lookup::Shared;
            found = &a;
        }
    }
    if (!found)
        return Lookup::Absent;
    *value = anyView(m_tree->characters(found->wide, found->chunk, found->offset, found->length));
    return Lookup::Found;
}

// The accessors by position check neither for a null element nor the range: `i` must be from 0 to
// below attributeCount(). It counts from the element's first attribute, so a larger one would land
// on those of another element.
QStringView XmlElement::attributeNamespaceUri(qsizetype i) const
{
    const XmlTree::Node &n = m_tree->m_nodes[m_node];
    return m_tree->name(m_tree->m_attributes[n.attributes + quint32(i)].namespaceUri);
}

QStringView XmlElement::attributeLocalName(qsizetype i) const
{
    const XmlTree::Node &n = m_tree->m_nodes[m_node];
    return m_tree->name(m_tree->m_attributes[n.attributes + quint32(i)].localName);
}

QStringView XmlElement::attributePrefix(qsizetype i) const
{
    const XmlTree::Node &n = m_tree->m_nodes[m_node];
    return m_tree->name(m_tree->m_attributes[n.attributes + quint32(i)].prefix);
}

QAnyStringView XmlElement::attributeValue(qsizetype i) const
{
    const XmlTree::Node &n = m_tree->m_nodes[m_node];
    const XmlTree::Attribute &a = m_tree->m_attributes[n.attributes + quint32(i)];
    return anyView(m_tree->characters(a.wide, a.chunk, a.offset, a.length));
}

} // namespace Orvelle
