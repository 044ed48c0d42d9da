#ifndef ORVELLE_RDF_RESOURCE_P_H
#define ORVELLE_RDF_RESOURCE_P_H

#include "rdf/node_p.h"

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringView>

namespace Orvelle::RDF {

class Property;
class Resource;
class Statement;

using PropertyPtr = QSharedPointer<Property>;
using ResourcePtr = QSharedPointer<Resource>;
using StatementPtr = QSharedPointer<Statement>;

/// A named or anonymous thing of the graph; answers property queries through its model.
class Resource : public Node
{
public:
    Resource();
    /// A null uri gives an anonymous resource named by a generated braced UUID.
    explicit Resource(const QString &uri);
    /// A node of a model's store, with the id and URI its record holds.
    Resource(const QString &uri, NodeId id, bool anon);
    Resource(const Resource &other);
    Resource &operator=(const Resource &other);
    ~Resource() override;

    /// Anonymous resources compare by id, named ones by URI.
    bool operator==(const Resource &other) const;

    void accept(NodeVisitor *visitor, NodePtr self) override;
    Resource *clone() const override;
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

    /// The bound model, or a new empty one when unbound or when the model is gone.
    virtual Model model() const;
    virtual bool hasProperty(PropertyPtr property) const;
    /// The first statement with this subject and predicate; a null statement when none.
    virtual StatementPtr property(PropertyPtr property) const;
    virtual QList<StatementPtr> properties(PropertyPtr property) const;
    virtual QString uri() const;

    /// Marks a process-wide vocabulary node, shared by every parse on any thread: setModel
    /// and setId leave it as it is, and a model enters a copy with a record of its own.
    void freeze();
    bool isFrozen() const;
    /// Gives this handle a copy of the record of its own, neither frozen nor bound.
    void detach();

    /// The URI without a copy; empty for a null resource.
    QStringView uriView() const;
    /// Whether the URI's characters are held by the string itself (not raw or static data), so
    /// that they live as long as a copy of it.
    bool uriOwnsData() const;
    /// Notes that the model `store` holds this node as its record `index`, which spares its
    /// queries a lookup by URI. Binding to another model forgets it.
    void bindIndex(const void *store, quint32 index);
    /// The record noted for `store`, if any.
    bool indexIn(const void *store, quint32 *index) const;

protected:
    class ResourcePrivate;
    QSharedPointer<ResourcePrivate> d;
};

} // namespace Orvelle::RDF

#endif
