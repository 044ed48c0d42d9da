#ifndef ORVELLE_RDF_ORVELLEVOCAB_P_H
#define ORVELLE_RDF_ORVELLEVOCAB_P_H

#include <Orvelle/core/orvelleglobal.h>

#include <QSharedPointer>
#include <QString>

#include <memory>

namespace Orvelle::RDF {

class Property;
using PropertyPtr = QSharedPointer<Property>;

/// Terms of the RSS 1.0 update-schedule module (syn: elements).
/// The nodes belong to no model and match model nodes by URI.
class OrvelleVocab
{
public:
    OrvelleVocab();
    ~OrvelleVocab();
    Q_DISABLE_COPY(OrvelleVocab)

    /// The instance, created on first use and deleted with the application object.
    static OrvelleVocab *self();

    PropertyPtr updatePeriod() const;
    PropertyPtr updateFrequency() const;
    PropertyPtr updateBase() const;

private:
    class OrvelleVocabPrivate;
    std::unique_ptr<OrvelleVocabPrivate> d;
};

} // namespace Orvelle::RDF

#endif
