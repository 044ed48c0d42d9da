/*
 * Implements a graph node as a handle on a shared, reference-counted record holding its URI, id,
 * flags and model link. Copying or cloning a handle shares that record, so a change made through
 * one handle shows in the others until detach() gives one its own. A default-constructed handle
 * has no record and counts as null, which is why the methods test d first. Property queries go
 * through a weak link to the model's store, so a node does not keep its model alive.
 */
#include "rdf/resource_p.h"

#include "rdf/model_p.h"
#include "rdf/modelprivate_p.h"
#include "rdf/nodevisitor_p.h"
#include "rdf/resourceprivate_p.h"
#include "rdf/statement_p.h"

#include <QUuid>

namespace Orvelle::RDF {

Resource::Resource() = default;

Resource::Resource(const QString &uri)
    : d(QSharedPointer<ResourcePrivate>::create())
{
    // Tests for null, not empty: an empty but non-null string makes a named resource with an empty
    // URI.
    if (uri.isNull()) {
        d->uri = QUuid::createUuid().toString(QUuid::WithBraces);
        d->isAnon = true;
    } else {
        d->uri = uri;
    }
    d->id = nextId();
}

Resource::Resource(const QString &uri, NodeId id, bool anon)
    : d(QSharedPointer<ResourcePrivate>::create())
{
    d->uri = uri;
    d->isAnon = anon;
    d->id = id;
}

Resource::Resource(const Resource &other) = default;
Resource &Resource::operator=(const Resource &other) = default;
Resource::~Resource() = default;

bool Resource::operator==(const Resource &other) const
{
    if (!d || !other.d)
        return !d && !other.d;
    // One anonymous side is enough to compare by id, so a named resource whose URI spells out a
    // generated UUID does not match by text.
    if (d->isAnon || other.d->isAnon)
        return d->id == other.d->id;
    return d->uri == other.d->uri;
}

void Resource::accept(NodeVisitor *visitor, NodePtr self)
{
    if (!visitor->visitResource(self.staticCast<Resource>()))
        Node::accept(visitor, self);
}

Resource *Resource::clone() const
{
    return new Resource(*this);
}

bool Resource::isNull() const
{
    return !d;
}

bool Resource::isResource() const
{
    return true;
}

bool Resource::isProperty() const
{
    return false;
}

bool Resource::isLiteral() const
{
    return false;
}

bool Resource::isSequence() const
{
    return false;
}

bool Resource::isAnon() const
{
    return d && d->isAnon;
}

NodeId Resource::id() const
{
    return d ? d->id : 0;
}

QString Resource::text() const
{
    return QString();
}

void Resource::setModel(const Model &model)
{
    if (d && !d->frozen) {
        d->model = model.d;
        // A record index means something only in the store that issued it, so even rebinding to
        // the same model drops it; call bindIndex() after setModel().
        d->indexedBy = nullptr;
    }
}

void Resource::setId(NodeId id)
{
    if (d && !d->frozen)
        d->id = id;
}

void Resource::freeze()
{
    if (d)
        d->frozen = true;
}

bool Resource::isFrozen() const
{
    return d && d->frozen;
}

void Resource::detach()
{
    if (!d)
        return;
    const auto copy = QSharedPointer<ResourcePrivate>::create(*d);
    // The copied flag must be cleared, or setModel(), setId() and bindIndex() would ignore the new
    // record. The id is kept, so an anonymous copy still equals its original.
    copy->frozen = false;
    copy->model.clear();
    copy->indexedBy = nullptr;
    d = copy;
}

QStringView Resource::uriView() const
{
    return d ? QStringView(d->uri) : QStringView();
}

bool Resource::uriOwnsData() const
{
    return d && d->uri.data_ptr().d_ptr() != nullptr;
}

void Resource::bindIndex(const void *store, quint32 index)
{
    if (d && !d->frozen) {
        d->indexedBy = store;
        d->index = index;
    }
}

bool Resource::indexIn(const void *store, quint32 *index) const
{
    // The index is handed out only to the store that noted it; otherwise *index is left unwritten.
    if (!d || d->indexedBy != store)
        return false;
    *index = d->index;
    return true;
}

Model Resource::model() const
{
    if (d) {
        if (const QSharedPointer<Model::ModelPrivate> m = d->model.toStrongRef())
            return Model(m);
    }
    return Model();
}

bool Resource::hasProperty(PropertyPtr property) const
{
    if (!d)
        return false;
    // The strong reference keeps the store alive for the length of the query, and is null once the
    // model is gone.
    const QSharedPointer<Model::ModelPrivate> m = d->model.toStrongRef();
    return m && Model(m).resourceHasProperty(this, property);
}

StatementPtr Resource::property(PropertyPtr property) const
{
    if (d) {
        if (const QSharedPointer<Model::ModelPrivate> m = d->model.toStrongRef())
            return Model(m).resourceProperty(this, property);
    }
    return StatementPtr(new Statement);
}

QList<StatementPtr> Resource::properties(PropertyPtr property) const
{
    if (d) {
        if (const QSharedPointer<Model::ModelPrivate> m = d->model.toStrongRef())
            return Model(m).resourceProperties(this, property);
    }
    return {};
}

QString Resource::uri() const
{
    return d ? d->uri : QString();
}

} // namespace Orvelle::RDF
