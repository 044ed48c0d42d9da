#ifndef ORVELLE_JSON_PARSER_H
#define ORVELLE_JSON_PARSER_H

#include <Orvelle/core/abstractparser.h>
#include <Orvelle/core/orvelleglobal.h>
#include <Orvelle/core/parse.h>

#include <QString>

namespace Orvelle {
class DocumentSource;
}

namespace Orvelle::JSON {

/// Reads JSON Feed documents, format name "json".
class ORVELLE_EXPORT Parser : public AbstractParser
{
public:
    Parser();
    ~Parser() override;

    /// True for a JSON object whose version starts with "https://jsonfeed.org/version/".
    bool accept(const DocumentSource &source) const override;
    /// A Document; invalid when the source is not accepted or lacks its title or items.
    SpecificDocumentPtr parse(const DocumentSource &source) const override;
    QString format() const override;
};

} // namespace Orvelle::JSON

#endif
