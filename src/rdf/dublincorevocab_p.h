#ifndef ORVELLE_RDF_DUBLINCOREVOCAB_P_H
#define ORVELLE_RDF_DUBLINCOREVOCAB_P_H

#include <Orvelle/core/orvelleglobal.h>

#include <QSharedPointer>
#include <QString>

#include <memory>

namespace Orvelle::RDF {

class Property;
using PropertyPtr = QSharedPointer<Property>;

/// Terms of the Dublin Core element set 1.1.
/// The nodes belong to no model and match model nodes by URI.
class DublinCoreVocab
{
public:
    DublinCoreVocab();
    ~DublinCoreVocab();
    Q_DISABLE_COPY(DublinCoreVocab)

    /// The instance, created on first use and deleted with the application object.
    static DublinCoreVocab *self();

    PropertyPtr contributor() const;
    PropertyPtr coverage() const;
    PropertyPtr creator() const;
    PropertyPtr date() const;
    PropertyPtr description() const;
    PropertyPtr format() const;
    PropertyPtr identifier() const;
    PropertyPtr language() const;
    PropertyPtr publisher() const;
    PropertyPtr relation() const;
    PropertyPtr rights() const;
    PropertyPtr source() const;
    PropertyPtr subject() const;
    PropertyPtr title() const;
    PropertyPtr type() const;

private:
    class DublinCoreVocabPrivate;
    std::unique_ptr<DublinCoreVocabPrivate> d;
};

} // namespace Orvelle::RDF

#endif
