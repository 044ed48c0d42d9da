#ifndef ORVELLE_CORE_REPAIR_H
#define ORVELLE_CORE_REPAIR_H

#include <Orvelle/core/orvelleglobal.h>

#include <QList>
#include <QString>

namespace Orvelle {

/// One kind of change that recovery (DocumentSource::Recover) made to a document: where the
/// first change of that kind is and how many there were. DocumentSource::repairs() lists one
/// entry per kind, in the order the kinds first occur.
struct ORVELLE_EXPORT Repair
{
    /// The kinds of repair, in no particular order; kindName() gives each a stable name.
    enum Kind {
        LeadingJunk,          ///< text, white space or a byte order mark before the first '<'
        InvalidBytes,         ///< bytes invalid in the encoding, read as windows-1252 or U+FFFD
        ControlCharacter,     ///< a character XML does not allow, dropped
        UndeclaredEntity,     ///< an HTML entity never declared, replaced by its characters
        BareAmpersand,        ///< '&' that starts no known reference, escaped
        BareLessThan,         ///< '<' that starts no markup, escaped
        MalformedAttribute,   ///< unquoted, valueless, duplicate or misnamed attribute
        MalformedMarkup,      ///< broken comment, CDATA section, declaration or tag
        UndeclaredPrefix,     ///< a known prefix used without declaration, bound to its namespace
        UnknownPrefix,        ///< another undeclared prefix, bound to a private namespace
        MismatchedTag,        ///< an end tag that closed elements still open inside it
        StrayEndTag,          ///< an end tag with no open element of its name, dropped
        UnclosedTag,          ///< an element still open at the end of the document, closed
        TrailingContent,      ///< content after the root element, dropped
        NamespaceVariant,     ///< a known namespace spelled differently, read as the one meant
        AtomWithoutNamespace, ///< a root feed element in no namespace, read as Atom
        ItemsOutsideChannel,  ///< RSS items beside the channel, read as the channel's
        ItemsInsideChannel,   ///< RSS 1.0 items inside the channel, read as the document's
    };

    /// What was repaired.
    Kind kind = LeadingJunk;
    int line = 0;  ///< line of the input (from 1) of the first change of this kind; 0: none
    int count = 0; ///< how many changes of this kind were made

    /// A stable lower-case name of the kind, such as "undeclared-entity".
    static QString kindName(Kind kind);
    /// kindName() of kind.
    QString name() const { return kindName(kind); }
};

/// The repairs of one document, one entry per kind, in the order the kinds first occur.
using Repairs = QList<Repair>;

} // namespace Orvelle

#endif
