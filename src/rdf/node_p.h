#ifndef ORVELLE_RDF_NODE_P_H
#define ORVELLE_RDF_NODE_P_H

#include <Orvelle/core/orvelleglobal.h>

#include <QSharedPointer>
#include <QString>

namespace Orvelle::RDF {

class Model;
class Node;
class NodeVisitor;

using NodePtr = QSharedPointer<Node>;
/// 64 bits: ids are never reused in the life of a process, however many feeds it reads.
using NodeId = quint64;

/// A vertex of the graph: a literal or a resource. Copies and clones share one data record.
class Node
{
public:
    virtual ~Node();

    /// Double dispatch; self is the pointer that holds this node, handed on to the visitor.
    virtual void accept(NodeVisitor *visitor, NodePtr self);
    virtual Node *clone() const = 0;
    virtual bool isNull() const = 0;
    virtual bool isResource() const = 0;
    virtual bool isProperty() const = 0;
    virtual bool isLiteral() const = 0;
    virtual bool isSequence() const = 0;
    virtual bool isAnon() const = 0;
    /// Unique per created node in the process; 0 for a null node.
    virtual NodeId id() const = 0;
    /// A literal's text; always a null string for a resource.
    virtual QString text() const = 0;
    virtual void setModel(const Model &model) = 0;
    virtual void setId(NodeId id) = 0;

    /// Makes the next node created take `id`. For tests that need ids far beyond what they
    /// could create; never used by the library.
    static void setNextIdForTesting(NodeId id);
    /// Takes `count` consecutive ids of the process-wide counter at once, for a store that
    /// numbers many nodes; returns the first.
    static NodeId takeIds(NodeId count);

protected:
    /// Takes the next value of the process-wide id counter; safe on any thread.
    static NodeId nextId();
};

} // namespace Orvelle::RDF

#endif
