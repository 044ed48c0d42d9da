#ifndef ORVELLE_CORE_SPECIFICITEM_H
#define ORVELLE_CORE_SPECIFICITEM_H

#include <Orvelle/core/parse.h>

namespace Orvelle {

class SpecificItemVisitor;

/// An item in the model of its own format; reach the concrete type with a SpecificItemVisitor.
class ORVELLE_EXPORT SpecificItem
{
public:
    virtual ~SpecificItem();
    /// Calls the \a visitor operation for this item's concrete type and returns its result.
    virtual bool accept(SpecificItemVisitor *visitor) = 0;
};

} // namespace Orvelle

#endif
