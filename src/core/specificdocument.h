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
    virtual bool accept(DocumentVisitor *visitor) = 0;
    virtual bool isValid() const = 0;
    virtual QString debugInfo() const = 0;
};

} // namespace Orvelle

#endif
