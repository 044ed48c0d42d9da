#ifndef ORVELLE_RDF_RDFXMLREADER_P_H
#define ORVELLE_RDF_RDFXMLREADER_P_H

#include <Orvelle/core/orvelleglobal.h>

#include <QSharedPointer>
#include <QString>

class QByteArray;
class QDomDocument;
class QDomElement;

namespace Orvelle::RDF {

class Model;
class PredicateCache;
class Resource;
using ResourcePtr = QSharedPointer<Resource>;

/// Reads the RDF/XML subset that RSS 0.90 and 1.0 use: typed node elements, about and
/// resource attributes, literal and nested property elements, and rdf:Seq members.
/// Items the parser numbers in document order before it reads the graph: each element named
/// itemName in itemNamespace gets a last child element indexName in indexNamespace holding its
/// position among them.
struct ItemNumbering
{
    QString itemNamespace;
    QString itemName;
    QString indexNamespace;
    QString indexName;
};

/// Numbers the items of `document` as ItemNumbering says.
void numberItems(QDomDocument &document, const ItemNumbering &numbering);

class RdfXmlReader
{
public:
    /// A new model with every node element below the document element.
    Model readModel(const QDomDocument &document) const;
    /// The same model, read from the bytes without a tree, into *model, for the tree that the
    /// numbering gives. False, with *model untouched, where only the tree gives that model or
    /// the bytes are not well-formed: a document type declaration or entity reference, a
    /// numbered item that is a property element, a literal holding markup, a property element
    /// with several elements in it, or two attributes of one element with the same local name
    /// where about or resource is read. The bytes must have passed the hostile-input pre-scan.
    bool readModel(const QByteArray &bytes, const ItemNumbering &numbering, Model *model) const;
    /// The node that element describes, with its statements added to model. Iterative, so
    /// nesting depth is bounded by memory, not by the stack.
    ResourcePtr readResource(Model &model, const QDomElement &element) const;

private:
    ResourcePtr readResource(Model &model, const QDomElement &element,
                             PredicateCache &predicates) const;
};

} // namespace Orvelle::RDF

#endif
