/*
 * Stores an RDF graph as nodes with ids and a list of subject-predicate-object statements, and
 * answers queries on it. Nodes enter through the create methods or, when they come from outside,
 * through addStatement(), which clones them first. The indexes by subject URI, by id triple and by
 * type URI hold positions in statementList, so adding and removing must keep them in step. Copies
 * of a Model share one ModelPrivate. Lookups for a single result return a null object, not a null
 * pointer, when they find nothing.
 */
#include "rdf/model_p.h"

#include "rdf/literal_p.h"
#include "rdf/modelprivate_p.h"
#include "rdf/node_p.h"
#include "rdf/property_p.h"
#include "rdf/rdfvocab_p.h"
#include "rdf/resource_p.h"
#include "rdf/sequence_p.h"
#include "rdf/statement_p.h"

#include <algorithm>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace Orvelle::RDF {

namespace {

// The node of type T known under `uri`, else a new one. A null URI always means a new blank
// node: looking it up would merge every blank node into a resource written with rdf:about="".
// A new property or sequence takes the id of a resource already known under its URI.
// The node's kind is known here, so it is entered without the visitor.
template <typename T>
QSharedPointer<T> createNamedNode(const Model &model, Model::ModelPrivate &d,
                                  QHash<QString, QSharedPointer<T>> &known, const QString &uri)
{
    // Properties and sequences are looked up in a hash of their own, so a URI known only as a
    // plain resource still gets a new node below.
    if (!uri.isNull()) {
        const auto it = known.constFind(uri);
        if (it != known.constEnd())
            return it.value();
    }
    const QSharedPointer<T> node = QSharedPointer<T>::create(uri);
    node->setModel(model);
    // Example: u is a resource with id 7. createProperty(u) makes a Property, gives it id 7, and
    // insertResource() puts it in slot 7, so statements that refer to id 7 now resolve to the
    // property. The id has to be set before that call, because it selects the slot.
    if (!uri.isNull()) {
        const auto it = d.resources.constFind(uri);
        if (it != d.resources.constEnd())
            node->setId(it.value()->id());
    }
    d.insertResource(node);
    // For a plain resource the known hash is d.resources, which insertResource() has just filled.
    // The key is the node's own uri(), as the argument is null for a blank node.
    if constexpr (!std::is_same_v<T, Resource>)
        known.insert(node->uri(), node);
    return node;
}

} // namespace

Model::ModelPrivate::AddToHashesVisitor::AddToHashesVisitor(ModelPrivate *p)
    : p(p)
{
}

// The visit methods return true to report the node as handled, so that accept() does not go on to
// its fallback.
bool Model::ModelPrivate::AddToHashesVisitor::visitNode(NodePtr node)
{
    p->insertNode(node);
    return true;
}

bool Model::ModelPrivate::AddToHashesVisitor::visitResource(ResourcePtr resource)
{
    p->insertResource(resource);
    return true;
}

bool Model::ModelPrivate::AddToHashesVisitor::visitProperty(PropertyPtr property)
{
    p->insertResource(property);
    p->properties.insert(property->uri(), property);
    // Counts entries made through the visitor; createProperty() enters its node without it and
    // leaves this count alone.
    ++p->propertyEntries;
    return true;
}

bool Model::ModelPrivate::AddToHashesVisitor::visitSequence(SequencePtr sequence)
{
    p->insertResource(sequence);
    p->sequences.insert(sequence->uri(), sequence);
    return true;
}

// The null objects are made once per model and handed out by failed lookups, so callers can chain
// calls without testing pointers.
Model::ModelPrivate::ModelPrivate()
    : nullLiteral(new Literal)
    , nullProperty(new Property)
    , nullResource(new Resource)
    , nullStatement(new Statement)
    , visitor(new AddToHashesVisitor(this))
{
}

