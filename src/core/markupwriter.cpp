#include "core/markupwriter_p.h"

#include <Orvelle/core/constants.h>
#include "core/domtext_p.h"
#include "core/xmltree_p.h"

#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QDomNode>
#include <QVarLengthArray>

#include <algorithm>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Qt::StringLiterals;

namespace Orvelle {

namespace {

template <size_t N>
constexpr QStringView literal(const char16_t (&text)[N])
{
    return QStringView(text, qsizetype(N - 1));
}

// Writes into the caller's string through a pointer into its buffer: markup goes out in many
// short pieces, and QString::append checks sharing and room for each of them.
class Output
{
public:
    explicit Output(QString &out) : m_out(out), m_size(out.size()), m_end(m_size) { }
    Q_DISABLE_COPY_MOVE(Output)
    ~Output()
    {
        if (!m_data)
            return;
        m_out.resize(m_size);
        // A short text leaves most of the first room unused: give it back, so that the text
        // keeps no more slack than QString's own growth leaves.
        if (m_allocated && m_out.capacity() > 2 * m_size)
            m_out.squeeze();
    }

    void reserve(qsizetype n)
    {
        if (m_end - m_size < n)
            grow(n);
    }
    void append(char16_t c)
    {
        reserve(1);
        m_data[m_size++] = c;
    }
    void append(QStringView text)
    {
        if (text.isEmpty())
            return;
        reserve(text.size());
        std::copy_n(text.data(), text.size(), m_data + m_size);
        m_size += text.size();
    }
    void append(QLatin1StringView text)
    {
        if (text.isEmpty())
            return;
        reserve(text.size());
        QChar *to = m_data + m_size;
        for (const char c : text)
            *to++ = QLatin1Char(c);
        m_size += text.size();
    }
    template <size_t N>
    void append(const char16_t (&text)[N])
    {
        append(literal(text));
    }

private:
    void grow(qsizetype n)
    {
        // QString's growth policy picks the room, and all of it is used before the next. The
        // first step skips the smallest sizes, which nearly every text passes.
        const qsizetype capacity = m_out.capacity();
        m_out.resize(m_size + std::max(n, m_data ? 0 : firstRoom));
        m_out.resize(m_out.capacity());
        m_allocated = m_allocated || m_out.capacity() != capacity;
        m_data = m_out.data();
        m_end = m_out.size();
    }

    static constexpr qsizetype firstRoom = 512;
    QString &m_out;
    QChar *m_data = nullptr;
    qsizetype m_size; // written so far; the string's size is the room
    qsizetype m_end;
    bool m_allocated = false; // room the caller had reserved is left alone
};

// Equality with one check of the sizes first: most names and namespaces differ in length or
// are empty, and QString's operator== calls out even for two empty strings.
bool same(QStringView a, QStringView b)
{
    return a.size() == b.size() && (a.isEmpty() || a == b);
}

// The prefixes declared in the text written so far, innermost last. The default namespace
// starts as no namespace. `Name` is how the nodes hand out names: strings of their own from
// the DOM, views of the names the compact tree keeps.
template <typename Name>
class Scope
{
public:
    struct Binding
    {
        Name prefix;
        Name uri;
        bool xhtml; // the default namespace is XHTML
    };

    Scope() { m_bindings.append({ Name(), Name(), false }); }

    qsizetype size() const { return m_bindings.size(); }
    void truncate(qsizetype size)
    {
        while (m_bindings.size() > size)
            m_bindings.removeLast();
    }
    void bind(const Name &prefix, const Name &uri, bool xhtml = false)
    {
        m_bindings.append({ prefix, uri, xhtml });
    }

    // Index of the innermost binding of `prefix`, or -1.
    qsizetype find(QStringView prefix) const
    {
        for (qsizetype i = size() - 1; i >= 0; --i) {
            if (same(m_bindings[i].prefix, prefix))
                return i;
        }
        return -1;
    }

    bool binds(QStringView prefix, QStringView uri) const
    {
        const qsizetype i = find(prefix);
        return i >= 0 && same(m_bindings[i].uri, uri);
    }

    const Binding &defaultNamespace() const
    {
        qsizetype i = size() - 1;
        while (!m_bindings[i].prefix.isEmpty())
            --i;
        return m_bindings[i];
    }

