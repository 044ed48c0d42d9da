#include "html/htmltree_p.h"

#include <QByteArray>

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace Orvelle::Html {

namespace {

// A stretch left out of the bytes given to the parser, at offset `at` of what the parser sees;
// `shift` is the length of it and of all cuts before it.
struct Cut
{
    qsizetype at;
    qsizetype shift;
};

bool isAsciiAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool isTagSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool nameIn(const QByteArray &name, std::initializer_list<const char *> names)
{
    for (const char *n : names) {
        if (name == n)
            return true;
    }
    return false;
}

// Elements that never hold others, that close their own kind, or that only come inside a table
// do not deepen the tree by themselves.
bool nests(const QByteArray &name)
{
    return !nameIn(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link",
                          "meta", "param", "source", "track", "wbr", "keygen", "image",
                          "p", "li", "dd", "dt", "option", "optgroup", "tr", "td", "th",
                          "rp", "rt", "rb", "rtc", "tbody", "thead", "tfoot", "colgroup",
                          "caption"});
}

bool isRawText(const QByteArray &name)
{
    return nameIn(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed",
                         "noframes", "noscript"});
}

// A cheap tokenizer that keeps the nesting the parser will build below maximumNestingDepth:
// start tags beyond it, and their end tags, are cut out. It only has to be right on well-formed
// markup; on anything else it cuts a little more or less, and the parser still sees HTML.
QByteArray boundNesting(const QByteArray &in, std::vector<Cut> &cuts)
{
    if (in.count('<') <= maximumNestingDepth)
        return in;
    QByteArray out;
    out.reserve(in.size());
    const char *p = in.constData();
    const qsizetype n = in.size();
    qsizetype i = 0;
    qsizetype copied = 0; // in[copied, i) is still to be appended
    int depth = 0;
    int cut = 0; // start tags cut out whose end tags are still to come
    int foreign = 0; // open svg and math elements, where "/>" closes
    auto skipTo = [&](const char *needle, qsizetype from) {
        const qsizetype len = qsizetype(std::strlen(needle));
        for (qsizetype k = from; k + len <= n; ++k) {
            if (p[k] == needle[0] && std::memcmp(p + k, needle, size_t(len)) == 0)
                return k + len;
        }
        return n;
    };
    while (i < n) {
        if (p[i] != '<') {
            ++i;
            continue;
        }
        const qsizetype start = i;
        if (i + 3 < n && p[i + 1] == '!' && p[i + 2] == '-' && p[i + 3] == '-') {
            i = skipTo("-->", i + 4);
            continue;
        }
        if (i + 1 < n && (p[i + 1] == '!' || p[i + 1] == '?')) {
            i = skipTo(">", i + 2);
            continue;
        }
        const bool end = i + 1 < n && p[i + 1] == '/';
        qsizetype k = i + (end ? 2 : 1);
        if (k >= n || !isAsciiAlpha(p[k])) {
            ++i;
            continue;
        }
        QByteArray name;
        while (k < n && !isTagSpace(p[k]) && p[k] != '/' && p[k] != '>')
            name += asciiLower(p[k++]);
        // Attributes: a '>' inside a quoted value does not end the tag.
        char quote = 0;
        bool selfClosing = false;
        while (k < n) {
            const char c = p[k];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                if (k > 0 && (p[k - 1] == '=' || isTagSpace(p[k - 1])))
                    quote = c;
            } else if (c == '>') {
                selfClosing = p[k - 1] == '/';
                break;
            }
            ++k;
        }
        i = k < n ? k + 1 : n;
        if (end) {
            if (!nests(name))
                continue;
            if (cut > 0) {
                out.append(p + copied, start - copied);
                cuts.push_back({out.size(), (cuts.empty() ? 0 : cuts.back().shift) + i - start});
                copied = i;
                --cut;
            } else if (depth > 0) {
                --depth;
                if (foreign > 0 && (name == "svg" || name == "math"))
                    --foreign;
            }
            continue;
        }
        if (name == "plaintext")
            break;
        if (isRawText(name)) {
            // Their text is no markup: go past the matching end tag.
            qsizetype m = i;
            while (m < n) {
                m = skipTo("</", m);
                qsizetype q = m;
                bool same = true;
                for (qsizetype c = 0; c < name.size() && same; ++c, ++q)
                    same = q < n && asciiLower(p[q]) == name.at(c);
                if (same && m < n) {
                    m = skipTo(">", q);
                    break;
                }
            }
            i = m;
            continue;
        }
        if (!nests(name) || (selfClosing && foreign > 0))
            continue;
        if (depth >= maximumNestingDepth) {
            out.append(p + copied, start - copied);
            cuts.push_back({out.size(), (cuts.empty() ? 0 : cuts.back().shift) + i - start});
            copied = i;
            ++cut;
            continue;
        }
        ++depth;
        if (name == "svg" || name == "math")
            ++foreign;
    }
    out.append(p + copied, n - copied);
    return out;
}