Model::ModelPrivate::~ModelPrivate()
{
    // The indexes only share what the statement list and the node table hold: drop them first,
    // so that statements and nodes are freed in the order they were made. Freed in the order of
    // a hash, they came back to the allocator at random, and its merging of free neighbours
    // missed the cache on nearly every one of them.
    keyedStatements.clear();
    statementsBySubject.clear();
    // Pointed into the hash that was just cleared.
    lastSubjectList = nullptr;
    typeStatements.clear();
    resources.clear();
    properties.clear();
    sequences.clear();
    statementList.clear();
    nodes.clear();
}

void Model::ModelPrivate::addToHashes(NodePtr node)
{
    visitor->visit(node);
}

// Replacing a node raises nodeReplacements, which puts the predicate pointers cached in the
// subject entries out of date. Filling an empty slot leaves them valid, since no entry can point
// to a node that was not there.
void Model::ModelPrivate::insertNode(const NodePtr &node)
{
    NodePtr &slot = nodes.slot(node->id());
    if (slot)
        ++nodeReplacements;
    slot = node;
}

// The node takes over the hash entry of an earlier one with the same URI, so createResource()
// finds the one entered last.
void Model::ModelPrivate::insertResource(const ResourcePtr &resource)
{
    insertNode(resource);
    resources.insert(resource->uri(), resource);
}

// Finds or creates the list of a subject and remembers it, which saves a hash lookup when
// statements of one subject follow each other. An insertion into the hash may move its values and
// leave the remembered pointer dangling; the size test notices that. Size is enough because
// removeStatement() empties lists but keeps their keys, so the hash cannot shrink and grow back to
// the same size.
QList<Model::ModelPrivate::SubjectEntry> &Model::ModelPrivate::subjectList(const QString &uri)
{
    if (lastSubjectList && lastSubjectCount == statementsBySubject.size()
        && lastSubjectUri == uri)
        return *lastSubjectList;
    lastSubjectList = &statementsBySubject[uri];
    lastSubjectCount = statementsBySubject.size();
    lastSubjectUri = uri;
    return *lastSubjectList;
}

// The cached pointer counts only while no node has been replaced since the entry was made.
// Example: an entry stamped 3 is compared directly while nodeReplacements is 3; once that is 4,
// the predicate is resolved through the statement, as the old node may be gone.
bool Model::ModelPrivate::hasPredicate(const SubjectEntry &entry, const Property &property) const
{
    if (entry.stamp == nodeReplacements)
        return *entry.predicate == property;
    return *statementAt(entry.statement)->predicate() == property;
}

Model::Model()
    : d(new ModelPrivate)
{
}

// Wraps an existing graph without copying it.
Model::Model(const QSharedPointer<ModelPrivate> &d)
    : d(d)
{
}

Model::Model(const Model &other) = default;
Model &Model::operator=(const Model &other) = default;
Model::~Model() = default;

// The result may be a property or a sequence, since those are entered in the resources hash as
// well.
ResourcePtr Model::createResource(const QString &uri)
{
    return createNamedNode(*this, *d, d->resources, uri);
}

PropertyPtr Model::createProperty(const QString &uri)
{
    return createNamedNode(*this, *d, d->properties, uri);
}

quint64 Model::propertyEntries() const
{
    return d->propertyEntries;
}

SequencePtr Model::createSequence(const QString &uri)
{
    return createNamedNode(*this, *d, d->sequences, uri);
}

// Texts are not looked up: two literals with the same text are two nodes, and statements that
// differ only in them are not duplicates.
LiteralPtr Model::createLiteral(const QString &text)
{
    const LiteralPtr literal = LiteralPtr::create(text);
    d->insertNode(literal);
    return literal;
}

