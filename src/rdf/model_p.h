#ifndef ORVELLE_RDF_MODEL_P_H
#define ORVELLE_RDF_MODEL_P_H

#include <Orvelle/core/orvelleglobal.h>
#include "rdf/node_p.h"

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace Orvelle::RDF {

class Literal;
class Node;
class Property;
class Resource;
class Sequence;
class Statement;

using LiteralPtr = QSharedPointer<Literal>;
using NodePtr = QSharedPointer<Node>;
using PropertyPtr = QSharedPointer<Property>;
using ResourcePtr = QSharedPointer<Resource>;
using SequencePtr = QSharedPointer<Sequence>;
using StatementPtr = QSharedPointer<Statement>;

/// The in-memory graph of one document. Copies share the store, which lives as long as the
/// last Model handle; nodes and statements refer to it weakly. Failed lookups return null
/// objects, never null pointers.
class Model
{
public:
    /// A new, empty store.
    Model();
    Model(const Model &other);
    Model &operator=(const Model &other);
    virtual ~Model();

    /// The resource with this URI, created when missing; a null uri always gives a new
    /// anonymous resource.
    virtual ResourcePtr createResource(const QString &uri = QString());
    /// As createResource; a new property adopts the id of a resource with the same URI.
    virtual PropertyPtr createProperty(const QString &uri);
    /// Changes whenever a property node entering the model may take the place of one known by
    /// its URI: until then createProperty gives the same node for the same URI.
    quint64 propertyEntries() const;
    /// As createProperty, for sequences.
    virtual SequencePtr createSequence(const QString &uri = QString());
    /// Always a new literal, even for a text already in the model.
    virtual LiteralPtr createLiteral(const QString &text);

    /// Adds the statement once per (subject, predicate, object); returns the stored one.
    virtual StatementPtr addStatement(ResourcePtr subject, PropertyPtr predicate, NodePtr object);
    virtual void removeStatement(ResourcePtr subject, PropertyPtr predicate, NodePtr object);
    virtual void removeStatement(StatementPtr statement);

    virtual bool isEmpty() const;
    /// Subjects of the rdf:type statements naming this type, in the order the model met them.
    virtual QList<ResourcePtr> resourcesWithType(ResourcePtr type) const;
    /// Every statement, ordered by subject, predicate and object id (that is, reading order).
    virtual QList<StatementPtr> statements() const;
    virtual NodePtr nodeByID(NodeId id) const;
    virtual ResourcePtr resourceByID(NodeId id) const;
    virtual PropertyPtr propertyByID(NodeId id) const;
    virtual LiteralPtr literalByID(NodeId id) const;
    virtual bool resourceHasProperty(const Resource *resource, PropertyPtr property) const;
    virtual StatementPtr resourceProperty(const Resource *resource, PropertyPtr property) const;
    virtual QList<StatementPtr> resourceProperties(const Resource *resource,
                                                   PropertyPtr property) const;
    /// The literal text of the resource's first statement with this predicate; a null string
    /// when there is none or its object is not a literal. Makes no statement object.
    QString resourceText(const Resource *resource, const Property *property) const;
    /// The literal texts of every such statement, in the order added, null texts left out.
    QStringList resourceTexts(const Resource *resource, const Property *property) const;
    /// A number shared by the nodes of this model with the resource's URI, and by no node
    /// with another URI; NoUriKey where the model has no node with that URI.
    quint32 uriKey(const Resource *resource) const;
    /// One more than the largest uriKey() of this model.
    quint32 uriKeyCount() const;
    static constexpr quint32 NoUriKey = ~quint32(0);
    /// Whether this model holds the resource as a node of its own.
    bool holds(const Resource *resource) const;
    /// One line per statement: subject and predicate URIs, then "text" or <object URI>.
    virtual QString debugInfo() const;

    class ModelPrivate;

private:
    friend class Resource;
    friend class ResourceWrapper;
    friend class RdfXmlReader;
    friend class Parser;
    friend class Statement;
    explicit Model(const QSharedPointer<ModelPrivate> &d);

    QSharedPointer<ModelPrivate> d;
};

} // namespace Orvelle::RDF

#endif
