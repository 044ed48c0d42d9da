#ifndef ORVELLE_RDF_RSSVOCAB_P_H
#define ORVELLE_RDF_RSSVOCAB_P_H

#include <Orvelle/core/orvelleglobal.h>

#include <QSharedPointer>
#include <QString>

#include <memory>

namespace Orvelle::RDF {

class Property;
using PropertyPtr = QSharedPointer<Property>;
class Resource;
using ResourcePtr = QSharedPointer<Resource>;

/// Terms of the RSS 1.0 namespace.
/// The nodes belong to no model and match model nodes by URI.
class RSSVocab
{
public:
    RSSVocab();
    ~RSSVocab();
    Q_DISABLE_COPY(RSSVocab)

    /// The instance, created on first use and deleted with the application object.
    static RSSVocab *self();

    PropertyPtr title() const;
    PropertyPtr link() const;
    PropertyPtr description() const;
    PropertyPtr name() const;
    PropertyPtr url() const;
    PropertyPtr image() const;
    PropertyPtr textinput() const;
    PropertyPtr items() const;
    ResourcePtr channel() const;
    ResourcePtr item() const;

private:
    class RSSVocabPrivate;
    std::unique_ptr<RSSVocabPrivate> d;
};

} // namespace Orvelle::RDF

#endif
