#ifndef ORVELLE_RDF_NODEVISITOR_P_H
#define ORVELLE_RDF_NODEVISITOR_P_H

#include <Orvelle/core/orvelleglobal.h>

#include <QSharedPointer>

namespace Orvelle::RDF {

class Literal;
class Node;
class Property;
class Resource;
class Sequence;

using LiteralPtr = QSharedPointer<Literal>;
using NodePtr = QSharedPointer<Node>;
using PropertyPtr = QSharedPointer<Property>;
using ResourcePtr = QSharedPointer<Resource>;
using SequencePtr = QSharedPointer<Sequence>;

/// Visitor over the node kinds. A handler returning false lets the node fall back to the next
/// more general handler (sequence or property, then resource, then node).
class NodeVisitor
{
public:
    virtual ~NodeVisitor();

    virtual void visit(NodePtr node);
    virtual bool visitLiteral(LiteralPtr literal);
    virtual bool visitNode(NodePtr node);
    virtual bool visitProperty(PropertyPtr property);
    virtual bool visitResource(ResourcePtr resource);
    virtual bool visitSequence(SequencePtr sequence);
};

} // namespace Orvelle::RDF

#endif
