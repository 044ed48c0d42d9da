#ifndef ORVELLE_MAPPER_FEEDRDFIMPL_P_H
#define ORVELLE_MAPPER_FEEDRDFIMPL_P_H

#include <Orvelle/model/feed.h>

#include <QSharedPointer>

namespace Orvelle {

namespace RDF {
class Document;
using DocumentPtr = QSharedPointer<Document>;
} // namespace RDF

/// An RSS 0.90 or 1.0 channel as an abstract feed; every value is read from the graph on call.
class FeedRDFImpl : public Feed
{
public:
    explicit FeedRDFImpl(RDF::DocumentPtr document);
    ~FeedRDFImpl() override;

    SpecificDocumentPtr specificDocument() const override;
    QList<ItemPtr> items() const override;
    QList<CategoryPtr> categories() const override;
    QString title() const override;
    QString link() const override;
    QString description() const override;
    ImagePtr image() const override;
    ImagePtr icon() const override;
    QList<PersonPtr> authors() const override;
    QString language() const override;
    QString copyright() const override;
    QMultiMap<QString, QDomElement> additionalProperties() const override;

private:
    RDF::DocumentPtr m_doc;
};

} // namespace Orvelle

#endif
