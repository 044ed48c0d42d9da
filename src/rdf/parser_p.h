#ifndef ORVELLE_RDF_PARSER_P_H
#define ORVELLE_RDF_PARSER_P_H

#include <Orvelle/core/abstractparser.h>

#include <QString>

#include <memory>

class QDomDocument;

namespace Orvelle::RDF {

class Model;

/// Parser for RSS 0.90 and RSS 1.0 (format "rdf"). RSS 0.90 graphs are rewritten into the
/// RSS 1.0 vocabulary, with an items sequence in document order.
class Parser : public AbstractParser
{
public:
    Parser();
    ~Parser() override;
    Q_DISABLE_COPY(Parser)

    /// True for any document element in the RDF syntax namespace.
    bool accept(const DocumentSource &source) const override;
    /// Never null; without an RSS 1.0 or RSS 0.90 channel the document is invalid.
    SpecificDocumentPtr parse(const DocumentSource &source) const override;
    QString format() const override;

private:
    void mapRss09ToRss10(Model &model) const;
    void addRss09ItemSequence(Model &model) const;

    class ParserPrivate;
    std::unique_ptr<ParserPrivate> d;
};

} // namespace Orvelle::RDF

#endif
