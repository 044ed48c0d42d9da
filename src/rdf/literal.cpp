/*
 * Implements the text node of the graph as a handle to shared data holding a text and an id.
 * Copies and clones point to the same data, so an id set through one is seen through the others. A
 * default-constructed literal has no data at all, which is what makes it null, and the accessors
 * check for that.
 */
#include "rdf/literal_p.h"

#include "rdf/nodevisitor_p.h"

namespace Orvelle::RDF {

class Literal::LiteralPrivate
{
public:
    QString text;
    NodeId id = 0;
};

Literal::Literal() = default;

Literal::Literal(const QString &text)
    : d(QSharedPointer<LiteralPrivate>::create())
{
    d->text = text;
    // Takes a fresh id, unlike the constructor below, which keeps the id it is given.
    d->id = nextId();
}

Literal::Literal(const QString &text, NodeId id)
    : d(QSharedPointer<LiteralPrivate>::create())
{
    d->text = text;
    d->id = id;
}

Literal::Literal(const Literal &other) = default;
Literal::~Literal() = default;

Literal &Literal::operator=(const Literal &other)
{
    d = other.d;
    return *this;
}

void Literal::accept(NodeVisitor *visitor, NodePtr self)
{
    // The base class gets the node when visitLiteral() returns false, so a visitor can decline the
    // specific call and still handle it as a plain node.
    if (!visitor->visitLiteral(self.staticCast<Literal>()))
        Node::accept(visitor, self);
}

Literal *Literal::clone() const
{
    return new Literal(*this);
}

bool Literal::isNull() const
{
    return !d;
}

bool Literal::isResource() const
{
    return false;
}

bool Literal::isProperty() const
{
    return false;
}

bool Literal::isLiteral() const
{
    return true;
}

bool Literal::isSequence() const
{
    return false;
}

bool Literal::isAnon() const
{
    return false;
}

NodeId Literal::id() const
{
    return d ? d->id : 0;
}

QString Literal::text() const
{
    return d ? d->text : QString();
}

// Does nothing because a literal stores no model; its text and id are all it needs.
void Literal::setModel(const Model &)
{
}

void Literal::setId(NodeId id)
{
    // On a null literal the id is dropped: creating data here would make it non-null.
    if (d)
        d->id = id;
}

Literal::operator QString() const
{
    return text();
}

} // namespace Orvelle::RDF