    // A prefix made up here, as a name that lives as long as the scope.
    Name keep(QString made)
    {
        if constexpr (std::is_same_v<Name, QString>) {
            return made;
        } else {
            // The characters of a QString stay where they are when the list moves it.
            m_made.append(std::move(made));
            return m_made.last();
        }
    }

private:
    QVarLengthArray<Binding, 8> m_bindings;
    QList<QString> m_made;
};

// The characters below 64 that are escaped, as bits: in text, and in attribute values, where
// an XML reader would turn tabs and line feeds into blanks.
constexpr quint64 bit(char16_t c)
{
    return quint64(1) << c;
}
constexpr quint64 escapedInText = bit(u'&') | bit(u'<') | bit(u'>') | bit(u'\r');
constexpr quint64 escapedInAttributes = escapedInText | bit(u'"') | bit(u'\t') | bit(u'\n');

QStringView replacementOf(char16_t c)
{
    switch (c) {
    case u'&':
        return literal(u"&amp;");
    case u'<':
        return literal(u"&lt;");
    case u'>':
        return literal(u"&gt;");
    case u'\r':
        return literal(u"&#13;");
    case u'"':
        return literal(u"&quot;");
    case u'\t':
        return literal(u"&#9;");
    default:
        return literal(u"&#10;");
    }
}

// Index of the first character at or after `from` that is escaped, or `size`. `Char` is
// char16_t for UTF-16, char for the Latin-1 the compact tree keeps most text in.
template <typename Char>
qsizetype nextEscaped(const Char *chars, qsizetype size, qsizetype from, bool attribute)
{
#if defined(__SSE2__)
    // Sixteen bytes a test: text makes up most of the markup.
    constexpr qsizetype lanes = 16 / sizeof(Char);
    if (size - from >= lanes) {
        const auto splat = [](char16_t c) {
            if constexpr (sizeof(Char) == 1)
                return _mm_set1_epi8(char(c));
            else
                return _mm_set1_epi16(short(c));
        };
        const auto equal = [](__m128i a, __m128i b) {
            if constexpr (sizeof(Char) == 1)
                return _mm_cmpeq_epi8(a, b);
            else
                return _mm_cmpeq_epi16(a, b);
        };
        const __m128i amp = splat(u'&');
        const __m128i lt = splat(u'<');
        const __m128i gt = splat(u'>');
        const __m128i cr = splat(u'\r');
        const __m128i quot = splat(u'"');
        const __m128i tab = splat(u'\t');
        const __m128i lf = splat(u'\n');
        // A bit for each byte of an escaped character among the `lanes` at `at`.
        const auto escapedAt = [&](qsizetype at) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + at));
            __m128i hits = _mm_or_si128(_mm_or_si128(equal(block, amp), equal(block, lt)),
                                        _mm_or_si128(equal(block, gt), equal(block, cr)));
            if (attribute) {
                hits = _mm_or_si128(hits, equal(block, quot));
                hits = _mm_or_si128(hits, _mm_or_si128(equal(block, tab), equal(block, lf)));
            }
            return uint(_mm_movemask_epi8(hits));
        };
        qsizetype i = from;
        for (; i + lanes <= size; i += lanes) {
            if (const uint mask = escapedAt(i))
                return i + qCountTrailingZeroBits(mask) / sizeof(Char);
        }
        if (i == size)
            return size;
        // The last block overlaps characters already tested, and found plain.
        const uint mask = escapedAt(size - lanes);
        return mask ? size - lanes + qCountTrailingZeroBits(mask) / sizeof(Char) : size;
    }
#endif
    const quint64 escaped = attribute ? escapedInAttributes : escapedInText;
    for (qsizetype i = from; i < size; ++i) {
        const auto c = std::make_unsigned_t<Char>(chars[i]);
        if (c < 64 && (escaped & bit(c)))
            return i;
    }
    return size;
}

template <typename View>
void appendEscapedView(Output &out, View text, bool attribute)
{
    // Nearly all of it goes out as it is.
    out.reserve(text.size());
    qsizetype start = 0;
    for (;;) {
        qsizetype i;
        if constexpr (std::is_same_v<View, QStringView>)
            i = nextEscaped(text.utf16(), text.size(), start, attribute);
        else
            i = nextEscaped(text.data(), text.size(), start, attribute);
        out.append(text.sliced(start, i - start));
        if (i == text.size())
            return;
        out.append(replacementOf(QChar(text[i]).unicode()));
        start = i + 1;
    }
}

// Text as the DOM hands it out, or as the compact tree keeps it.
template <typename F>
void visitText(const QString &text, F &&f)
{
    f(QStringView(text));
}

