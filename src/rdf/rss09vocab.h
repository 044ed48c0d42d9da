#ifndef ORVELLE_RDF_RSS09VOCAB_H
#define ORVELLE_RDF_RSS09VOCAB_H

#include <Orvelle/core/orvelleglobal.h>

#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace Orvelle::RDF {

class Property;
class Resource;
/// Shared handle on an RDF property.
using PropertyPtr = QSharedPointer<Property>;
/// Shared handle on an RDF resource.
using ResourcePtr = QSharedPointer<Resource>;

/// Terms of the RSS 0.90 namespace, for recognising and converting RSS 0.90 graphs.
/// The nodes belong to no model and match model nodes by URI.
class ORVELLE_EXPORT RSS09Vocab
{
public:
    RSS09Vocab();
    ~RSS09Vocab();
    Q_DISABLE_COPY(RSS09Vocab)

    /// The instance, created on first use and deleted with the application object.
    static RSS09Vocab *self();

    /// The namespace, "http://my.netscape.com/rdf/simple/0.9/".
    const QString &namespaceURI() const;
    /// The title property.
    PropertyPtr title() const;
    /// The description property.
    PropertyPtr description() const;
    /// The link property.
    PropertyPtr link() const;
    /// The name property (of a text input).
    PropertyPtr name() const;
    /// The url property (of an image).
    PropertyPtr url() const;
    /// The image property.
    PropertyPtr image() const;
    /// The textinput property.
    PropertyPtr textinput() const;
    /// The item class.
    ResourcePtr item() const;
    /// The channel class.
    ResourcePtr channel() const;

    /// URIs of the two classes: item, then channel.
    QStringList classes() const;
    /// URIs of the seven properties: title, link, description, name, url, image, textinput.
    QStringList properties() const;

private:
    class RSS09VocabPrivate;
    std::unique_ptr<RSS09VocabPrivate> d;
};

} // namespace Orvelle::RDF

#endif
