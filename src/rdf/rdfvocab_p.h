#ifndef ORVELLE_RDF_RDFVOCAB_P_H
#define ORVELLE_RDF_RDFVOCAB_P_H

#include <Orvelle/core/orvelleglobal.h>

#include <QSharedPointer>
#include <QString>

#include <memory>

namespace Orvelle::RDF {

class Property;
using PropertyPtr = QSharedPointer<Property>;
class Resource;
using ResourcePtr = QSharedPointer<Resource>;

/// Terms of the RDF syntax namespace.
/// The nodes belong to no model and match model nodes by URI.
class RDFVocab
{
public:
    RDFVocab();
    ~RDFVocab();
    Q_DISABLE_COPY(RDFVocab)

    /// The instance, created on first use and deleted with the application object.
    static RDFVocab *self();

    QString namespaceURI() const;
    ResourcePtr seq() const;
    PropertyPtr type() const;
    PropertyPtr li() const;

private:
    class RDFVocabPrivate;
    std::unique_ptr<RDFVocabPrivate> d;
};

} // namespace Orvelle::RDF

#endif