template <typename F>
void visitText(QStringView text, F &&f)
{
    f(text);
}

template <typename F>
void visitText(QAnyStringView text, F &&f)
{
    text.visit([&f](auto view) {
        if constexpr (std::is_same_v<decltype(view), QUtf8StringView>)
            f(QStringView(view.toString())); // the tree keeps no UTF-8: not reached
        else
            f(view);
    });
}

template <typename Text>
void appendEscaped(Output &out, const Text &text, bool attribute)
{
    visitText(text, [&](auto view) { appendEscapedView(out, view, attribute); });
}

// `name` equals `lower`, an ASCII name in lower case, ignoring case as QString does.
bool equalsIgnoringCase(QStringView name, QLatin1String lower)
{
    if (name.size() != lower.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char16_t c = name[i].unicode();
        // Case folding takes a few letters beyond ASCII to ASCII ones (the Kelvin sign to 'k').
        if (c >= 0x80)
            return name.compare(lower, Qt::CaseInsensitive) == 0;
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        if (c != char16_t(lower.data()[i]))
            return false;
    }
    return true;
}

// Elements an HTML parser never expects an end tag for: "<br></br>" would read as two breaks.
bool isVoidElement(QStringView name)
{
    if (name.size() < 2 || name.size() > 6)
        return false;
    static constexpr QLatin1String names[] = {
        "area"_L1, "base"_L1, "br"_L1,     "col"_L1,   "embed"_L1, "hr"_L1,  "img"_L1,
        "input"_L1, "link"_L1, "meta"_L1, "source"_L1, "track"_L1, "wbr"_L1,
    };
    return std::any_of(std::begin(names), std::end(names), [name](QLatin1String voidName) {
        return equalsIgnoringCase(name, voidName);
    });
}

// An HTML parser drops one line feed right after these start tags.
bool dropsLeadingNewline(QStringView name)
{
    switch (name.size()) {
    case 3:
        return equalsIgnoringCase(name, "pre"_L1);
    case 7:
        return equalsIgnoringCase(name, "listing"_L1);
    case 8:
        return equalsIgnoringCase(name, "textarea"_L1);
    default:
        return false;
    }
}

void appendDeclaration(Output &out, QStringView prefix, QStringView uri)
{
    if (prefix.isEmpty()) {
        out.append(u" xmlns=\"");
    } else {
        out.append(u" xmlns:");
        out.append(prefix);
        out.append(u"=\"");
    }
    appendEscaped(out, uri, true);
    out.append(u'"');
}

// An element's name as written: the prefix empty where none is written.
template <typename Name>
struct TagName
{
    Name prefix;
    Name local;
};

template <typename Name>
void appendName(Output &out, const TagName<Name> &name)
{
    if (!name.prefix.isEmpty()) {
        out.append(name.prefix);
        out.append(u':');
    }
    out.append(name.local);
}

template <typename Name>
void appendEndTag(Output &out, const TagName<Name> &name)
{
    out.append(u"</");
    appendName(out, name);
    out.append(u'>');
}

struct Names
{
    QString xml = xmlNamespace();
    QString xhtml = xhtmlNamespace();
    bool declare = true;
};

// The attributes and declarations of a start tag, written in order of name and value: Qt
// keeps attributes in a hash whose order changes from run to run. The names share one
// buffer, so that short ones cost no allocation.
template <typename Value>
class AttributeList
{
public:
    void add(QStringView prefix, QStringView local, const Value &value)
    {
        const qsizetype start = m_names.size();
        if (!prefix.isEmpty()) {
            m_names.append(prefix.data(), prefix.size());
            m_names.append(QChar(u':'));
        }
        m_names.append(local.data(), local.size());
        m_entries.append({ start, m_names.size() - start, value });
    }

    void write(Output &out)
    {
        if (m_entries.size() > 1) {
            std::sort(m_entries.begin(), m_entries.end(), [this](const Entry &a, const Entry &b) {
                const int order = name(a).compare(name(b));
                return order < 0 || (order == 0 && a.value < b.value);
            });
        }
        for (const Entry &entry : std::as_const(m_entries)) {
            out.append(u' ');
            out.append(name(entry));
            out.append(u"=\"");
            appendEscaped(out, entry.value, true);
            out.append(u'"');
        }
    }

private:
    struct Entry
    {
        qsizetype nameStart;
        qsizetype nameSize;
        Value value;
    };
    QStringView name(const Entry &entry) const
    {
        return QStringView(m_names.constData() + entry.nameStart, entry.nameSize);
    }

