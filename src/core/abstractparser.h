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
    virtual bool accept(const DocumentSource &source) const = 0;
    virtual SpecificDocumentPtr parse(const DocumentSource &source) const = 0;
    virtual QString format() const = 0;
};

} // namespace Orvelle

#endif
