#include "core/markupwriter_p.h"

#include <Orvelle/core/constants.h>

#include <QDomAttr>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QDomNode>
#include <QVarLengthArray>

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace Orvelle {

namespace {

// The prefixes declared in the text written so far, innermost last. The default namespace
// starts as no namespace.
class Scope
{
public:
    Scope() { m_bindings.push_back({ QString(), QString() }); }

    qsizetype size() const { return qsizetype(m_bindings.size()); }
    void truncate(qsizetype size) { m_bindings.resize(size_t(size)); }
    void bind(const QString &prefix, const QString &uri) { m_bindings.push_back({ prefix, uri }); }

    // Index of the innermost binding of `prefix`, or -1.
    qsizetype find(const QString &prefix) const
    {
        for (qsizetype i = size() - 1; i >= 0; --i) {
            if (m_bindings[size_t(i)].first == prefix)
                return i;
        }
        return -1;
    }

    bool binds(const QString &prefix, const QString &uri) const
    {
        const qsizetype i = find(prefix);
        return i >= 0 && m_bindings[size_t(i)].second == uri;
    }

private:
    std::vector<std::pair<QString, QString>> m_bindings;
};

void appendEscaped(QString &out, QStringView text, bool attribute)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Everything past '>' is written as it is: one test for nearly every character.
        const char16_t c = text[i].unicode();
        if (c > u'>')
            continue;
        QLatin1String replacement;
        switch (c) {
        case u'&':
            replacement = "&amp;"_L1;
            break;
        case u'<':
            replacement = "&lt;"_L1;
            break;
        case u'>':
            replacement = "&gt;"_L1;
            break;
        case u'\r':
            replacement = "&#13;"_L1;
            break;
        // In attribute values an XML reader would turn these into blanks.
        case u'"':
            if (!attribute)
                continue;
            replacement = "&quot;"_L1;
            break;
        case u'\t':
            if (!attribute)
                continue;
            replacement = "&#9;"_L1;
            break;
        case u'\n':
            if (!attribute)
                continue;
            replacement = "&#10;"_L1;
            break;
        default:
            continue;
        }
        out.append(text.sliced(start, i - start));
        out.append(replacement);
        start = i + 1;
    }
    out.append(text.sliced(start));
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
    // Lengths first: a case-insensitive comparison costs far more than telling them apart.
    return std::any_of(std::begin(names), std::end(names), [name](QLatin1String voidName) {
        return name.size() == voidName.size() && name.compare(voidName, Qt::CaseInsensitive) == 0;
    });
}

// An HTML parser drops one line feed right after these start tags.
bool dropsLeadingNewline(QStringView name)
{
    switch (name.size()) {
    case 3:
        return name.compare("pre"_L1, Qt::CaseInsensitive) == 0;
    case 7:
        return name.compare("listing"_L1, Qt::CaseInsensitive) == 0;
    case 8:
        return name.compare("textarea"_L1, Qt::CaseInsensitive) == 0;
    default:
        return false;
    }
}

void appendDeclaration(QString &out, const QString &prefix, const QString &uri)
{
    out += prefix.isEmpty() ? " xmlns=\""_L1 : " xmlns:"_L1;
    if (!prefix.isEmpty()) {
        out += prefix;
        out += "=\""_L1;
    }
    appendEscaped(out, uri, true);
    out += u'"';
}

struct Names
{
    QString xml = xmlNamespace();
    QString xhtml = xhtmlNamespace();
    bool declare = true;
};