// Adds the triple, or returns the statement already held for the same three ids. If a node is
// missing or null, nothing is stored and the null statement comes back, so the result can be used
// without a pointer test.
StatementPtr Model::addStatement(ResourcePtr subject, PropertyPtr predicate, NodePtr object)
{
    if (!subject || !predicate || !object || subject->isNull() || predicate->isNull()
        || object->isNull())
        return d->nullStatement;

    // The nodes the model holds under the three ids, found by the same lookup that decides
    // whether a node from outside has to be entered.
    const auto enter = [this](auto &node) -> NodePtr {
        if (const NodePtr *held = d->nodes.find(node->id()))
            return *held;
        // Resets only the by-value parameter; the caller's own pointer still leads to the node it
        // passed in.
        node.reset(node->clone());
        // A vocabulary node is shared by all parses: the model binds a record of its own.
        if (node->isResource()) {
            auto *resource = static_cast<Resource *>(node.get());
            // Detaching has to come before setModel(), which would otherwise write to the record
            // shared with the vocabulary.
            if (resource->isFrozen())
                resource->detach();
        }
        node->setModel(*this);
        d->addToHashes(node);
        return node;
    };
    const NodePtr heldSubject = enter(subject);
    const NodePtr heldPredicate = enter(predicate);
    enter(object);

    const StatementKey key{subject->id(), predicate->id(), object->id()};
    const QString heldUri = heldSubject->isResource() ? heldSubject.staticCast<Resource>()->uri()
                                                      : QString();
    QList<ModelPrivate::SubjectEntry> &list = d->subjectList(heldUri);
    if (const quint32 found = d->findStatement(key, &list); found != ModelPrivate::NoStatement)
        return d->statementAt(found);

    const StatementPtr statement = StatementPtr::create(subject, predicate, object);
    // The position is the statement's lasting number: removal clears the slot without shifting
    // those behind it, so the indexes can store it.
    const auto index = quint32(d->statementList.size());
    d->statementList.push_back(statement);
    ++d->statementCount;
    // The stamp of all ones marks an entry without a cached predicate, for which hasPredicate()
    // goes through the statement.
    ModelPrivate::SubjectEntry entry{index, nullptr, ~quint64(0)};
    QList<ModelPrivate::SubjectEntry> *target = &list;
    // Only a statement that resolves its nodes through this model can use the held nodes.
    if (statement->m_model == d) {
        // A held node of another kind is compared as the null property, which is also what
        // propertyByID() returns for it.
        if (heldPredicate->isProperty())
            entry.predicate = static_cast<const Property *>(heldPredicate.get());
        else
            entry.predicate = d->nullProperty.get();
        entry.stamp = d->nodeReplacements;
    } else {
        // This call can insert into the hash and invalidate the list reference, which is not read
        // after this point. The key is entered in the hash at once, because a search under the
        // held subject's URI may not reach this list.
        target = &d->subjectList(statement->subject()->uri());
        d->keyedStatements.insert(key, index);
    }
    target->append(entry);
    // Short lists are scanned and need no hash entries. The append that brings a list to ShortList
    // + 1 enters all its statements, and later ones add just themselves. Without the first step
    // findStatement(), which does not scan long lists, would miss the early statements and let
    // duplicates in.
    if (target->size() == ModelPrivate::ShortList + 1) {
        for (const ModelPrivate::SubjectEntry &listed : std::as_const(*target))
            d->keyedStatements.insert(d->keyOf(listed.statement), listed.statement);
    } else if (target->size() > ModelPrivate::ShortList) {
        d->keyedStatements.insert(key, index);
    }
    // Filed under the URI of the type, so that resourcesWithType() has to look at these candidates
    // only.
    if (object->isResource() && predicate->uri() == RDFVocab::self()->type()->uri())
        d->typeStatements[object.staticCast<Resource>()->uri()].append(index);
    return statement;
}

// Reads the stored ids without resolving any node; the index must belong to a statement that was
// not removed.
StatementKey Model::ModelPrivate::keyOf(quint32 index) const
{
    const Statement &statement = *statementAt(index);
    return {statement.m_subjectId, statement.m_predicateId, statement.m_objectId};
}

// Scans a short subject list first and then tries the hash, which also holds statements filed
// under another URI. With a long list or none, only the hash is asked. Gives NoStatement when the
// key is not found.
quint32 Model::ModelPrivate::findStatement(const StatementKey &key,
                                           const QList<SubjectEntry> *subjects) const
{
    if (subjects && subjects->size() <= ShortList) {
        for (const SubjectEntry &entry : *subjects) {
            const StatementPtr &statement = statementAt(entry.statement);
            if (statement && statement->m_subjectId == key.subjectId
                && statement->m_predicateId == key.predicateId
                && statement->m_objectId == key.objectId)
                return entry.statement;
        }
    }
    const auto it = keyedStatements.constFind(key);
    return it != keyedStatements.constEnd() ? it.value() : NoStatement;
}

