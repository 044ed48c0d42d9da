#ifndef ORVELLE_RDF_STATEMENT_P_H
#define ORVELLE_RDF_STATEMENT_P_H

#include <Orvelle/core/orvelleglobal.h>
#include "rdf/model_p.h"

#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

namespace Orvelle::RDF {

class Node;
class Property;
class Resource;
class Statement;

using NodePtr = QSharedPointer<Node>;
using PropertyPtr = QSharedPointer<Property>;
using ResourcePtr = QSharedPointer<Resource>;
using StatementPtr = QSharedPointer<Statement>;

/// One triple. It names its nodes by id and finds them again through its model, which it
/// references weakly: once the model is gone, every accessor yields a null object.
class Statement
{
public:
    /// A null statement.
    Statement();
    Statement(ResourcePtr subject, PropertyPtr predicate, NodePtr object);
    Statement(const Statement &other);
    Statement &operator=(const Statement &other);
    virtual ~Statement();

    /// Compares the three node ids, not the model.
    virtual bool operator==(const Statement &other) const;
    virtual bool isNull() const;
    virtual ResourcePtr subject() const;
    virtual PropertyPtr predicate() const;
    virtual NodePtr object() const;
    /// The object when it is a resource, else a null resource.
    virtual ResourcePtr asResource() const;
    /// The object's text when it is a literal, else a null string.
    virtual QString asString() const;

private:
    friend class Model;
    friend class Model::ModelPrivate;
    Statement(NodeId subject, NodeId predicate, NodeId object,
              const QWeakPointer<Model::ModelPrivate> &model);

    // Held in the object itself, not in a shared record: a statement never changes once
    // made, and a large feed has hundreds of thousands of them, each one allocation.
    NodeId m_subjectId = 0;
    NodeId m_predicateId = 0;
    NodeId m_objectId = 0;
    // Weak: a statement never keeps its graph alive.
    QWeakPointer<Model::ModelPrivate> m_model;
};

} // namespace Orvelle::RDF

#endif