// Writes "<name", the declarations and the attributes; returns the name.
QString appendStartTag(QString &out, const QDomElement &element, Scope &scope,
                       qsizetype ownBindings, const Names &names, const QString &base)
{
    const QString local = element.localName();
    QString name;
    if (local.isEmpty()) {
        // Built without namespace processing: the name as written, nothing to declare.
        name = element.tagName();
        out += u'<';
        out += name;
    } else {
        const QString uri = element.namespaceURI();
        // XHTML goes out unprefixed: an HTML parser would take "xhtml:p" for an unknown element.
        const QString prefix = (uri.isEmpty() || uri == names.xhtml) ? QString() : element.prefix();
        name = prefix.isEmpty() ? local : prefix + u':' + local;
        out += u'<';
        out += name;
        if (names.declare && !scope.binds(prefix, uri)) {
            scope.bind(prefix, uri);
            appendDeclaration(out, prefix, uri);
        }
    }

    const QDomNamedNodeMap attributes = element.attributes();
    const int count = attributes.count();
    const bool addBase = !base.isEmpty() && !element.hasAttributeNS(names.xml, u"base"_s);
    if (count == 0 && !addBase)
        return name;
    // Qt keeps attributes in a hash whose order changes from run to run: sort them.
    QVarLengthArray<std::pair<QString, QString>, 8> written;
    if (addBase)
        written.append({ u"xml:base"_s, base });
    for (int i = 0; i < count; ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        const QString attributeLocal = attribute.localName();
        const QString attributeUri = attribute.namespaceURI();
        QString attributeName;
        if (attributeLocal.isEmpty()) {
            attributeName = attribute.name();
        } else if (attributeUri.isEmpty()) {
            attributeName = attributeLocal;
        } else if (attributeUri == names.xml) {
            // Bound by definition; declaring it is an error for some readers.
            attributeName = "xml:"_L1 + attributeLocal;
        } else if (!names.declare) {
            const QString prefix = attribute.prefix();
            attributeName = prefix.isEmpty() ? attributeLocal : prefix + u':' + attributeLocal;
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
                written.append({ "xmlns:"_L1 + prefix, attributeUri });
            }
            attributeName = prefix + u':' + attributeLocal;
        }
        written.append({ attributeName, attribute.value() });
    }
    std::sort(written.begin(), written.end());
    for (const auto &[attributeName, value] : std::as_const(written)) {
        out += u' ';
        out += attributeName;
        out += "=\""_L1;
        appendEscaped(out, value, true);
        out += u'"';
    }
    return name;
}

struct Frame
{
    QDomNode node;
    qsizetype bindings; // scope size before the element
    QString endTag;     // empty for void elements and entity references
};

} // namespace

void appendChildMarkup(QString &out, const QDomNode &parent, NamespaceDeclarations declarations,
                       const QString &topLevelBase)
{
    Names names;
    names.declare = declarations == NamespaceDeclarations::Written;
    Scope scope;
    // A loop with its own stack: content may nest as deep as the document allows.
    std::vector<Frame> open;
    QDomNode node = parent.firstChild();
    for (;;) {
        if (node.isNull()) {
            if (open.empty())
                return;
            Frame &frame = open.back();
            if (!frame.endTag.isEmpty()) {
                out += "</"_L1;
                out += frame.endTag;
                out += u'>';
            }
            scope.truncate(frame.bindings);
            node = frame.node.nextSibling();
            open.pop_back();
            continue;
        }
        switch (node.nodeType()) {
        case QDomNode::ElementNode: {
            const qsizetype bindings = scope.size();
            const QString name = appendStartTag(out, node.toElement(), scope, bindings, names,
                                                open.empty() ? topLevelBase : QString());
            const bool isVoid = isVoidElement(name);
            out += isVoid ? "/>"_L1 : ">"_L1;
            const QDomNode child = node.firstChild();
            if (!isVoid && (child.isText() || child.isCDATASection()) && dropsLeadingNewline(name)
                && child.nodeValue().startsWith(u'\n'))
                out += u'\n';
            if (!child.isNull()) {
                // Children of a void element follow it, as an HTML parser would place them.
                open.push_back({ node, bindings, isVoid ? QString() : name });
                node = child;
                continue;
            }
            if (!isVoid) {
                out += "</"_L1;
                out += name;
                out += u'>';
            }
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
            out += "<!--"_L1;
            // "<!-->" and "<!--->" end a comment right away in HTML.
            if (comment.startsWith(u'>') || comment.startsWith("->"_L1))
                out += u' ';
            out += comment;
            out += "-->"_L1;
            break;
        }
        case QDomNode::EntityReferenceNode:
            if (node.hasChildNodes()) {
                open.push_back({ node, scope.size(), QString() });
                node = node.firstChild();
                continue;
            }
            out += u'&';
            out += node.nodeName();
            out += u';';
            break;
        default:
            // Processing instructions and the like: nothing a reader of the content sees, and
            // an HTML parser would show part of them as text.
            break;
        }
        node = node.nextSibling();
    }
}

} // namespace Orvelle
