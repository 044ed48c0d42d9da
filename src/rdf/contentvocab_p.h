#ifndef ORVELLE_RDF_CONTENTVOCAB_P_H
#define ORVELLE_RDF_CONTENTVOCAB_P_H

#include <Orvelle/core/orvelleglobal.h>

#include <QSharedPointer>
#include <QString>

#include <memory>

namespace Orvelle::RDF {

class Property;
using PropertyPtr = QSharedPointer<Property>;

/// Terms of the RSS 1.0 content module.
/// The nodes belong to no model and match model nodes by URI.
class ContentVocab
{
public:
    ContentVocab();
    ~ContentVocab();
    Q_DISABLE_COPY(ContentVocab)

    /// The instance, created on first use and deleted with the application object.
    static ContentVocab *self();

    PropertyPtr encoded() const;

private:
    class ContentVocabPrivate;
    std::unique_ptr<ContentVocabPrivate> d;
};

} // namespace Orvelle::RDF

#endif