QString nameOf(const GumboElement &element)
{
    // Built once; the parser's names are constant strings.
    static const std::array<QString, GUMBO_TAG_LAST> knownNames = [] {
        std::array<QString, GUMBO_TAG_LAST> names;
        for (int t = 0; t < GUMBO_TAG_LAST; ++t)
            names[size_t(t)] = QString::fromLatin1(gumbo_normalized_tagname(GumboTag(t)));
        return names;
    }();
    GumboStringPiece original = element.original_tag;
    if (original.length > 0)
        gumbo_tag_from_original_text(&original);
    if (element.tag_namespace == GUMBO_NAMESPACE_SVG && original.length > 0) {
        if (const char *adjusted = gumbo_normalize_svg_tagname(&original))
            return QString::fromLatin1(adjusted);
    }
    if (element.tag != GUMBO_TAG_UNKNOWN && element.tag < GUMBO_TAG_LAST)
        return knownNames[size_t(element.tag)];
    return QString::fromUtf8(original.data, qsizetype(original.length)).toLower();
}

TreeElement treeElement(const GumboElement &element, const char *buffer,
                        const std::vector<Cut> &cuts)
{
    TreeElement result;
    result.name = nameOf(element);
    result.ns = element.tag_namespace == GUMBO_NAMESPACE_SVG      ? NodeNamespace::Svg
                : element.tag_namespace == GUMBO_NAMESPACE_MATHML ? NodeNamespace::MathMl
                                                                  : NodeNamespace::Html;
    result.attributes.reserve(qsizetype(element.attributes.length));
    for (unsigned i = 0; i < element.attributes.length; ++i) {
        const auto *attribute = static_cast<const GumboAttribute *>(element.attributes.data[i]);
        TreeAttribute out{QString::fromUtf8(attribute->name), QString::fromUtf8(attribute->value),
                          attribute->attr_namespace != GUMBO_ATTR_NAMESPACE_NONE};
        const GumboStringPiece &written = attribute->original_value;
        if (written.length > 0 && written.data >= buffer) {
            const qsizetype at = written.data - buffer;
            const auto after = std::upper_bound(cuts.begin(), cuts.end(), at,
                [](qsizetype offset, const Cut &cut) { return offset < cut.at; });
            out.sourceStart = at + (after == cuts.begin() ? 0 : (after - 1)->shift);
            out.sourceEnd = out.sourceStart + qsizetype(written.length);
        }
        result.attributes.append(std::move(out));
    }
    return result;
}

struct Frame
{
    const GumboNode *node;
    unsigned next;
    TreeElement element;
};

} // namespace

void walkFragment(const QByteArray &utf8, TreeVisitor &visitor)
{
    std::vector<Cut> cuts;
    const QByteArray bytes = boundNesting(utf8, cuts);
    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = GUMBO_TAG_DIV;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    options.max_errors = 0; // the error list only costs memory here
    GumboOutput *output = gumbo_parse_with_options(&options, bytes.constData(),
                                                   size_t(bytes.size()));
    if (!output)
        return;
    // The fragment's nodes are the children of the <html> element the parser makes for it.
    std::vector<Frame> stack;
    stack.push_back({output->root, 0, TreeElement()});
    while (!stack.empty()) {
        Frame &top = stack.back();
        const GumboVector &children = top.node->v.element.children;
        if (top.next >= children.length) {
            if (stack.size() > 1)
                visitor.endElement(top.element);
            stack.pop_back();
            continue;
        }
        const auto *child = static_cast<const GumboNode *>(children.data[top.next++]);
        switch (child->type) {
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            TreeElement element = treeElement(child->v.element, bytes.constData(), cuts);
            if (visitor.startElement(element))
                stack.push_back({child, 0, std::move(element)});
            else
                visitor.endElement(element);
            break;
        }
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
            visitor.text(QString::fromUtf8(child->v.text.text), false);
            break;
        case GUMBO_NODE_WHITESPACE:
            visitor.text(QString::fromUtf8(child->v.text.text), true);
            break;
        case GUMBO_NODE_COMMENT:
        case GUMBO_NODE_DOCUMENT:
            break;
        }
    }
    gumbo_destroy_output(&options, output);
}

} // namespace Orvelle::Html
