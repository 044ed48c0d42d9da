/*
 * Declares the literal node, a light handle whose copies share one text and id, and which answers
 * the node kind queries as a literal and nothing else.
 */
#ifndef ORVELLE_RDF_LITERAL_P_H
#define ORVELLE_RDF_LITERAL_P_H

#include "rdf/node_p.h"

#include <QSharedPointer>
#include <QString>

namespace Orvelle::RDF {

class Literal;
using LiteralPtr = QSharedPointer<Literal>;

/// A text value of the graph.
class Literal : public Node
{
public:
    // Makes a null literal: no data is allocated, id() gives 0 and text() a null string.
    Literal();
    explicit Literal(const QString &text);
    /// A literal of a model's store, with the id its record holds.
    Literal(const QString &text, NodeId id);
    Literal(const Literal &other);
    ~Literal() override;

    void accept(NodeVisitor *visitor, NodePtr self) override;
    Literal *clone() const override;
    bool isNull() const override;
    bool isResource() const override;
    bool isProperty() const override;
    bool isLiteral() const override;
    bool isSequence() const override;
    bool isAnon() const override;
    NodeId id() const override;
    QString text() const override;
    void setModel(const Model &model) override;
    void setId(NodeId id) override;

    virtual Literal &operator=(const Literal &other);
    virtual operator QString() const;

private:
    class LiteralPrivate;
    // Shared by copies and clones, with no detach on write; empty exactly when isNull() is true.
    QSharedPointer<LiteralPrivate> d;
};

} // namespace Orvelle::RDF

#endif
