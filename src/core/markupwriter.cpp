#include "core/markupwriter_p.h"

#include <Orvelle/core/constants.h>
#include "core/domtext_p.h"

#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QDomNode>
#include <QVarLengthArray>

#include <algorithm>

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
bool same(const QString &a, const QString &b)
{
    return a.size() == b.size() && (a.isEmpty() || QStringView(a) == QStringView(b));
}

// The prefixes declared in the text written so far, innermost last. The default namespace
// starts as no namespace.
class Scope
{
public:
    struct Binding
    {
        QString prefix;
        QString uri;
        bool xhtml; // the default namespace is XHTML
    };

    Scope() { m_bindings.append({ QString(), QString(), false }); }

    qsizetype size() const { return m_bindings.size(); }
    void truncate(qsizetype size)
    {
        while (m_bindings.size() > size)
            m_bindings.removeLast();
    }
    void bind(const QString &prefix, const QString &uri, bool xhtml = false)
    {
        m_bindings.append({ prefix, uri, xhtml });
    }

    // Index of the innermost binding of `prefix`, or -1.
    qsizetype find(const QString &prefix) const
    {
        for (qsizetype i = size() - 1; i >= 0; --i) {
            if (same(m_bindings[i].prefix, prefix))
                return i;
        }
        return -1;
    }

    bool binds(const QString &prefix, const QString &uri) const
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

private:
    QVarLengthArray<Binding, 8> m_bindings;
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

// Index of the first character at or after `from` that is escaped, or the size of `text`.
qsizetype nextEscaped(QStringView text, qsizetype from, bool attribute)
{
    const char16_t *chars = text.utf16();
    const qsizetype size = text.size();
#if defined(__SSE2__)
    // Eight characters a test: text makes up most of the markup.
    if (size - from >= 8) {
        const __m128i amp = _mm_set1_epi16(u'&');
        const __m128i lt = _mm_set1_epi16(u'<');
        const __m128i gt = _mm_set1_epi16(u'>');
        const __m128i cr = _mm_set1_epi16(u'\r');
        const __m128i quot = _mm_set1_epi16(u'"');
        const __m128i tab = _mm_set1_epi16(u'\t');
        const __m128i lf = _mm_set1_epi16(u'\n');
        // Two bits for each escaped character among the eight at `at`.
        const auto escapedAt = [&](qsizetype at) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + at));
            __m128i hits = _mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi16(block, amp), _mm_cmpeq_epi16(block, lt)),
                    _mm_or_si128(_mm_cmpeq_epi16(block, gt), _mm_cmpeq_epi16(block, cr)));
            if (attribute) {
                hits = _mm_or_si128(hits, _mm_cmpeq_epi16(block, quot));
                hits = _mm_or_si128(hits, _mm_or_si128(_mm_cmpeq_epi16(block, tab),
                                                       _mm_cmpeq_epi16(block, lf)));
            }
            return uint(_mm_movemask_epi8(hits));
        };
        qsizetype i = from;
        for (; i + 8 <= size; i += 8) {
            if (const uint mask = escapedAt(i))
                return i + qCountTrailingZeroBits(mask) / 2;
        }
        if (i == size)
            return size;
        // The last eight overlap characters already tested, and found plain.
        const uint mask = escapedAt(size - 8);
        return mask ? size - 8 + qCountTrailingZeroBits(mask) / 2 : size;
    }
#endif
    const quint64 escaped = attribute ? escapedInAttributes : escapedInText;
    for (qsizetype i = from; i < size; ++i) {
        if (chars[i] < 64 && (escaped & bit(chars[i])))
            return i;
    }
    return size;
}

