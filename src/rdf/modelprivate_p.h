#ifndef ORVELLE_RDF_MODELPRIVATE_P_H
#define ORVELLE_RDF_MODELPRIVATE_P_H

#include "rdf/model_p.h"
#include "rdf/nodevisitor_p.h"

#include <QHash>
#include <QHashFunctions>
#include <QList>
#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

namespace Orvelle::RDF {

// A statement is identified by its three node ids.
struct StatementKey
{
    NodeId subjectId;
    NodeId predicateId;
    NodeId objectId;

    friend bool operator==(const StatementKey &a, const StatementKey &b)
    {
        return a.subjectId == b.subjectId && a.predicateId == b.predicateId
            && a.objectId == b.objectId;
    }
};

inline size_t qHash(const StatementKey &key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.subjectId, key.predicateId, key.objectId);
}

// Nodes by id. Ids come from one counter, so the nodes of one document are nearly
// consecutive: they sit in a vector from the first id entered, which spares a hash lookup
// (and its cache miss) on every access; ids far below or beyond it go to a hash.
class NodeTable
{
public:
    /// The node under this id, or nullptr.
    const NodePtr *find(NodeId id) const
    {
        if (id >= base && id - base < dense.size()) {
            const NodePtr &node = dense[id - base];
            return node ? &node : nullptr;
        }
        const auto it = sparse.constFind(id);
        return it != sparse.constEnd() ? &it.value() : nullptr;
    }

    /// The place for this id, empty when no node is there yet.
    NodePtr &slot(NodeId id)
    {
        if (dense.empty() && sparse.isEmpty())
            base = id;
        if (id >= base) {
            const size_t index = id - base;
            if (index < dense.size())
                return dense[index];
            if (index < dense.size() + std::max<size_t>(dense.size(), 1024)) {
                dense.resize(index + 1);
                return dense[index];
            }
        }
        return sparse[id];
    }

    void clear()
    {
        dense.clear(); // front to back: in the order of the ids, the order the nodes were made
        sparse.clear();
    }

private:
    NodeId base = 0;
    std::vector<NodePtr> dense;
    QHash<NodeId, NodePtr> sparse;
};

class Model::ModelPrivate
{
public:
    // A statement as its subject lists it, with its predicate node resolved when it was added.
    // The resolved node stands for statement->predicate() as long as no node of the model has
    // been replaced since (stamp == nodeReplacements), which spares a node lookup for every
    // statement a property query passes over.
    // The node is held by the node table for as long as the stamp is current.
    struct SubjectEntry
    {
        quint32 statement; // position in statementList
        const Property *predicate;
        quint64 stamp;
    };

    class AddToHashesVisitor : public NodeVisitor
    {
    public:
        explicit AddToHashesVisitor(ModelPrivate *p);
        bool visitNode(NodePtr node) override;
        bool visitResource(ResourcePtr resource) override;
        bool visitProperty(PropertyPtr property) override;
        bool visitSequence(SequencePtr sequence) override;

    private:
        ModelPrivate *p;
    };

    ModelPrivate();
    ~ModelPrivate();

    // Enters a node of any kind, through the visitor.
    void addToHashes(NodePtr node);
    void insertNode(const NodePtr &node);
    void insertResource(const ResourcePtr &resource);

    LiteralPtr nullLiteral;
    PropertyPtr nullProperty;
    ResourcePtr nullResource;
    StatementPtr nullStatement;
    // Every statement once, in the order added (removed ones leave a null entry); the indexes
    // hold positions in it. The model thus holds one reference a statement, and frees them in
    // the order they were made rather than in the random order of a hash.
    std::vector<StatementPtr> statementList;
    qsizetype statementCount = 0;
    // A statement is found again by scanning the list of its subject, which is short and was
    // just touched: a hash over every statement missed the cache on each insert of a large
    // feed. Statements of longer lists, and those listed under another model's view of their
    // subject, are kept here by key instead.
    static constexpr qsizetype ShortList = 32;
    QHash<StatementKey, quint32> keyedStatements;
    static constexpr quint32 NoStatement = ~quint32(0);
    // The position of the statement with this key; subjects is the list of its subject, or null.
    quint32 findStatement(const StatementKey &key, const QList<SubjectEntry> *subjects) const;
    StatementKey keyOf(quint32 index) const;
    const StatementPtr &statementAt(quint32 index) const { return statementList[index]; }
    bool hasPredicate(const SubjectEntry &entry, const Property &property) const;

    QList<SubjectEntry> &subjectList(const QString &uri);

    QHash<QString, QList<SubjectEntry>> statementsBySubject;
    // The list last appended to: a reader adds the statements of one subject in a row. The
    // pointer stays valid while no key is added (keys are never removed).
    QString lastSubjectUri;
    QList<SubjectEntry> *lastSubjectList = nullptr;
    qsizetype lastSubjectCount = -1;
    // rdf:type statements by the URI of their object, so type queries skip the other statements.
    QHash<QString, QList<quint32>> typeStatements;
    NodeTable nodes;
    QHash<QString, ResourcePtr> resources;
    QHash<QString, PropertyPtr> properties;
    QHash<QString, SequencePtr> sequences;
    std::unique_ptr<AddToHashesVisitor> visitor;
    // Counts nodes entries overwritten by a node with the same id; see SubjectEntry.
    quint64 nodeReplacements = 0;
    // Counts properties entered from outside, which may take the place of one known by its URI.
    quint64 propertyEntries = 0;
};

} // namespace Orvelle::RDF

#endif
