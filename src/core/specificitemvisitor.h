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
    virtual bool visit(SpecificItem *item);
    virtual bool visitRSS2Item(Orvelle::RSS2::Item *item);
    virtual bool visitRDFItem(Orvelle::RDF::Item *item);
    virtual bool visitAtomEntry(Orvelle::Atom::Entry *entry);
    virtual bool visitJSONItem(Orvelle::JSON::Item *item);
};

} // namespace Orvelle

#endif
