/*
 * Stores an RDF graph as node and statement records addressed by index, and makes Node and
 * Statement objects from them when a caller asks for one. Adding a statement first enters its
 * three nodes as records, then links a statement record to the end of the subject's chain. Nodes
 * with the same URI share one chain, so a query resolves its resource to a chain and walks it,
 * comparing predicates by a match prepared beforehand. Copies of a Model share the same store. The
 * object caches are guarded by a mutex, because const queries fill them.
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

#include <QUuid>

#include <algorithm>
#include <atomic>
#include <tuple>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace Orvelle::RDF {

namespace {

// Ids taken at once by a store; a small feed leaves most of a block unused, which costs
// nothing in a 64-bit counter.
constexpr NodeId IdBlock = 256;

} // namespace

bool Model::ModelPrivate::sameResource(const NodeRecord &record, const Resource &other)
{
    // Resource::operator== on a record: anonymous nodes compare by id, named ones by URI.
    if (other.isNull())
        return false;
    if (record.anon || other.isAnon())
        return record.id == other.id();
    return QStringView(record.value) == other.uriView();
}

// Works out once per query what each predicate on a chain is compared with. The last initializer
// reads null and anon, so those members must be declared before uriChain. A null or anonymous
// property gets no URI chain.
Model::ModelPrivate::PredicateMatch::PredicateMatch(const ModelPrivate &model,
                                                   const Resource *property)
    : null(!property || property->isNull())
    , anon(property && property->isAnon())
    , id(property ? property->id() : 0)
    , uriChain(null || anon ? None : model.uriChain(property))
{
}

namespace {

// Starts at 1 so that an unused cache entry, whose model is 0, matches no store. A serial also
// tells a new store from a destroyed one that had the same address.
std::atomic<quint64> s_nextSerial{1};

// The chains of the URIs a thread asked about last, per model: the same dozen vocabulary
// properties are asked about for every item. An entry holds the URI it was made for, so its
// characters cannot be freed and reused by another URI while it is cached (see uriChain).
struct UriChainEntry
{
    quint64 model = 0;
    QString uri;
    // No hash has a size of -1, so an unused entry also fails the stamp test.
    qsizetype stamp = -1;
    quint32 chain = Model::ModelPrivate::None;
};

// Sixteen sets of four entries each.
constexpr int UriChainSlots = 64;
// One cache per thread, so lookups and replacements need no lock.
thread_local UriChainEntry t_uriChains[UriChainSlots];
thread_local unsigned t_uriChainTurn = 0;

} // namespace

quint32 Model::ModelPrivate::uriChain(const Resource *resource) const
{
    // Only characters a cached copy keeps alive can name an entry: raw or static ones could be
    // another URI's by the next query.
    if (!resource->uriOwnsData()) {
        const auto it = resources.constFind(resource->uri());
        return it != resources.constEnd() ? nodes[it.value()].chain : None;
    }
    const QStringView uri = resource->uriView();
    // The address picks the set. For characters at 0x5230, 0x523 xor 0x5 is 0x526, which modulo 16
    // is 6, so entries 24 to 27 are searched.
    const auto address = quintptr(uri.data());
    // Four ways: the few properties asked about per item must not evict each other.
    UriChainEntry *const cache = t_uriChains + (((address >> 4) ^ (address >> 12)) % (UriChainSlots / 4)) * 4;
    // A new URI changes the count; a node entered under a known URI shares its chain.
    const qsizetype stamp = resources.size();
    for (size_t way = 0; way < 4; ++way) {
        const UriChainEntry &entry = cache[way];
        // Compares address and length, not characters. Equal text stored elsewhere just misses
        // here and is found through the hash below.
        if (entry.model == serial && entry.stamp == stamp && entry.uri.constData() == uri.data()
            && entry.uri.size() == uri.size())
            return entry.chain;
    }
    const QString key = resource->uri();
    const auto it = resources.constFind(key);
    // A URI the store does not know is cached as None too. That stays right until a new URI
    // enters, which changes the size and makes the entry stale.
    const quint32 chain = it != resources.constEnd() ? nodes[it.value()].chain : None;
    // The way of another model, or a stale one, else the next in turn.
    size_t way = 0;
    while (way < 4 && cache[way].model == serial && cache[way].stamp == stamp)
        ++way;
    if (way == 4)
        way = t_uriChainTurn++ % 4;
    UriChainEntry &entry = cache[way];
    entry.model = serial;
    entry.uri = key;
    entry.stamp = stamp;
    entry.chain = chain;
    return chain;
}

// The null objects are what lookups return when they find nothing, so callers get an object to
// query instead of a null pointer.
Model::ModelPrivate::ModelPrivate()
    : nullLiteral(new Literal)
    , nullProperty(new Property)
    , nullResource(new Resource)
    , nullStatement(new Statement)
    , serial(s_nextSerial.fetch_add(1, std::memory_order_relaxed))
{
}

Model::ModelPrivate::~ModelPrivate()
{
    // The objects handed out first, then the indexes, then the records in the order made.
    statementObjects.clear();
    objects.clear();
    displaced.clear();
    keyedStatements.clear();
    typeStatements.clear();
    resources.clear();
    properties.clear();
    sequences.clear();
}

Model Model::ModelPrivate::handle() const
{
    // self is set by Model's default constructor once the store is owned by a shared pointer;
    // before that this would return a Model without a store.
    return Model(self.toStrongRef());
}

NodeId Model::ModelPrivate::takeId()
{
    // The two are equal when the block is used up. If takeIds() returns 1000, the calls hand out
    // 1000 to 1255 and the next one fetches another block.
    if (nextId == idsEnd) {
        nextId = Node::takeIds(IdBlock);
        idsEnd = nextId + IdBlock;
    }
    return nextId++;
}

quint32 Model::ModelPrivate::appendNode(NodeRecord &&record)
{
    // Read before the record is moved from. The table entry made below is what lets a node be
    // found by id.
    const NodeId id = record.id;
    const quint32 index = nodes.append(std::move(record));
    table.insert(id, index);
    return index;
}

// Gives the chain of a node, making an empty one at first need. Resources get theirs when they are
// created or entered; a literal gets one if it becomes the subject of a statement.
quint32 Model::ModelPrivate::chainFor(quint32 subject)
{
    NodeRecord &record = nodes[subject];
    if (record.chain == None) {
        record.chain = quint32(chains.size());
        chains.emplace_back();
    }
    return record.chain;
}

// The node of this kind known under `uri`, else a new one. A null URI always means a new
// blank node: looking it up would merge every blank node into a resource written with
// rdf:about="". A new property or sequence takes the place (and id) of a resource already
// known under its URI.
quint32 Model::ModelPrivate::namedNode(Kind kind, QHash<QString, quint32> *known,
                                       const QString &uri)
{
    if (!uri.isNull()) {
        const auto it = known->constFind(uri);
        if (it != known->constEnd())
            return it.value();
        if (kind != ResourceKind) {
            const auto held = resources.constFind(uri);
            if (held != resources.constEnd()) {
                // The record is converted in place, so its index, id and chain stay the same and
                // statements that already refer to it remain valid.
                const quint32 index = held.value();
                NodeRecord &record = nodes[index];
                {
                    // The node given out so far stays what it was for those who asked for it
                    // by its kind; the next request for the record makes one of the new kind.
                    const std::lock_guard<std::mutex> lock(objectsLock);
                    // The key holds the index above the low 8 bits and the old kind within them:
                    // index 3 gives 768 plus the kind's value. Kinds must therefore stay below
                    // 256.
                    if (const NodePtr old = objects.take(index))
                        displaced.insert((quint64(index) << 8) | record.kind, old);
                }
                // Must follow the block above, which still needs the old kind for its key.
                record.kind = kind;
                record.anon = false;
                known->insert(uri, index);
                return index;
            }
        }
    }
    NodeRecord record;
    record.id = takeId();
    record.kind = kind;
    if (uri.isNull()) {
        // A blank node gets a unique generated name, so it can sit in the resources hash beside
        // named nodes without clashing.
        record.value = QUuid::createUuid().toString(QUuid::WithBraces);
        record.anon = true;
    } else {
        record.value = uri;
    }
    // Copied before the record is moved away, as both hashes below need it.
    const QString key = record.value;
    const quint32 index = appendNode(std::move(record));
    chainFor(index);
    resources.insert(key, index);
    // For a plain resource, known is the resources hash itself, which already has the entry.
    if (kind != ResourceKind)
        known->insert(key, index);
    return index;
}

quint32 Model::ModelPrivate::resourceNode(const QString &uri)
{
    return namedNode(ResourceKind, &resources, uri);
}

quint32 Model::ModelPrivate::propertyNode(const QString &uri)
{
    return namedNode(PropertyKind, &properties, uri);
}

quint32 Model::ModelPrivate::sequenceNode(const QString &uri)
{
    return namedNode(SequenceKind, &sequences, uri);
}

// Does no lookup: two calls with the same text make two records with different ids.
quint32 Model::ModelPrivate::literalNode(QString text)
{
    NodeRecord record;
    record.value = std::move(text);
    record.id = takeId();
    return appendNode(std::move(record));
}

// Makes a literal from what arena.close() returns and marks the record inArena. The code here gets
// literal text through the record's text(), not from value directly.
quint32 Model::ModelPrivate::arenaLiteral()
{
    NodeRecord record;
    record.value = arena.close();
    record.inArena = true;
    record.id = takeId();
    return appendNode(std::move(record));
}

// Returns the record index for a node handed in by a caller, adding a record if its id is not
// known yet. A null pointer or null node gives None.
quint32 Model::ModelPrivate::enter(const NodePtr &given)
{
    if (!given || given->isNull())
        return None;
    const quint32 held = table.find(given->id());
    if (held != None)
        return held;

    // The store keeps a clone instead of the caller's pointer. The record takes the clone's id,
    // which is what the table lookup above goes by next time.
    NodePtr node(given->clone());
    NodeRecord record;
    record.id = node->id();
    if (node->isResource()) {
        auto *resource = static_cast<Resource *>(node.get());
        // A vocabulary node is shared by all parses: the model binds a record of its own.
        if (resource->isFrozen())
            resource->detach();
        record.value = resource->uri();
        record.anon = resource->isAnon();
        // Sequence is tested before property, and a node that is neither becomes a plain resource.
        record.kind = node->isSequence() ? SequenceKind
                                         : node->isProperty() ? PropertyKind : ResourceKind;
    } else {
        record.value = node->text();
    }
    const QString uri = record.value;
    const Kind kind = record.kind;
    // A resource already known under its URI keeps its statements: they are found by URI.
    quint32 chain = None;
    if (kind != LiteralKind) {
        // Looked up before this node is inserted under the same URI. Two nodes with ids 10 and 20
        // and one URI thus get two records but a single chain.
        const auto known = resources.constFind(uri);
        if (known != resources.constEnd())
            chain = nodes[known.value()].chain;
    }
    const quint32 index = appendNode(std::move(record));
    if (kind != LiteralKind) {
        if (chain != None)
            nodes[index].chain = chain;
        else
            chainFor(index);
        // Replaces an older record of the same URI in the hash. Both have the same chain, so a
        // lookup by URI still reaches all the statements.
        resources.insert(uri, index);
        if (kind == PropertyKind) {
            properties.insert(uri, index);
            // Counts properties entered from a caller's node; namedNode() adds to the properties
            // hash without counting.
            ++propertyEntries;
        } else if (kind == SequenceKind) {
            sequences.insert(uri, index);
        }
        auto *resource = static_cast<Resource *>(node.get());
        resource->setModel(handle());
        // Lets chainOf() go from the resource straight to its record without hashing the URI.
        resource->bindIndex(this, index);
    }
    const std::lock_guard<std::mutex> lock(objectsLock);
    // Registers the clone as the record's object, so nodeObject() returns it instead of making
    // another.
    objects.insert(index, node);
    return index;
}

// Finds the statement joining exactly these three records, or returns None. It compares record
// indexes, so nodes that share a URI but have separate records count as different.
quint32 Model::ModelPrivate::findStatement(const StatementKey &key) const
{
    if (key.subject >= nodes.size())
        return None;
    const quint32 chain = nodes[key.subject].chain;
    if (chain == None)
        return None;
    // Short chains are walked, while longer ones have their statements in keyedStatements. The
    // subject is compared as well, because a chain can hold statements of several records with one
    // URI.
    if (chains[chain].count <= ShortChain) {
        for (quint32 at = chains[chain].first; at != None;) {
            const StatementRecord &s = statementRecords[at];
            if (s.subject == key.subject && s.predicate == key.predicate && s.object == key.object)
                return at;
            at = s.next;
        }
        return None;
    }
    const auto it = keyedStatements.constFind(key);
    return it != keyedStatements.constEnd() ? it.value() : None;
}

// Returns the existing index when the statement is already there. Pass freshObject as true only
// for an object record that was just made, since no statement can refer to it yet and the search
// can be skipped.
quint32 Model::ModelPrivate::addStatement(quint32 subject, quint32 predicate, quint32 object,
                                          bool freshObject)
{
    const StatementKey key{subject, predicate, object};
    if (!freshObject) {
        const quint32 found = findStatement(key);
        if (found != None)
            return found;
    }
    const quint32 chainIndex = chainFor(subject);
    const quint32 index = statementRecords.append({subject, predicate, object, None});
    ++statementCount;
    Chain &chain = chains[chainIndex];
    // Appending at the end keeps a chain in the order its statements were added, which decides
    // what the "first" match is in queries.
    if (chain.last == None)
        chain.first = index;
    else
        statementRecords[chain.last].next = index;
    chain.last = index;
    ++chain.count;
    // The statement that takes the chain past ShortChain brings all the earlier ones into the hash
    // with it; later ones add just themselves. If removals shorten the chain and it grows again,
    // this pass runs again and overwrites equal keys.
    if (chain.count == ShortChain + 1) {
        for (quint32 at = chain.first; at != None; at = statementRecords[at].next) {
            const StatementRecord &s = statementRecords[at];
            keyedStatements.insert({s.subject, s.predicate, s.object}, at);
        }
    } else if (chain.count > ShortChain) {
        keyedStatements.insert(key, index);
    }
    const NodeRecord &objectRecord = nodes[object];
    const NodeRecord &predicateRecord = nodes[predicate];
    // The predicate is compared by URI text, so any record of rdf:type counts. The index is kept
    // under the object's URI, for subjectsWithType().
    if (objectRecord.kind != LiteralKind
        && QStringView(predicateRecord.value) == RDFVocab::self()->type()->uriView())
        typeStatements[objectRecord.value].append(index);
    return index;
}

// Unlinks a statement but leaves its record in place, so the indexes of other statements stay
// valid. The index must be of a statement not yet removed, as its subject is used to find the
// chain.
void Model::ModelPrivate::removeStatement(quint32 index)
{
    StatementRecord &removed = statementRecords[index];
    // Copied now because the subject is cleared before the end.
    const StatementKey key{removed.subject, removed.predicate, removed.object};
    Chain &chain = chains[nodes[removed.subject].chain];
    quint32 previous = None;
    // Links go forward only, so the predecessor has to be searched for. In a chain A, B, C,
    // removing B links A to C, and removing C makes B the last.
    for (quint32 at = chain.first; at != None; at = statementRecords[at].next) {
        if (at == index)
            break;
        previous = at;
    }
    if (previous == None)
        chain.first = removed.next;
    else
        statementRecords[previous].next = removed.next;
    // When the removed statement was the only one, previous is None and the chain becomes empty at
    // both ends.
    if (chain.last == index)
        chain.last = previous;
    --chain.count;
    const NodeRecord &object = nodes[removed.object];
    if (object.kind != LiteralKind) {
        const auto types = typeStatements.find(object.value);
        // Done whatever the predicate was; for a statement that is not in the list this removes
        // nothing.
        if (types != typeStatements.end())
            types->removeAll(index);
    }
    keyedStatements.remove(key);
    // A subject of None marks the record as removed, which statementsInReadingOrder() checks.
    removed.subject = None;
    removed.next = None;
    --statementCount;
    const std::lock_guard<std::mutex> lock(objectsLock);
    // Drops the cached object; anyone still holding a pointer to it keeps it alive.
    statementObjects.remove(index);
}

// Finds the statements' chain for a resource, using the index bound to it when it belongs to this
// store. Others, such as vocabulary nodes, are looked up by URI. None means a null resource or an
// unknown URI.
quint32 Model::ModelPrivate::chainOf(const Resource *resource) const
{
    if (!resource || resource->isNull())
        return None;
    quint32 index = None;
    if (!resource->indexIn(this, &index)) {
        const auto it = resources.constFind(resource->uri());
        if (it == resources.constEnd())
            return None;
        index = it.value();
    }
    return nodes[index].chain;
}

// Gives a null string for an unknown id and for a node that is not a literal.
QString Model::ModelPrivate::textOf(NodeId id) const
{
    const quint32 index = table.find(id);
    if (index == None || nodes[index].kind != LiteralKind)
        return QString();
    return nodes[index].text();
}

// Builds a new object without caching it. The kind is passed separately because a displaced object
// is made with a kind its record no longer has. Both callers hold objectsLock, so this must not
// take it.
NodePtr Model::ModelPrivate::makeObject(quint32 index, Kind kind) const
{
    const NodeRecord &record = nodes[index];
    ResourcePtr resource;
    switch (kind) {
    case LiteralKind:
        return LiteralPtr::create(record.text(), record.id);
    case ResourceKind:
        resource = ResourcePtr::create(record.value, record.id, record.anon);
        break;
    case PropertyKind:
        resource = PropertyPtr::create(record.value, record.id, record.anon);
        break;
    case SequenceKind:
        resource = SequencePtr::create(record.value, record.id, record.anon);
        break;
    }
    // Literals have returned by now; the rest need the store and index to answer queries about
    // their statements.
    resource->setModel(handle());
    resource->bindIndex(this, index);
    return resource;
}

NodePtr Model::ModelPrivate::nodeObject(quint32 index) const
{
    // Held over both lookup and creation, so concurrent callers get the same object.
    const std::lock_guard<std::mutex> lock(objectsLock);
    NodePtr &object = objects[index];
    if (!object)
        object = makeObject(index, nodes[index].kind);
    return object;
}

NodePtr Model::ModelPrivate::nodeObject(quint32 index, Kind kind) const
{
    // Delegates before locking: the mutex is not recursive, and the other overload takes it too.
    if (nodes[index].kind == kind)
        return nodeObject(index);
    // A sequence or property whose record another kind took over later.
    const std::lock_guard<std::mutex> lock(objectsLock);
    NodePtr &object = displaced[(quint64(index) << 8) | kind];
    if (!object)
        object = makeObject(index, kind);
    return object;
}

StatementPtr Model::ModelPrivate::statementObject(quint32 index) const
{
    const std::lock_guard<std::mutex> lock(objectsLock);
    StatementPtr &object = statementObjects[index];
    if (!object) {
        const StatementRecord &s = statementRecords[index];
        // Receives ids and the store's self pointer instead of node objects, so listing statements
        // does not build their nodes here.
        object = StatementPtr(new Statement(nodes[s.subject].id, nodes[s.predicate].id,
                                            nodes[s.object].id, self));
    }
    return object;
}

Model::Model()
    : d(new ModelPrivate)
{
    // Cannot be done in ModelPrivate's constructor, where no shared pointer owns the store yet.
    d->self = d;
}

Model::Model(const QSharedPointer<ModelPrivate> &d)
    : d(d)
{
}

Model::Model(const Model &other) = default;
Model &Model::operator=(const Model &other) = default;
Model::~Model() = default;

ResourcePtr Model::createResource(const QString &uri)
{
    // The object has the record's current kind, so a URI already known as a property or sequence
    // yields that object, seen as a Resource. A null URI gives a new blank node each time.
    return d->nodeObject(d->resourceNode(uri)).staticCast<Resource>();
}

PropertyPtr Model::createProperty(const QString &uri)
{
    // Asks for the kind explicitly: if a sequence later took over the record, the plain lookup
    // would return a sequence, which the static cast would wrongly treat as a property.
    return d->nodeObject(d->propertyNode(uri), ModelPrivate::PropertyKind).staticCast<Property>();
}

quint64 Model::propertyEntries() const
{
    return d->propertyEntries;
}

SequencePtr Model::createSequence(const QString &uri)
{
    return d->nodeObject(d->sequenceNode(uri), ModelPrivate::SequenceKind).staticCast<Sequence>();
}

LiteralPtr Model::createLiteral(const QString &text)
{
    return d->nodeObject(d->literalNode(text)).staticCast<Literal>();
}

StatementPtr Model::addStatement(ResourcePtr subject, PropertyPtr predicate, NodePtr object)
{
    // Checked up front because enter() returns None for a null node, and None must not be used as
    // a record index.
    if (!subject || !predicate || !object || subject->isNull() || predicate->isNull()
        || object->isNull())
        return d->nullStatement;
    const quint32 s = d->enter(subject);
    const quint32 p = d->enter(predicate);
    const quint32 o = d->enter(object);
    // Adding an equal statement again returns the object of the existing one.
    return d->statementObject(d->addStatement(s, p, o, false));
}

// Finds the nodes by id, not by URI, and adds no records. If a node or the statement is unknown,
// nothing happens.
void Model::removeStatement(ResourcePtr subject, PropertyPtr predicate, NodePtr object)
{
    if (!subject || !predicate || !object)
        return;
    const ModelPrivate::StatementKey key{d->nodeIndex(subject->id()),
                                         d->nodeIndex(predicate->id()),
                                         d->nodeIndex(object->id())};
    if (key.subject == ModelPrivate::None || key.predicate == ModelPrivate::None
        || key.object == ModelPrivate::None)
        return;
    const quint32 index = d->findStatement(key);
    if (index != ModelPrivate::None)
        d->removeStatement(index);
}

void Model::removeStatement(StatementPtr statement)
{
    if (statement)
        removeStatement(statement->subject(), statement->predicate(), statement->object());
}

bool Model::isEmpty() const
{
    // Uses the live count, since removed statements still occupy their records.
    return d->statementCount == 0;
}

// Starts from the statements indexed under the type's URI, then checks each predicate and object
// again by the rules for named and anonymous nodes.
std::vector<quint32> Model::ModelPrivate::subjectsWithType(const Resource *type) const
{
    std::vector<quint32> subjects;
    const auto candidates = typeStatements.constFind(type->uri());
    if (candidates == typeStatements.constEnd())
        return subjects;
    const PredicateMatch typeProperty(*this, RDFVocab::self()->type().get());
    // In the order of the subjects' ids, which follow the order in which the reader met the
    // nodes, so "the first channel" is the same every run.
    std::vector<std::pair<NodeId, quint32>> found;
    found.reserve(size_t(candidates.value().size()));
    for (const quint32 index : candidates.value()) {
        const StatementRecord &s = statementRecords[index];
        if (!matches(s.predicate, typeProperty))
            continue;
        const NodeRecord &object = nodes[s.object];
        if (object.kind == LiteralKind || !sameResource(object, *type))
            continue;
        const NodeRecord &subject = nodes[s.subject];
        // A literal subject sorts with id 0, ahead of the resources; resourcesWithType() turns it
        // into the null resource.
        found.emplace_back(subject.kind == LiteralKind ? 0 : subject.id, s.subject);
    }
    std::sort(found.begin(), found.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    subjects.reserve(found.size());
    for (const auto &entry : found)
        subjects.push_back(entry.second);
    return subjects;
}

// The first statement with the property decides: if its object is not a literal the result is
// null, even if a later one has text.
QString Model::ModelPrivate::firstText(quint32 subject, const PredicateMatch &match) const
{
    for (quint32 at = firstStatement(nodes[subject].chain); at != None;) {
        const StatementRecord &s = statementRecords[at];
        if (matches(s.predicate, match)) {
            const NodeRecord &object = nodes[s.object];
            return object.kind == LiteralKind ? object.text() : QString();
        }
        at = s.next;
    }
    return QString();
}

// Sorts live statements by subject id, then predicate id, then object id. Records 0 (12, 7, 30), 1
// (10, 8, 31) and 2 (10, 7, 32) come out as 2, 1, 0.
std::vector<quint32> Model::ModelPrivate::statementsInReadingOrder() const
{
    using Entry = std::tuple<NodeId, NodeId, NodeId, quint32>;
    std::vector<Entry> entries;
    entries.reserve(size_t(statementCount));
    for (quint32 i = 0; i < statementRecords.size(); ++i) {
        const StatementRecord &s = statementRecords[i];
        if (s.subject == None)
            continue; // removed
        entries.emplace_back(nodes[s.subject].id, nodes[s.predicate].id, nodes[s.object].id, i);
    }
    std::sort(entries.begin(), entries.end());
    std::vector<quint32> order;
    order.reserve(entries.size());
    for (const Entry &entry : entries)
        order.push_back(std::get<3>(entry));
    return order;
}

QList<ResourcePtr> Model::resourcesWithType(ResourcePtr type) const
{
    if (!type)
        return {};
    const std::vector<quint32> subjects = d->subjectsWithType(type.get());
    QList<ResourcePtr> result;
    result.reserve(qsizetype(subjects.size()));
    for (const quint32 subject : subjects) {
        // Keeps the entry's place in the list without casting a literal object to Resource.
        if (d->node(subject).kind == ModelPrivate::LiteralKind)
            result.append(d->nullResource);
        else
            result.append(d->nodeObject(subject).staticCast<Resource>());
    }
    return result;
}

QList<StatementPtr> Model::statements() const
{
    // Reading order, whatever order the records were added in.
    const std::vector<quint32> order = d->statementsInReadingOrder();
    QList<StatementPtr> result;
    result.reserve(qsizetype(order.size()));
    for (const quint32 index : order)
        result.append(d->statementObject(index));
    return result;
}

NodePtr Model::nodeByID(NodeId id) const
{
    const quint32 index = d->nodeIndex(id);
    // An unknown id gives the shared null literal, so the result can be used without a pointer
    // check.
    return index != ModelPrivate::None ? d->nodeObject(index) : NodePtr(d->nullLiteral);
}

ResourcePtr Model::resourceByID(NodeId id) const
{
    const quint32 index = d->nodeIndex(id);
    // Accepts properties and sequences as well, as these are handed out as resources too.
    if (index != ModelPrivate::None && d->node(index).kind != ModelPrivate::LiteralKind)
        return d->nodeObject(index).staticCast<Resource>();
    return d->nullResource;
}

PropertyPtr Model::propertyByID(NodeId id) const
{
    const quint32 index = d->nodeIndex(id);
    // Goes by the kind the record has now, which makes the static cast below valid.
    if (index != ModelPrivate::None && d->node(index).kind == ModelPrivate::PropertyKind)
        return d->nodeObject(index).staticCast<Property>();
    return d->nullProperty;
}

LiteralPtr Model::literalByID(NodeId id) const
{
    const quint32 index = d->nodeIndex(id);
    if (index != ModelPrivate::None && d->node(index).kind == ModelPrivate::LiteralKind)
        return d->nodeObject(index).staticCast<Literal>();
    return d->nullLiteral;
}

bool Model::resourceHasProperty(const Resource *resource, PropertyPtr property) const
{
    if (!resource || !property)
        return false;
    // Built once before the loop, so the property's URI is resolved a single time however long the
    // chain is.
    const ModelPrivate::PredicateMatch match(*d, property.get());
    for (quint32 at = d->firstStatement(d->chainOf(resource)); at != ModelPrivate::None;) {
        const ModelPrivate::StatementRecord &s = d->statement(at);
        if (d->matches(s.predicate, match))
            return true;
        at = s.next;
    }
    return false;
}

StatementPtr Model::resourceProperty(const Resource *resource, PropertyPtr property) const
{
    if (!resource || !property)
        return d->nullStatement;
    const ModelPrivate::PredicateMatch match(*d, property.get());
    for (quint32 at = d->firstStatement(d->chainOf(resource)); at != ModelPrivate::None;) {
        const ModelPrivate::StatementRecord &s = d->statement(at);
        // Stops at the earliest added match; its Statement object is made or fetched just for that
        // one.
        if (d->matches(s.predicate, match))
            return d->statementObject(at);
        at = s.next;
    }
    return d->nullStatement;
}

// Collects every match in the order added. A null argument gives an empty list, not a list with a
// null statement.
QList<StatementPtr> Model::resourceProperties(const Resource *resource,
                                              PropertyPtr property) const
{
    QList<StatementPtr> result;
    if (!resource || !property)
        return result;
    const ModelPrivate::PredicateMatch match(*d, property.get());
    for (quint32 at = d->firstStatement(d->chainOf(resource)); at != ModelPrivate::None;) {
        const ModelPrivate::StatementRecord &s = d->statement(at);
        if (d->matches(s.predicate, match))
            result.append(d->statementObject(at));
        at = s.next;
    }
    return result;
}

// Reads straight from the records, without making Statement or Literal objects. As in firstText(),
// a first match that is not a literal gives a null string.
QString Model::resourceText(const Resource *resource, const Property *property) const
{
    if (!resource || !property)
        return QString();
    const ModelPrivate::PredicateMatch match(*d, property);
    for (quint32 at = d->firstStatement(d->chainOf(resource)); at != ModelPrivate::None;) {
        const ModelPrivate::StatementRecord &s = d->statement(at);
        if (d->matches(s.predicate, match)) {
            const ModelPrivate::NodeRecord &object = d->node(s.object);
            return object.kind == ModelPrivate::LiteralKind ? object.text() : QString();
        }
        at = s.next;
    }
    return QString();
}

QStringList Model::resourceTexts(const Resource *resource, const Property *property) const
{
    QStringList texts;
    if (!resource || !property)
        return texts;
    const ModelPrivate::PredicateMatch match(*d, property);
    for (quint32 at = d->firstStatement(d->chainOf(resource)); at != ModelPrivate::None;) {
        const ModelPrivate::StatementRecord &s = d->statement(at);
        if (d->matches(s.predicate, match)) {
            const ModelPrivate::NodeRecord &object = d->node(s.object);
            // Unlike resourceText(), this skips other objects and goes on. Null texts are left
            // out, while empty ones are kept.
            if (object.kind == ModelPrivate::LiteralKind && !object.value.isNull())
                texts.append(object.text());
        }
        at = s.next;
    }
    return texts;
}

quint32 Model::uriKey(const Resource *resource) const
{
    // Nodes that share a URI share the chain of its statements.
    return d->chainOf(resource);
}

quint32 Model::uriKeyCount() const
{
    // A key from uriKey() other than None is an index into chains, hence below this count. The
    // count grows as new URIs come in, so a table sized by it covers the keys given out so far.
    return quint32(d->chains.size());
}

bool Model::holds(const Resource *resource) const
{
    // Asks for a binding to this very store; a resource that merely has a URI known here is not
    // looked up.
    quint32 index = 0;
    return resource && resource->indexIn(d.get(), &index);
}

QString Model::debugInfo() const
{
    QString info;
    const QList<StatementPtr> all = statements();
    for (const StatementPtr &statement : all) {
        // Passing both URIs in one arg() call substitutes them together, so a "%2" inside the
        // subject's URI is not taken for a placeholder.
        info += u"<%1> <%2> "_s.arg(statement->subject()->uri(), statement->predicate()->uri());
        // Literals are printed in quotes and other nodes in angle brackets, as in <a> <b> "text"
        // against <a> <b> <c>.
        if (statement->object()->isLiteral())
            info += u"\"%1\"\n"_s.arg(statement->asString());
        else
            info += u"<%1>\n"_s.arg(statement->asResource()->uri());
    }
    return info;
}

} // namespace Orvelle::RDF
