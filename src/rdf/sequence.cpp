/*
 * Implements an ordered container node whose members sit in a list behind a shared pointer.
 * Copies, clones and assigned sequences share that one list, so an append through one shows in all
 * of them.
 */
#include "rdf/sequence_p.h"

#include "rdf/nodevisitor_p.h"

namespace Orvelle::RDF {

class Sequence::SequencePrivate
{
public:
    QList<NodePtr> items;
};

Sequence::Sequence() = default;

Sequence::Sequence(const QString &uri)
    : Resource(uri)
    , d2(QSharedPointer<SequencePrivate>::create())
{
}

Sequence::Sequence(const QString &uri, NodeId id, bool anon)
    : Resource(uri, id, anon)
    , d2(QSharedPointer<SequencePrivate>::create())
{
}

Sequence::Sequence(const Sequence &other) = default;
Sequence::~Sequence() = default;

Sequence &Sequence::operator=(const Sequence &other)
{
    Resource::operator=(other);
    d2 = other.d2;
    return *this;
}

void Sequence::accept(NodeVisitor *visitor, NodePtr self)
{
    // A visitor that returns false here is offered the same node again as a plain resource.
    if (!visitor->visitSequence(self.staticCast<Sequence>()))
        Resource::accept(visitor, self);
}

Sequence *Sequence::clone() const
{
    return new Sequence(*this);
}

bool Sequence::isSequence() const
{
    return true;
}

void Sequence::append(NodePtr node)
{
    // A default-constructed sequence has no list, so the node is dropped.
    if (d2)
        d2->items.append(node);
}

QList<NodePtr> Sequence::items() const
{
    return d2 ? d2->items : QList<NodePtr>();
}

} // namespace Orvelle::RDF
