/*
 * Keeps a triple as three node ids and a weak reference to a model, and turns the ids back into
 * nodes only when asked. Each accessor takes a strong reference first, so that the model cannot go
 * away during the lookup. Once the model is gone, the accessors return null objects. A subject id
 * of 0 marks the null statement.
 */
#include "rdf/statement_p.h"

#include "rdf/literal_p.h"
#include "rdf/model_p.h"
#include "rdf/modelprivate_p.h"
#include "rdf/property_p.h"
#include "rdf/resource_p.h"

namespace Orvelle::RDF {

Statement::Statement() = default;

Statement::Statement(ResourcePtr subject, PropertyPtr predicate, NodePtr object)
{
    // The model is taken from the subject alone. Predicate and object are kept only by id, so they
    // are looked up in the subject's model later, whatever model they came from.
    if (subject)
        m_model = subject->model().d;
    m_subjectId = subject ? subject->id() : 0;
    m_predicateId = predicate ? predicate->id() : 0;
    m_objectId = object ? object->id() : 0;
}

Statement::Statement(NodeId subject, NodeId predicate, NodeId object,
                     const QWeakPointer<Model::ModelPrivate> &model)
    : m_subjectId(subject)
    , m_predicateId(predicate)
    , m_objectId(object)
    , m_model(model)
{
}

Statement::Statement(const Statement &other) = default;
Statement &Statement::operator=(const Statement &other) = default;
Statement::~Statement() = default;

bool Statement::operator==(const Statement &other) const
{
    return m_subjectId == other.m_subjectId && m_predicateId == other.m_predicateId
        && m_objectId == other.m_objectId;
}

bool Statement::isNull() const
{
    return m_subjectId == 0;
}

ResourcePtr Statement::subject() const
{
    if (const QSharedPointer<Model::ModelPrivate> m = m_model.toStrongRef())
        return Model(m).resourceByID(m_subjectId);
    return ResourcePtr(new Resource);
}

PropertyPtr Statement::predicate() const
{
    if (const QSharedPointer<Model::ModelPrivate> m = m_model.toStrongRef())
        return Model(m).propertyByID(m_predicateId);
    return PropertyPtr(new Property);
}

NodePtr Statement::object() const
{
    if (const QSharedPointer<Model::ModelPrivate> m = m_model.toStrongRef())
        return Model(m).nodeByID(m_objectId);
    return NodePtr(new Literal);
}

ResourcePtr Statement::asResource() const
{
    if (!isNull()) {
        if (const QSharedPointer<Model::ModelPrivate> m = m_model.toStrongRef()) {
            // The kind is read from the model's record before a node is asked for: a literal, or
            // an id without a record, ends in the null resource below.
            const quint32 index = m->nodeIndex(m_objectId);
            if (index != Model::ModelPrivate::None
                && m->node(index).kind != Model::ModelPrivate::LiteralKind)
                return Model(m).resourceByID(m_objectId);
        }
    }
    return ResourcePtr(new Resource);
}

QString Statement::asString() const
{
    if (isNull())
        return QString();
    if (const QSharedPointer<Model::ModelPrivate> m = m_model.toStrongRef())
        return m->textOf(m_objectId);
    return QString();
}

} // namespace Orvelle::RDF
