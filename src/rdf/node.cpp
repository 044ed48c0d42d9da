#include "rdf/node_p.h"

#include "rdf/nodevisitor_p.h"

#include <atomic>

namespace Orvelle::RDF {

namespace {

// 0 stands for "no node" and is never handed out. A 64-bit counter does not wrap in the life
// of a process, so a parse never meets the ids of the vocabulary nodes made at start-up.
std::atomic<NodeId> s_nextId { 1 };

} // namespace

Node::~Node() = default;

void Node::accept(NodeVisitor *visitor, NodePtr self)
{
    visitor->visitNode(self);
}

NodeId Node::nextId()
{
    // Relaxed: ids only have to be distinct, and each thread sees its own in increasing order.
    return s_nextId.fetch_add(1, std::memory_order_relaxed);
}

NodeId Node::takeIds(NodeId count)
{
    return s_nextId.fetch_add(count, std::memory_order_relaxed);
}

void Node::setNextIdForTesting(NodeId id)
{
    s_nextId.store(id, std::memory_order_relaxed);
}

} // namespace Orvelle::RDF
