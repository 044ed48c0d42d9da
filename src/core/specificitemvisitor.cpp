/*
 * Passes an item to its own accept() and, unless a subclass overrides the operation, answers false
 * for each item type.
 */
#include <Orvelle/core/specificitemvisitor.h>

#include <Orvelle/core/specificitem.h>

namespace Orvelle {

SpecificItemVisitor::~SpecificItemVisitor() = default;

// `item` must not be null; the result is whatever its accept() returns.
bool SpecificItemVisitor::visit(SpecificItem *item)
{
    return item->accept(this);
}

bool SpecificItemVisitor::visitRSS2Item(RSS2::Item *)
{
    return false;
}

bool SpecificItemVisitor::visitRDFItem(RDF::Item *)
{
    return false;
}

bool SpecificItemVisitor::visitAtomEntry(Atom::Entry *)
{
    return false;
}

bool SpecificItemVisitor::visitJSONItem(JSON::Item *)
{
    return false;
}

} // namespace Orvelle
