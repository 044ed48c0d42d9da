#ifndef ORVELLE_CORE_SPECIFICDOCUMENT_H
#define ORVELLE_CORE_SPECIFICDOCUMENT_H

#include <Orvelle/core/parse.h>

#include <QString>

namespace Orvelle {

class DocumentVisitor;

/// A document in the model of its own format; reach the concrete type with a DocumentVisitor.
class ORVELLE_EXPORT SpecificDocument
{
public:
    virtual ~SpecificDocument();
    /// Calls the \a visitor operation for this document's concrete type and returns its result.
    virtual bool accept(DocumentVisitor *visitor) = 0;
    /// False when the document cannot be mapped to a feed (for example a missing root element).
    virtual bool isValid() const = 0;
    /// A readable dump of the whole document in the framed style of the library's dumps; for
    /// debugging, its layout may change.
    virtual QString debugInfo() const = 0;
};

} // namespace Orvelle

#endif
