#ifndef ORVELLE_CORE_MARKUPWRITER_P_H
#define ORVELLE_CORE_MARKUPWRITER_P_H

#include <QString>

class QDomElement;
class QDomNode;

namespace Orvelle {

class XmlElement;

enum class NamespaceDeclarations {
    Written, ///< declared where they change, so that XML readers get the same tree
    Omitted, ///< markup inside a text, meant for HTML only: names as written, nothing declared
};

/// Appends the child nodes of `parent` to `out` as markup that an HTML parser reads the way an
/// XML parser reads the tree: nothing added between nodes, every element but the void ones
/// (br, img, ...) closed with an end tag, text, CDATA and attribute values escaped, and XHTML
/// elements without a prefix. A non-empty `topLevelBase` is written as the xml:base of every
/// top-level element that has none, without touching the tree (other threads may read it).
void appendChildMarkup(QString &out, const QDomNode &parent,
                       NamespaceDeclarations declarations = NamespaceDeclarations::Written,
                       const QString &topLevelBase = QString());

/// The same markup from the compact tree: byte for byte what the DOM of the same bytes gives.
void appendChildMarkup(QString &out, const XmlElement &parent,
                       NamespaceDeclarations declarations = NamespaceDeclarations::Written,
                       const QString &topLevelBase = QString());

/// Whether `element` has an element among its children: unescaped inline markup in a text.
bool hasChildElement(const QDomElement &element);
bool hasChildElement(const XmlElement &element);

/// The trimmed text of a text element; where it holds elements (unescaped inline markup, as in
/// `<title>A <b>bold</b> title</title>`), its children written as HTML instead, text escaped.
/// Null when `element` is null.
QString textOrInlineMarkup(const QDomElement &element);
QString textOrInlineMarkup(const XmlElement &element);

} // namespace Orvelle

#endif
