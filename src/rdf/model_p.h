#ifndef ORVELLE_RDF_MODEL_P_H
#define ORVELLE_RDF_MODEL_P_H

#include "rdf/model.h"
#include "rdf/nodevisitor.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace Orvelle::RDF {

class Model::ModelPrivate
{
public:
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

    void addToHashes(NodePtr node);
    static QString statementKey(unsigned int subjectId, unsigned int predicateId,
                                unsigned int objectId);

    LiteralPtr nullLiteral;
    PropertyPtr nullProperty;
    ResourcePtr nullResource;
    StatementPtr nullStatement;
    QHash<QString, StatementPtr> statements;
    QHash<QString, QList<StatementPtr>> statementsBySubject;
    QHash<unsigned int, NodePtr> nodes;
    QHash<QString, ResourcePtr> resources;
    QHash<QString, PropertyPtr> properties;
    QHash<QString, SequencePtr> sequences;
    std::unique_ptr<AddToHashesVisitor> visitor;
};

} // namespace Orvelle::RDF

#endif
