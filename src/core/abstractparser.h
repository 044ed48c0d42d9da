#ifndef ORVELLE_CORE_ABSTRACTPARSER_H
#define ORVELLE_CORE_ABSTRACTPARSER_H

#include <Orvelle/core/parse.h>

#include <QString>

namespace Orvelle {

class DocumentSource;

/// A format parser. parse() never returns null: unreadable input gives an invalid document.
class ORVELLE_EXPORT AbstractParser
{
public:
    virtual ~AbstractParser();
    /// True when \a source looks like this parser's format (a cheap look at the root element or the
    /// first bytes); a parser must decline what is not its format.
    virtual bool accept(const DocumentSource &source) const = 0;
    /// The document in this parser's model; never null, but invalid (isValid() false) when the
    /// source cannot be read as this format.
    virtual SpecificDocumentPtr parse(const DocumentSource &source) const = 0;
    /// The format's name, as passed to parse() to prefer it: "rss2", "rdf", "atom" or "json".
    virtual QString format() const = 0;
};

} // namespace Orvelle

#endif
