#ifndef ORVELLE_RDF_RESOURCEPRIVATE_P_H
#define ORVELLE_RDF_RESOURCEPRIVATE_P_H

#include "rdf/model_p.h"
#include "rdf/modelprivate_p.h"
#include "rdf/resource_p.h"

#include <QString>
#include <QWeakPointer>

namespace Orvelle::RDF {

class Resource::ResourcePrivate
{
public:
    QString uri;
    // Weak: a node never keeps its graph alive.
    QWeakPointer<Model::ModelPrivate> model;
    bool isAnon = false;
    // A vocabulary node, read by every parse on any thread: nothing writes its record.
    bool frozen = false;
    NodeId id = 0;
    // The model that holds this node under a record of its own, and that record.
    const void *indexedBy = nullptr;
    quint32 index = 0;
};

} // namespace Orvelle::RDF

#endif