    QVarLengthArray<QChar, 128> m_names;
    QVarLengthArray<Entry, 8> m_entries;
};

enum class NodeKind { Element, Text, Comment, EntityReference, Other };

// How the writer reaches the nodes of Qt's DOM.
struct DomNodes
{
    using Node = QDomNode;
    using Element = QDomNode;
    using Attributes = QDomNamedNodeMap;
    using Attribute = QDomNode;
    using Name = QString;
    using Value = QString;

    static QDomNode firstChild(const QDomNode &node) { return node.firstChild(); }
    static QDomNode nextSibling(const QDomNode &node) { return node.nextSibling(); }
    static NodeKind kind(const QDomNode &node)
    {
        switch (node.nodeType()) {
        case QDomNode::ElementNode:
            return NodeKind::Element;
        case QDomNode::TextNode:
        case QDomNode::CDATASectionNode:
            return NodeKind::Text;
        case QDomNode::CommentNode:
            return NodeKind::Comment;
        case QDomNode::EntityReferenceNode:
            return NodeKind::EntityReference;
        default:
            return NodeKind::Other;
        }
    }
    static const QDomNode &element(const QDomNode &node) { return node; }
    // Text, CDATA sections and comments.
    static QString characters(const QDomNode &node) { return node.nodeValue(); }

    // Elements and attributes alike.
    static QString localName(const QDomNode &node) { return node.localName(); }
    static QString qualifiedName(const QDomNode &node) { return node.nodeName(); }
    static QString namespaceUri(const QDomNode &node) { return node.namespaceURI(); }
    static QString prefix(const QDomNode &node) { return node.prefix(); }
    static QString value(const QDomNode &attribute) { return attribute.nodeValue(); }

    static bool hasXmlBase(const QDomNode &element, const Names &names)
    {
        return element.toElement().hasAttributeNS(names.xml, u"base"_s);
    }
    // Unlike attributes(), this takes no handle on the map.
    static bool hasAttributes(const QDomNode &element) { return element.hasAttributes(); }
    static QDomNamedNodeMap attributes(const QDomNode &element) { return element.attributes(); }
    static int count(const QDomNamedNodeMap &attributes) { return attributes.count(); }
    // Each item() walks the map from its start; there is no other way through it.
    static QDomNode attribute(const QDomNamedNodeMap &attributes, int i)
    {
        return attributes.item(i);
    }
};

// How the writer reaches the nodes of the compact tree. Names are views of the tree's own,
// and text is kept as the tree keeps it, Latin-1 or UTF-16, until it is written.
struct TreeNodes
{
    using Node = XmlElement::Node;
    using Element = XmlElement;
    using Attributes = XmlElement;
    struct Attribute
    {
        XmlElement element;
        qsizetype index;
    };
    using Name = QStringView;
    using Value = QAnyStringView;

    static Node firstChild(const XmlElement &element) { return element.firstChildNode(); }
    static Node firstChild(const Node &node) { return node.firstChild(); }
    static Node nextSibling(const Node &node) { return node.nextSibling(); }
    static NodeKind kind(const Node &node)
    {
        if (node.isElement())
            return NodeKind::Element;
        return node.isComment() ? NodeKind::Comment : NodeKind::Text;
    }
    static XmlElement element(const Node &node) { return node.toElement(); }
    static QAnyStringView characters(const Node &node) { return node.characters(); }

    static QStringView localName(const XmlElement &element) { return element.localName(); }
    static QStringView qualifiedName(const XmlElement &element) { return element.localName(); }
    static QStringView namespaceUri(const XmlElement &element) { return element.namespaceUri(); }
    static QStringView prefix(const XmlElement &element) { return element.prefix(); }

    static QStringView localName(const Attribute &a)
    {
        return a.element.attributeLocalName(a.index);
    }
    static QStringView qualifiedName(const Attribute &a) { return localName(a); }
    static QStringView namespaceUri(const Attribute &a)
    {
        return a.element.attributeNamespaceUri(a.index);
    }
    static QStringView prefix(const Attribute &a) { return a.element.attributePrefix(a.index); }
    static QAnyStringView value(const Attribute &a) { return a.element.attributeValue(a.index); }

