/*
 * Declares the parser that recognises a feed by its rss element and builds a document from the
 * source, with no fields of its own to carry over between calls.
 */
#ifndef ORVELLE_RSS2_PARSER_P_H
#define ORVELLE_RSS2_PARSER_P_H

#include <Orvelle/core/abstractparser.h>

#include <QString>

namespace Orvelle {

class DocumentSource;

namespace RSS2 {

class Parser : public AbstractParser
{
public:
    Parser();
    ~Parser() override;

    bool accept(const DocumentSource &source) const override;
    SpecificDocumentPtr parse(const DocumentSource &source) const override;
    QString format() const override; ///< "rss2"
};

} // namespace RSS2
} // namespace Orvelle

#endif
