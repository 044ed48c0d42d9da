#ifndef ORVELLE_RDF_SEQUENCE_P_H
#define ORVELLE_RDF_SEQUENCE_P_H

#include "rdf/resource_p.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

namespace Orvelle::RDF {

class Sequence;
using SequencePtr = QSharedPointer<Sequence>;

/// An ordered container (rdf:Seq). Its members live in its own list, not in the model.
class Sequence : public Resource
{
public:
    Sequence();
    explicit Sequence(const QString &uri);
    /// A node of a model's store.
    Sequence(const QString &uri, NodeId id, bool anon);
    Sequence(const Sequence &other);
    ~Sequence() override;

    void accept(NodeVisitor *visitor, NodePtr self) override;
    Sequence *clone() const override;
    bool isSequence() const override;

    virtual Sequence &operator=(const Sequence &other);
    virtual void append(NodePtr node);
    /// The members in append order.
    virtual QList<NodePtr> items() const;

private:
    class SequencePrivate;
    QSharedPointer<SequencePrivate> d2;
};

} // namespace Orvelle::RDF

#endif