    static bool hasXmlBase(const XmlElement &element, const Names &names)
    {
        for (qsizetype i = 0; i < element.attributeCount(); ++i) {
            if (same(element.attributeLocalName(i), u"base")
                && same(element.attributeNamespaceUri(i), names.xml))
                return true;
        }
        return false;
    }
    static bool hasAttributes(const XmlElement &element) { return element.attributeCount() > 0; }
    static const XmlElement &attributes(const XmlElement &element) { return element; }
    static int count(const XmlElement &attributes) { return int(attributes.attributeCount()); }
    static Attribute attribute(const XmlElement &attributes, int i) { return { attributes, i }; }
};

// Writes "<name", the declarations and the attributes; returns the name. `base`, when set, is
// written as the xml:base of an element without one.
template <typename Access>
TagName<typename Access::Name> appendStartTag(Output &out, const typename Access::Element &element,
                                              Scope<typename Access::Name> &scope,
                                              const Names &names, const QString *base)
{
    using Name = typename Access::Name;
    const qsizetype ownBindings = scope.size();
    TagName<Name> name { Name(), Access::localName(element) };
    if (name.local.isEmpty()) {
        // Built without namespace processing: the name as written, nothing to declare.
        name.local = Access::qualifiedName(element);
        out.append(u'<');
        out.append(name.local);
    } else {
        const Name uri = Access::namespaceUri(element);
        const auto &outer = scope.defaultNamespace();
        bool bound = true;
        if (!same(outer.uri, uri) || !(outer.xhtml || uri.isEmpty())) {
            // Not the default namespace around it, which would settle all with one comparison.
            const bool xhtml = !uri.isEmpty() && same(uri, names.xhtml);
            // XHTML goes out unprefixed: an HTML parser would take "xhtml:p" for an unknown
            // element.
            if (!uri.isEmpty() && !xhtml)
                name.prefix = Access::prefix(element);
            if (names.declare && !scope.binds(name.prefix, uri)) {
                scope.bind(name.prefix, uri, xhtml);
                bound = false;
            }
        }
        out.append(u'<');
        appendName(out, name);
        if (!bound)
            appendDeclaration(out, name.prefix, uri);
    }

    const bool addBase = base && !Access::hasXmlBase(element, names);
    if (!addBase && !Access::hasAttributes(element))
        return name;
    const auto &attributes = Access::attributes(element);
    const int count = Access::count(attributes);
    AttributeList<typename Access::Value> written;
    if (addBase)
        written.add(u"xml", u"base", typename Access::Value(*base));
    for (int i = 0; i < count; ++i) {
        const typename Access::Attribute attribute = Access::attribute(attributes, i);
        const Name attributeLocal = Access::localName(attribute);
        if (attributeLocal.isEmpty()) {
            written.add({}, Access::qualifiedName(attribute), Access::value(attribute));
            continue;
        }
        const Name attributeUri = Access::namespaceUri(attribute);
        if (attributeUri.isEmpty()) {
            written.add({}, attributeLocal, Access::value(attribute));
        } else if (same(attributeUri, names.xml)) {
            // Bound by definition; declaring it is an error for some readers.
            written.add(u"xml", attributeLocal, Access::value(attribute));
        } else if (!names.declare) {
            written.add(Access::prefix(attribute), attributeLocal, Access::value(attribute));
        } else {
            Name prefix = Access::prefix(attribute);
            const qsizetype bound = scope.find(prefix);
            const bool taken = bound >= ownBindings && !scope.binds(prefix, attributeUri);
            if (prefix.isEmpty() || prefix == "xml"_L1 || prefix == "xmlns"_L1 || taken) {
                for (int n = 1;; ++n) {
                    QString made = u"ns"_s + QString::number(n);
                    if (scope.find(made) < 0) {
                        prefix = scope.keep(std::move(made));
                        break;
                    }
                }
            }
            if (!scope.binds(prefix, attributeUri)) {
                scope.bind(prefix, attributeUri);
                written.add(u"xmlns", prefix, typename Access::Value(attributeUri));
            }
            written.add(prefix, attributeLocal, Access::value(attribute));
        }
    }
    written.write(out);
    return name;
}

template <typename Access>
struct Frame
{
    typename Access::Node node;
    qsizetype bindings; // scope size before the element
    TagName<typename Access::Name> name;
    bool closes; // false for void elements and entity references
};

// The first child that is written: processing instructions are not.
template <typename Access>
typename Access::Node firstWrittenChild(const typename Access::Node &node)
{
    typename Access::Node child = Access::firstChild(node);
    while (!child.isNull() && Access::kind(child) == NodeKind::Other)
        child = Access::nextSibling(child);
    return child;
}

