#include "rdf/nodevisitor.h"

#include "rdf/literal.h"
#include "rdf/node.h"
#include "rdf/property.h"
#include "rdf/resource.h"
#include "rdf/sequence.h"

namespace Orvelle::RDF {

NodeVisitor::~NodeVisitor() = default;

void NodeVisitor::visit(NodePtr node)
{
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
