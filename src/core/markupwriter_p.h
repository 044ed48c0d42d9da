#ifndef ORVELLE_CORE_MARKUPWRITER_P_H
#define ORVELLE_CORE_MARKUPWRITER_P_H

#include <QString>

class QDomNode;

namespace Orvelle {

/// Appends the child nodes of `parent` to `out` as markup that an HTML parser reads the way an
/// XML parser reads the tree: nothing added between nodes, every element but the void ones
/// (br, img, ...) closed with an end tag, text, CDATA and attribute values escaped, XHTML elements
/// without a prefix, and a namespace declared only where it changes.
void appendChildMarkup(QString &out, const QDomNode &parent);

} // namespace Orvelle

#endif