// Matches by node ids, not by URIs, and takes the statement out of each index. The nodes
// themselves stay in the model, and an unknown triple is ignored.
void Model::removeStatement(ResourcePtr subject, PropertyPtr predicate, NodePtr object)
{
    if (!subject || !predicate || !object)
        return;
    const StatementKey key{subject->id(), predicate->id(), object->id()};
    QString heldUri;
    if (const NodePtr *held = d->nodes.find(key.subjectId); held && (*held)->isResource())
        heldUri = held->staticCast<Resource>()->uri();
    // A plain lookup instead of subjectList(), so that asking for an unknown subject does not add
    // an empty list.
    const auto heldList = d->statementsBySubject.constFind(heldUri);
    const quint32 index = d->findStatement(
            key, heldList != d->statementsBySubject.constEnd() ? &heldList.value() : nullptr);
    if (index == ModelPrivate::NoStatement)
        return;
    // This copy of the pointer keeps the statement alive after its slot is cleared.
    const StatementPtr statement = d->statementAt(index);
    const auto list = d->statementsBySubject.find(statement->subject()->uri());
    if (list != d->statementsBySubject.end()) {
        list->removeIf([index](const ModelPrivate::SubjectEntry &entry) {
            return entry.statement == index;
        });
    }
    // Runs for any resource object, whatever the predicate: if the statement is no type statement,
    // its index is not in the list and removeAll() changes nothing.
    const ResourcePtr typeObject = statement->asResource();
    if (!typeObject->isNull()) {
        const auto types = d->typeStatements.find(typeObject->uri());
        if (types != d->typeStatements.end())
            types->removeAll(index);
    }
    d->keyedStatements.remove(key);
    d->statementList[index].reset();
    --d->statementCount;
}

// Goes by the ids of the three nodes, so the statement object passed in need not be the one the
// model holds.
void Model::removeStatement(StatementPtr statement)
{
    if (statement)
        removeStatement(statement->subject(), statement->predicate(), statement->object());
}

// Nodes do not count: a model with resources but no statements is empty. The size of statementList
// would not do, as it includes cleared slots.
bool Model::isEmpty() const
{
    return d->statementCount == 0;
}

QList<ResourcePtr> Model::resourcesWithType(ResourcePtr type) const
{
    if (!type)
        return {};
    const PropertyPtr typeProperty = RDFVocab::self()->type();
    // The hash has no stable order (Qt seeds it per process); order by node ids, which follow
    // the order in which the reader met the nodes, so "the first channel" is the same every run.
    std::vector<std::pair<NodeId, ResourcePtr>> found;
    const auto candidates = d->typeStatements.constFind(type->uri());
    if (candidates == d->typeStatements.constEnd())
        return {};
    found.reserve(size_t(candidates.value().size()));
    for (const quint32 index : candidates.value()) {
        const StatementPtr &statement = d->statementAt(index);
        // The candidates were filed by URI when they were added, so predicate and object are
        // compared again as they resolve now.
        if (!(*statement->predicate() == *typeProperty))
            continue;
        const ResourcePtr object = statement->asResource();
        if (object->isNull() || !(*object == *type))
            continue;
        ResourcePtr subject = statement->subject();
        // The id is read before the pair's constructor moves the pointer, whatever the order in
        // which the arguments are evaluated.
        found.emplace_back(subject->id(), std::move(subject));
    }
    std::sort(found.begin(), found.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<ResourcePtr> result;
    result.reserve(qsizetype(found.size()));
    for (auto &entry : found)
        result.append(std::move(entry.second));
    return result;
}

QList<StatementPtr> Model::statements() const
{
    // Same reason as above: give callers reading order, not the hash's order of the day.
    using Entry = std::tuple<NodeId, NodeId, NodeId, StatementPtr>;
    std::vector<Entry> entries;
    entries.reserve(size_t(d->statementCount));
    for (const StatementPtr &statement : d->statementList) {
        if (!statement)
            continue; // removed
        entries.emplace_back(statement->subject()->id(), statement->predicate()->id(),
                             statement->object()->id(), statement);
    }
    // Compares the three ids and leaves the pointer out, as addresses differ between runs.
    // Example: (2,5,9), (1,7,3), (1,4,8) come out as (1,4,8), (1,7,3), (2,5,9).
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a))
            < std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b));
    });
    QList<StatementPtr> result;
    result.reserve(qsizetype(entries.size()));
    for (Entry &entry : entries)
        result.append(std::move(std::get<3>(entry)));
    return result;
}