template <typename Access, typename Parent>
void writeChildMarkup(QString &text, const Parent &parent, NamespaceDeclarations declarations,
                      const QString &topLevelBase)
{
    using Node = typename Access::Node;
    Output out(text);
    Names names;
    names.declare = declarations == NamespaceDeclarations::Written;
    const QString *base = topLevelBase.isEmpty() ? nullptr : &topLevelBase;
    Scope<typename Access::Name> scope;
    // A loop with its own stack: content may nest as deep as the document allows.
    QVarLengthArray<Frame<Access>, 16> open;
    Node node = Access::firstChild(parent);
    for (;;) {
        if (node.isNull()) {
            if (open.isEmpty())
                return;
            Frame<Access> &frame = open.last();
            if (frame.closes)
                appendEndTag(out, frame.name);
            scope.truncate(frame.bindings);
            node = Access::nextSibling(frame.node);
            open.removeLast();
            continue;
        }
        switch (Access::kind(node)) {
        case NodeKind::Element: {
            const qsizetype bindings = scope.size();
            auto name = appendStartTag<Access>(out, Access::element(node), scope, names,
                                               open.isEmpty() ? base : nullptr);
            const bool isVoid = name.prefix.isEmpty() && isVoidElement(name.local);
            if (isVoid)
                out.append(u"/>");
            else
                out.append(u'>');
            const Node child = Access::firstChild(node);
            if (!isVoid && name.prefix.isEmpty() && dropsLeadingNewline(name.local)) {
                const Node written = firstWrittenChild<Access>(node);
                if (!written.isNull() && Access::kind(written) == NodeKind::Text) {
                    visitText(Access::characters(written), [&out](auto view) {
                        if (view.startsWith(u'\n'))
                            out.append(u'\n');
                    });
                }
            }
            if (!child.isNull()) {
                // Children of a void element follow it, as an HTML parser would place them.
                open.append(Frame<Access> { node, bindings, std::move(name), !isVoid });
                node = child;
                continue;
            }
            if (!isVoid)
                appendEndTag(out, name);
            scope.truncate(bindings);
            break;
        }
        case NodeKind::Text:
            // An HTML parser reads CDATA sections as bogus comments: write their text instead.
            appendEscaped(out, Access::characters(node), false);
            break;
        case NodeKind::Comment:
            visitText(Access::characters(node), [&out](auto comment) {
                out.append(u"<!--");
                // "<!-->" and "<!--->" end a comment right away in HTML.
                if (comment.startsWith(u'>') || comment.startsWith("->"_L1))
                    out.append(u' ');
                out.append(comment);
                out.append(u"-->");
            });
            break;
        case NodeKind::EntityReference:
            if constexpr (std::is_same_v<Access, DomNodes>) {
                if (node.hasChildNodes()) {
                    open.append(Frame<Access> { node, scope.size(), {}, false });
                    node = node.firstChild();
                    continue;
                }
                out.append(u'&');
                out.append(node.nodeName());
                out.append(u';');
            }
            break;
        case NodeKind::Other:
            // Processing instructions and the like: nothing a reader of the content sees, and
            // an HTML parser would show part of them as text.
            break;
        }
        node = Access::nextSibling(node);
    }
}

} // namespace

void appendChildMarkup(QString &text, const QDomNode &parent, NamespaceDeclarations declarations,
                       const QString &topLevelBase)
{
    writeChildMarkup<DomNodes>(text, parent, declarations, topLevelBase);
}

void appendChildMarkup(QString &text, const XmlElement &parent,
                       NamespaceDeclarations declarations, const QString &topLevelBase)
{
    writeChildMarkup<TreeNodes>(text, parent, declarations, topLevelBase);
}

bool hasChildElement(const QDomElement &element)
{
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement())
            return true;
    }
    return false;
}

bool hasChildElement(const XmlElement &element)
{
    return !element.firstChildElement().isNull();
}

QString textOrInlineMarkup(const QDomElement &element)
{
    if (!hasChildElement(element))
        return trimmedElementText(element);
    QString markup;
    appendChildMarkup(markup, element, NamespaceDeclarations::Omitted);
    return markup.trimmed();
}

QString textOrInlineMarkup(const XmlElement &element)
{
    if (!hasChildElement(element))
        return element.isNull() ? QString() : element.text().trimmed();
    QString markup;
    appendChildMarkup(markup, element, NamespaceDeclarations::Omitted);
    return markup.trimmed();
}

} // namespace Orvelle
