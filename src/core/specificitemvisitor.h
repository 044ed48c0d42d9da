#ifndef ORVELLE_CORE_SPECIFICITEMVISITOR_H
#define ORVELLE_CORE_SPECIFICITEMVISITOR_H

#include <Orvelle/core/orvelleglobal.h>

namespace Orvelle {

class SpecificItem;
namespace RSS2 {
class Item;
}
namespace RDF {
class Item;
}
namespace Atom {
class Entry;
}
namespace JSON {
class Item;
}

/// Override the operations for the item types you handle; visit() is true when one did.
class ORVELLE_EXPORT SpecificItemVisitor
{
public:
    virtual ~SpecificItemVisitor();
    /// Dispatches \a item to the operation for its type; false when that one is not overridden.
    virtual bool visit(SpecificItem *item);
    /// Override to handle an RSS 0.9x/2.0 item; the default does nothing and returns false.
    virtual bool visitRSS2Item(Orvelle::RSS2::Item *item);
    /// Override to handle an RDF (RSS 0.90/1.0) item; the default returns false.
    virtual bool visitRDFItem(Orvelle::RDF::Item *item);
    /// Override to handle an Atom entry; the default returns false.
    virtual bool visitAtomEntry(Orvelle::Atom::Entry *entry);
    /// Override to handle a JSON Feed item; the default returns false.
    virtual bool visitJSONItem(Orvelle::JSON::Item *item);
};

} // namespace Orvelle

#endif
