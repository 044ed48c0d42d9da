#ifndef ORVELLE_RDF_RDFXMLREADER_P_H
#define ORVELLE_RDF_RDFXMLREADER_P_H

#include <Orvelle/core/orvelleglobal.h>

#include <QSharedPointer>

class QDomDocument;
class QDomElement;

namespace Orvelle::RDF {

class Model;
class PredicateCache;
class Resource;
using ResourcePtr = QSharedPointer<Resource>;

/// Reads the RDF/XML subset that RSS 0.90 and 1.0 use: typed node elements, about and
/// resource attributes, literal and nested property elements, and rdf:Seq members.
class RdfXmlReader
{
public:
    /// A new model with every node element below the document element.
    Model readModel(const QDomDocument &document) const;
    /// The node that element describes, with its statements added to model. Iterative, so
    /// nesting depth is bounded by memory, not by the stack.
    ResourcePtr readResource(Model &model, const QDomElement &element) const;

private:
    ResourcePtr readResource(Model &model, const QDomElement &element,
                             PredicateCache &predicates) const;
};

} // namespace Orvelle::RDF

#endif
