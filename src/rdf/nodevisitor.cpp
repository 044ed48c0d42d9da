/*
 * Starts double dispatch over the node kinds and supplies default handlers that all decline, so a
 * subclass overrides just the kinds it handles.
 */
#include "rdf/nodevisitor_p.h"

#include "rdf/literal_p.h"
#include "rdf/node_p.h"
#include "rdf/property_p.h"
#include "rdf/resource_p.h"
#include "rdf/sequence_p.h"

namespace Orvelle::RDF {

NodeVisitor::~NodeVisitor() = default;

void NodeVisitor::visit(NodePtr node)
{
    // A null pointer reaches no handler.
    if (node)
        node->accept(this, node);
}

bool NodeVisitor::visitLiteral(LiteralPtr)
{
    return false;
}

bool NodeVisitor::visitNode(NodePtr)
{
    return false;
}

bool NodeVisitor::visitProperty(PropertyPtr)
{
    return false;
}

bool NodeVisitor::visitResource(ResourcePtr)
{
    return false;
}

bool NodeVisitor::visitSequence(SequencePtr)
{
    return false;
}

} // namespace Orvelle::RDF
