#ifndef ORVELLE_HTML_HTMLTREE_P_H
#define ORVELLE_HTML_HTMLTREE_P_H

#include <QList>
#include <QString>

// The one seam between the sanitiser and the HTML5 parser behind it: a fragment goes in, a
// depth-first walk over the tree the WHATWG algorithm builds for it comes out. Another parser
// can replace the one in htmltree_gumbo.cpp without touching the rest of the folder.
namespace Orvelle::Html {

enum class NodeNamespace { Html, Svg, MathMl };

struct TreeAttribute
{
    QString name; // lower case, or as the SVG and MathML adjustments spell it
    QString value;
    bool foreign = false; // xlink:, xml: or xmlns: in foreign content
    // Where the value is written in the UTF-8 input, quotes included; -1 when it is not.
    qsizetype sourceStart = -1;
    qsizetype sourceEnd = -1;
};

struct TreeElement
{
    QString name; // lower case for HTML; SVG names with their camel case (linearGradient)
    NodeNamespace ns = NodeNamespace::Html;
    QList<TreeAttribute> attributes;
};

class TreeVisitor
{
public:
    virtual ~TreeVisitor() = default;
    /// Returns false to skip the element's children; endElement() follows either way.
    virtual bool startElement(const TreeElement &element) = 0;
    virtual void endElement(const TreeElement &element) = 0;
    /// Text as the document means it, references already resolved; CDATA in foreign content
    /// comes as text too.
    virtual void text(const QString &text, bool whitespaceOnly) = 0;
};

/// Parses the UTF-8 `utf8` as the children of a <div> in a no-quirks document and walks the result.
/// Comments are not reported. The walk is iterative: no nesting depth overflows the stack.
void walkFragment(const QByteArray &utf8, TreeVisitor &visitor);

/// Deepest element nesting the walk will see: start tags beyond it are left out before parsing,
/// since tree construction costs time proportional to the depth for every tag.
constexpr int maximumNestingDepth = 512;

} // namespace Orvelle::Html

#endif