// An unknown id gives the null literal, whatever kind of node the caller expected.
NodePtr Model::nodeByID(NodeId id) const
{
    const NodePtr *node = d->nodes.find(id);
    return node ? *node : NodePtr(d->nullLiteral);
}

// The kind is tested first because staticCast() makes no check of its own. A node of another kind
// counts as not found; propertyByID() and literalByID() follow the same pattern.
ResourcePtr Model::resourceByID(NodeId id) const
{
    const NodePtr *node = d->nodes.find(id);
    if (node && (*node)->isResource())
        return node->staticCast<Resource>();
    return d->nullResource;
}

PropertyPtr Model::propertyByID(NodeId id) const
{
    const NodePtr *node = d->nodes.find(id);
    if (node && (*node)->isProperty())
        return node->staticCast<Property>();
    return d->nullProperty;
}

LiteralPtr Model::literalByID(NodeId id) const
{
    const NodePtr *node = d->nodes.find(id);
    if (node && (*node)->isLiteral())
        return node->staticCast<Literal>();
    return d->nullLiteral;
}

// Goes by the URI, not the id, so a resource object made elsewhere matches when this model knows
// its URI.
bool Model::resourceHasProperty(const Resource *resource, PropertyPtr property) const
{
    if (!resource || !property)
        return false;
    const QString uri = resource->uri();
    if (!d->resources.contains(uri))
        return false;
    const auto it = d->statementsBySubject.constFind(uri);
    if (it == d->statementsBySubject.constEnd())
        return false;
    for (const ModelPrivate::SubjectEntry &entry : it.value()) {
        if (d->hasPredicate(entry, *property))
            return true;
    }
    return false;
}

// Gives the first match in the order the statements were added: with dc:creator A and then B it
// returns A, while resourceProperties() returns both.
StatementPtr Model::resourceProperty(const Resource *resource, PropertyPtr property) const
{
    if (!resource || !property)
        return d->nullStatement;
    const auto it = d->statementsBySubject.constFind(resource->uri());
    if (it == d->statementsBySubject.constEnd())
        return d->nullStatement;
    for (const ModelPrivate::SubjectEntry &entry : it.value()) {
        if (d->hasPredicate(entry, *property))
            return d->statementAt(entry.statement);
    }
    return d->nullStatement;
}

// Reports absence with an empty list, where resourceProperty() uses the null statement.
QList<StatementPtr> Model::resourceProperties(const Resource *resource,
                                              PropertyPtr property) const
{
    QList<StatementPtr> result;
    if (!resource || !property)
        return result;
    const auto it = d->statementsBySubject.constFind(resource->uri());
    if (it == d->statementsBySubject.constEnd())
        return result;
    for (const ModelPrivate::SubjectEntry &entry : it.value()) {
        if (d->hasPredicate(entry, *property))
            result.append(d->statementAt(entry.statement));
    }
    return result;
}

QString Model::debugInfo() const
{
    QString info;
    const QList<StatementPtr> all = statements();
    for (const StatementPtr &statement : all) {
        // The two-argument arg() fills both places in one pass, so a %2 inside the subject's URI
        // is not taken for a place marker.
        info += u"<%1> <%2> "_s.arg(statement->subject()->uri(), statement->predicate()->uri());
        if (statement->object()->isLiteral())
            info += u"\"%1\"\n"_s.arg(statement->asString());
        else
            info += u"<%1>\n"_s.arg(statement->asResource()->uri());
    }
    return info;
}

} // namespace Orvelle::RDF
