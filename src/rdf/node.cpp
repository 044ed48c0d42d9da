#include "rdf/node_p.h"

#include "rdf/nodevisitor_p.h"

namespace Orvelle::RDF {

unsigned int Node::idCounter = 1;

Node::~Node() = default;

void Node::accept(NodeVisitor *visitor, NodePtr self)
{
    visitor->visitNode(self);
}

unsigned int Node::nextId()
{
    const unsigned int id = idCounter++;
    // 0 means "no node": after a wrap-around it is skipped, never handed out.
    if (idCounter == 0)
        idCounter = 1;
    return id;
}

} // namespace Orvelle::RDF
