#include "rdf/statement.h"

#include "rdf/literal.h"
#include "rdf/model.h"
#include "rdf/model_p.h"
#include "rdf/property.h"
#include "rdf/resource.h"

#include <QWeakPointer>

namespace Orvelle::RDF {

class Statement::StatementPrivate
{
public:
    unsigned int subjectId = 0;
    unsigned int predicateId = 0;
    unsigned int objectId = 0;
    // Weak: a statement never keeps its graph alive.
    QWeakPointer<Model::ModelPrivate> model;
};

Statement::Statement()
    : d(new StatementPrivate)
{
}

Statement::Statement(ResourcePtr subject, PropertyPtr predicate, NodePtr object)
    : d(new StatementPrivate)
{
    if (subject)
        d->model = subject->model().d;
    d->subjectId = subject ? subject->id() : 0;
    d->predicateId = predicate ? predicate->id() : 0;
    d->objectId = object ? object->id() : 0;
}

Statement::Statement(const Statement &other) = default;
Statement &Statement::operator=(const Statement &other) = default;
Statement::~Statement() = default;

bool Statement::operator==(const Statement &other) const
{
    return d->subjectId == other.d->subjectId && d->predicateId == other.d->predicateId
        && d->objectId == other.d->objectId;
}

bool Statement::isNull() const
{
    return d->subjectId == 0;
}

ResourcePtr Statement::subject() const
{
    if (const QSharedPointer<Model::ModelPrivate> m = d->model.toStrongRef())
        return Model(m).resourceByID(d->subjectId);
    return ResourcePtr(new Resource);
}

PropertyPtr Statement::predicate() const
{
    if (const QSharedPointer<Model::ModelPrivate> m = d->model.toStrongRef())
        return Model(m).propertyByID(d->predicateId);
    return PropertyPtr(new Property);
}

NodePtr Statement::object() const
{
    if (const QSharedPointer<Model::ModelPrivate> m = d->model.toStrongRef())
        return Model(m).nodeByID(d->objectId);
    return NodePtr(new Literal);
}

ResourcePtr Statement::asResource() const
{
    if (!isNull()) {
        if (const QSharedPointer<Model::ModelPrivate> m = d->model.toStrongRef()) {
            const Model model(m);
            if (model.nodeByID(d->objectId)->isResource())
                return model.resourceByID(d->objectId);
        }
    }
    return ResourcePtr(new Resource);
}

QString Statement::asString() const
{
    if (isNull())
        return QString();
    if (const QSharedPointer<Model::ModelPrivate> m = d->model.toStrongRef())
        return Model(m).nodeByID(d->objectId)->text();
    return QString();
}

} // namespace Orvelle::RDF