void appendEscaped(Output &out, QStringView text, bool attribute)
{
    // Nearly all of it goes out as it is.
    out.reserve(text.size());
    qsizetype start = 0;
    for (;;) {
        const qsizetype i = nextEscaped(text, start, attribute);
        out.append(text.sliced(start, i - start));
        if (i == text.size())
            return;
        out.append(replacementOf(text[i].unicode()));
        start = i + 1;
    }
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

void appendDeclaration(Output &out, const QString &prefix, const QString &uri)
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

void appendEndTag(Output &out, QStringView name)
{
    out.append(u"</");
    out.append(name);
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
class AttributeList
{
public:
    void add(QStringView prefix, QStringView local, const QString &value)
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
        QString value;
    };
    QStringView name(const Entry &entry) const
    {
        return QStringView(m_names.constData() + entry.nameStart, entry.nameSize);
    }

    QVarLengthArray<QChar, 128> m_names;
    QVarLengthArray<Entry, 8> m_entries;
};

// Writes "<name", the declarations and the attributes; returns the name. `base`, when set, is
// written as the xml:base of an element without one.
QString appendStartTag(Output &out, const QDomNode &element, Scope &scope, const Names &names,
                       const QString *base)
{
    const qsizetype ownBindings = scope.size();
    QString name = element.localName();
    if (name.isEmpty()) {
        // Built without namespace processing: the name as written, nothing to declare.
        name = element.nodeName();
        out.append(u'<');
        out.append(name);
    } else {
        const QString uri = element.namespaceURI();
        const Scope::Binding &outer = scope.defaultNamespace();
        QString prefix;
        bool bound = true;
        if (!same(outer.uri, uri) || !(outer.xhtml || uri.isEmpty())) {
            // Not the default namespace around it, which would settle all with one comparison.
            const bool xhtml = !uri.isEmpty() && same(uri, names.xhtml);
            // XHTML goes out unprefixed: an HTML parser would take "xhtml:p" for an unknown
            // element.
            if (!uri.isEmpty() && !xhtml) {
                prefix = element.prefix();
                if (!prefix.isEmpty())
                    name = prefix + u':' + name;
            }
            if (names.declare && !scope.binds(prefix, uri)) {
                scope.bind(prefix, uri, xhtml);
                bound = false;
            }
        }
        out.append(u'<');
        out.append(name);
        if (!bound)
            appendDeclaration(out, prefix, uri);
    }

    const bool addBase = base && !element.toElement().hasAttributeNS(names.xml, u"base"_s);
    // Unlike attributes(), this takes no handle on the map.
    if (!addBase && !element.hasAttributes())
        return name;
    const QDomNamedNodeMap attributes = element.attributes();
    const int count = attributes.count();
    AttributeList written;
    if (addBase)
        written.add(u"xml", u"base", *base);
    for (int i = 0; i < count; ++i) {
        // Each item() walks the map from its start; there is no other way through it.
        const QDomNode attribute = attributes.item(i);
        const QString attributeLocal = attribute.localName();
        if (attributeLocal.isEmpty()) {
            written.add({}, attribute.nodeName(), attribute.nodeValue());
            continue;
        }
        const QString attributeUri = attribute.namespaceURI();
        if (attributeUri.isEmpty()) {
            written.add({}, attributeLocal, attribute.nodeValue());
        } else if (same(attributeUri, names.xml)) {
            // Bound by definition; declaring it is an error for some readers.
            written.add(u"xml", attributeLocal, attribute.nodeValue());
        } else if (!names.declare) {
            written.add(attribute.prefix(), attributeLocal, attribute.nodeValue());
        } else {
            QString prefix = attribute.prefix();
            const qsizetype bound = scope.find(prefix);
            const bool taken = bound >= ownBindings && !scope.binds(prefix, attributeUri);
            if (prefix.isEmpty() || prefix == "xml"_L1 || prefix == "xmlns"_L1 || taken) {
                for (int n = 1;; ++n) {
                    prefix = u"ns"_s + QString::number(n);
                    if (scope.find(prefix) < 0)
                        break;
                }
            }
            if (!scope.binds(prefix, attributeUri)) {
                scope.bind(prefix, attributeUri);
                written.add(u"xmlns", prefix, attributeUri);
            }
            written.add(prefix, attributeLocal, attribute.nodeValue());
        }
    }
    written.write(out);
    return name;
}

struct Frame
{
    QDomNode node;
    qsizetype bindings; // scope size before the element
    QString endTag;     // empty for void elements and entity references
};

} // namespace

void appendChildMarkup(QString &text, const QDomNode &parent, NamespaceDeclarations declarations,
                       const QString &topLevelBase)
{
    Output out(text);
    Names names;
    names.declare = declarations == NamespaceDeclarations::Written;
    const QString *base = topLevelBase.isEmpty() ? nullptr : &topLevelBase;
    Scope scope;
    // A loop with its own stack: content may nest as deep as the document allows.
    QVarLengthArray<Frame, 16> open;
    QDomNode node = parent.firstChild();
    for (;;) {
        if (node.isNull()) {
            if (open.isEmpty())
                return;
            Frame &frame = open.last();
            if (!frame.endTag.isEmpty())
                appendEndTag(out, frame.endTag);
            scope.truncate(frame.bindings);
            node = frame.node.nextSibling();
            open.removeLast();
            continue;
        }
        switch (node.nodeType()) {
        case QDomNode::ElementNode: {
            const qsizetype bindings = scope.size();
            QString name = appendStartTag(out, node, scope, names, open.isEmpty() ? base : nullptr);
            const bool isVoid = isVoidElement(name);
            if (isVoid)
                out.append(u"/>");
            else
                out.append(u'>');
            const QDomNode child = node.firstChild();
            if (!isVoid && dropsLeadingNewline(name) && (child.isText() || child.isCDATASection())
                && child.nodeValue().startsWith(u'\n'))
                out.append(u'\n');
            if (!child.isNull()) {
                // Children of a void element follow it, as an HTML parser would place them.
                open.append(Frame { node, bindings, isVoid ? QString() : std::move(name) });
                node = child;
                continue;
            }
            if (!isVoid)
                appendEndTag(out, name);
            scope.truncate(bindings);
            break;
        }
        case QDomNode::TextNode:
        case QDomNode::CDATASectionNode:
            // An HTML parser reads CDATA sections as bogus comments: write their text instead.
            appendEscaped(out, node.nodeValue(), false);
            break;
        case QDomNode::CommentNode: {
            const QString comment = node.nodeValue();
            out.append(u"<!--");
            // "<!-->" and "<!--->" end a comment right away in HTML.
            if (comment.startsWith(u'>') || comment.startsWith("->"_L1))
                out.append(u' ');
            out.append(comment);
            out.append(u"-->");
            break;
        }
        case QDomNode::EntityReferenceNode:
            if (node.hasChildNodes()) {
                open.append(Frame { node, scope.size(), QString() });
                node = node.firstChild();
                continue;
            }
            out.append(u'&');
            out.append(node.nodeName());
            out.append(u';');
            break;
        default:
            // Processing instructions and the like: nothing a reader of the content sees, and
            // an HTML parser would show part of them as text.
            break;
        }
        node = node.nextSibling();
    }
}

bool hasChildElement(const QDomElement &element)
{
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement())
            return true;
    }
    return false;
}

QString textOrInlineMarkup(const QDomElement &element)
{
    if (!hasChildElement(element))
        return trimmedElementText(element);
    QString markup;
    appendChildMarkup(markup, element, NamespaceDeclarations::Omitted);
    return markup.trimmed();
}

} // namespace Orvelle
