#ifndef ORVELLE_ATOM_PARSER_H
#define ORVELLE_ATOM_PARSER_H

#include <Orvelle/core/abstractparser.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/core/orvelleglobal.h>

#include <QString>

namespace Orvelle {
class DocumentSource;
}

namespace Orvelle::Atom {

/// Reads Atom 1.0 and Atom 0.3 documents; 0.3 feeds are rewritten into 1.0 on the way in.
class ORVELLE_EXPORT Parser : public AbstractParser
{
public:
    Parser();
    ~Parser() override;

    /// True for any root element in an Atom namespace.
    bool accept(const DocumentSource &source) const override;
    /// A FeedDocument, or an EntryDocument for a standalone entry; invalid when unusable.
    SpecificDocumentPtr parse(const DocumentSource &source) const override;
    QString format() const override;
};

} // namespace Orvelle::Atom

#endif
