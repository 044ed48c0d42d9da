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
    struct SubjectEntry
    {
        StatementPtr statement;
        PropertyPtr predicate;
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
    QHash<StatementKey, StatementPtr> statements;
    bool hasPredicate(const SubjectEntry &entry, const Property &property) const;

    QList<SubjectEntry> &subjectList(const QString &uri);

    QHash<QString, QList<SubjectEntry>> statementsBySubject;
    // The list last appended to: a reader adds the statements of one subject in a row. The
    // pointer stays valid while no key is added (keys are never removed).
    QString lastSubjectUri;
    QList<SubjectEntry> *lastSubjectList = nullptr;
    qsizetype lastSubjectCount = -1;
    // rdf:type statements by the URI of their object, so type queries skip the other statements.
    QHash<QString, QList<StatementPtr>> typeStatements;
    NodeTable nodes;
    QHash<QString, ResourcePtr> resources;
    QHash<QString, PropertyPtr> properties;
    QHash<QString, SequencePtr> sequences;
    std::unique_ptr<AddToHashesVisitor> visitor;
    // Counts nodes entries overwritten by a node with the same id; see SubjectEntry.
    quint64 nodeReplacements = 0;
};

} // namespace Orvelle::RDF

#endif
