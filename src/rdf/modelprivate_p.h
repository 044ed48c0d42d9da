#ifndef ORVELLE_RDF_MODELPRIVATE_P_H
#define ORVELLE_RDF_MODELPRIVATE_P_H

#include "core/blockarray_p.h"
#include "rdf/model_p.h"

#include <QHash>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>
#include <QWeakPointer>

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace Orvelle::RDF {

// The texts of a read's literals, back to back in large blocks: no allocation, header or slack
// per text, and one free per block when the graph goes. One text is open at a time; it grows
// in place and moves to a larger block when the current one is full.
class TextArena
{
public:
    void open() { m_start = m_used; }
    void append(QStringView text)
    {
        const size_t length = size_t(text.size());
        if (m_used + length > m_capacity)
            grow(length);
        std::copy_n(text.utf16(), length, m_block + m_used);
        m_used += length;
    }
    size_t openLength() const { return m_used - m_start; }
    // The open text, as a view of the block: whoever hands it out copies it.
    QString close() const
    {
        return QString::fromRawData(reinterpret_cast<const QChar *>(m_block + m_start),
                                    qsizetype(m_used - m_start));
    }
    // Gives back the room of the open text.
    void abandon() { m_used = m_start; }

private:
    void grow(size_t length)
    {
        const size_t open = m_used - m_start;
        m_nextSize = std::min<size_t>(m_nextSize * 2, MaxBlock);
        const size_t size = std::max(m_nextSize, open + length);
        std::unique_ptr<char16_t[]> block(new char16_t[size]); // left unwritten until used
        std::copy_n(m_block + m_start, open, block.get());
        m_block = block.get();
        m_blocks.push_back(std::move(block));
        m_capacity = size;
        m_start = 0;
        m_used = open;
    }

    static constexpr size_t MaxBlock = 32 * 1024; // characters: 64 KB, below the mmap threshold
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    char16_t *m_block = nullptr;
    size_t m_capacity = 0;
    size_t m_used = 0;
    size_t m_start = 0;
    size_t m_nextSize = 1024;
};

// Record positions by node id. Ids come from one counter, so the nodes of one document are
// nearly consecutive: they sit in a vector from the first id entered, which spares a hash
// lookup on every access; ids far below or beyond it go to a hash.
class NodeTable
{
public:
    static constexpr quint32 None = ~quint32(0);

    quint32 find(NodeId id) const
    {
        if (id >= base && id - base < dense.size())
            return dense[id - base];
        const auto it = sparse.constFind(id);
        return it != sparse.constEnd() ? it.value() : None;
    }

    void insert(NodeId id, quint32 index)
    {
        if (dense.empty() && sparse.isEmpty())
            base = id;
        if (id >= base) {
            const size_t at = id - base;
            if (at < dense.size()) {
                dense[at] = index;
                return;
            }
            if (at < dense.size() + std::max<size_t>(dense.size(), 1024)) {
                dense.resize(at + 1, None);
                dense[at] = index;
                return;
            }
        }
        sparse.insert(id, index);
    }

private:
    NodeId base = 0;
    std::vector<quint32> dense;
    QHash<NodeId, quint32> sparse;
};

// The store of one document's graph: every node and statement is a record in an array, named by
// its position; the node and statement objects of the interface are made only when asked for,
// once each. A literal costs its text and 40 bytes, a statement 16.
class Model::ModelPrivate
{
public:
    static constexpr quint32 None = ~quint32(0);

    enum Kind : quint8 { LiteralKind, ResourceKind, PropertyKind, SequenceKind };

    struct NodeRecord
    {
        QString value; // a resource's URI, a literal's text
        NodeId id = 0;
        quint32 chain = None; // the statements with this node's URI as subject
        Kind kind = LiteralKind;
        bool anon = false;
        bool inArena = false; // a literal's text that lives in the arena: copied when handed out

        QString text() const { return inArena ? QString(value.constData(), value.size()) : value; }
    };

    struct StatementRecord
    {
        quint32 subject; // None once removed
        quint32 predicate;
        quint32 object;
        quint32 next; // the next statement of the same subject, in the order added
    };

    // The statements of one subject URI, in the order added.
    struct Chain
    {
        quint32 first = None;
        quint32 last = None;
        quint32 count = 0;
    };

    struct StatementKey
    {
        quint32 subject;
        quint32 predicate;
        quint32 object;

        friend bool operator==(const StatementKey &a, const StatementKey &b)
        {
            return a.subject == b.subject && a.predicate == b.predicate && a.object == b.object;
        }
        friend size_t qHash(const StatementKey &key, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, key.subject, key.predicate, key.object);
        }
    };

    // What a query compares predicates with, read once per query. A named property matches
    // the property records of its URI, which share one chain: the comparison is of numbers.
    struct PredicateMatch
    {
        PredicateMatch(const ModelPrivate &model, const Resource *property);
        bool null;
        bool anon;
        NodeId id;
        quint32 uriChain; // the chain of the property's URI in the model, or None
    };

    ModelPrivate();
    ~ModelPrivate();

    // Building. Each returns the record of the node, made when missing.
    quint32 resourceNode(const QString &uri);
    quint32 propertyNode(const QString &uri);
    quint32 sequenceNode(const QString &uri);
    quint32 literalNode(QString text);
    // A literal with the text the arena holds open, which it closes.
    quint32 arenaLiteral();
    // The record of a node from outside, entered (as a clone bound to this model) when no
    // record has its id; None for a null node.
    quint32 enter(const NodePtr &node);
    // Adds the statement once; freshObject says the object is a literal just made, which no
    // statement can hold yet. Returns the statement's record.
    quint32 addStatement(quint32 subject, quint32 predicate, quint32 object, bool freshObject);
    void removeStatement(quint32 statement);

    // Reading.
    const NodeRecord &node(quint32 index) const { return nodes[index]; }
    quint32 nodeIndex(NodeId id) const { return table.find(id); }
    // The chain of the resource's URI, or None.
    quint32 chainOf(const Resource *resource) const;
    // The chain of the URI of a node that need not be in this model, or None.
    quint32 uriChain(const Resource *resource) const;
    quint32 firstStatement(quint32 chain) const
    {
        return chain == None ? None : chains[chain].first;
    }
    const StatementRecord &statement(quint32 index) const { return statementRecords[index]; }
    // As Resource::operator== on the property node under the statement's predicate id; a
    // statement whose predicate is not a property has the null property.
    bool matches(quint32 predicate, const PredicateMatch &match) const
    {
        const NodeRecord &record = nodes[predicate];
        const bool isProperty = record.kind == PropertyKind;
        if (match.null)
            return !isProperty;
        if (!isProperty)
            return false;
        if (record.anon || match.anon)
            return record.id == match.id;
        return match.uriChain != None && record.chain == match.uriChain;
    }
    // The subjects of the rdf:type statements naming this type, in the order of their ids.
    std::vector<quint32> subjectsWithType(const Resource *type) const;
    // The literal text of the subject's first statement that matches, else null.
    QString firstText(quint32 subject, const PredicateMatch &match) const;
    // Every statement, ordered by subject, predicate and object id.
    std::vector<quint32> statementsInReadingOrder() const;
    // Resource::operator== between a record and a node.
    static bool sameResource(const NodeRecord &record, const Resource &other);
    // The text of the node under this id when it is a literal, else null.
    QString textOf(NodeId id) const;
    quint32 findStatement(const StatementKey &key) const;

    // The objects of the interface, made on first request and kept.
    NodePtr nodeObject(quint32 index) const;
    // The node as this kind, which the record may have had before another took it over.
    NodePtr nodeObject(quint32 index, Kind kind) const;
    StatementPtr statementObject(quint32 index) const;
    Model handle() const;

    LiteralPtr nullLiteral;
    PropertyPtr nullProperty;
    ResourcePtr nullResource;
    StatementPtr nullStatement;

    QWeakPointer<ModelPrivate> self;
    const quint64 serial; // unique in the process, unlike the address
    TextArena arena; // before the records, which view it, so that it goes after them
    // In blocks of 1024 records.
    BlockArray<NodeRecord, 10> nodes;
    BlockArray<StatementRecord, 10> statementRecords;
    std::vector<Chain> chains;
    qsizetype statementCount = 0;
    NodeTable table;
    // Records by URI, as createResource, createProperty and createSequence find them again.
    QHash<QString, quint32> resources;
    QHash<QString, quint32> properties;
    QHash<QString, quint32> sequences;
    // rdf:type statements by the URI of their object, so type queries skip the others.
    QHash<QString, QList<quint32>> typeStatements;
    // A statement is found again by scanning its subject's chain, which is short and was just
    // touched; statements of longer chains are kept here by key as well.
    static constexpr quint32 ShortChain = 32;
    QHash<StatementKey, quint32> keyedStatements;
    // Counts properties entered from outside, which may take the place of one known by its URI.
    quint64 propertyEntries = 0;
    // Ids are taken from the process-wide counter in blocks: one atomic step per block.
    NodeId nextId = 0;
    NodeId idsEnd = 0;

private:
    NodeId takeId();
    quint32 appendNode(NodeRecord &&record);
    quint32 namedNode(Kind kind, QHash<QString, quint32> *known, const QString &uri);
    quint32 chainFor(quint32 subject);
    NodePtr makeObject(quint32 index, Kind kind) const;

    mutable std::mutex objectsLock; // one feed may be read on several threads at once
    mutable QHash<quint32, NodePtr> objects;
    mutable QHash<quint32, StatementPtr> statementObjects;
    mutable QHash<quint64, NodePtr> displaced; // by record and kind: (index << 8) | kind
};

} // namespace Orvelle::RDF

#endif
