/*
 * Presents an RSS 2 document through the abstract Feed interface, so callers can read it without
 * knowing the format.
 */
#ifndef ORVELLE_MAPPER_FEEDRSS2IMPL_P_H
#define ORVELLE_MAPPER_FEEDRSS2IMPL_P_H

#include <Orvelle/model/feed.h>

#include <QSharedPointer>

namespace Orvelle {

namespace RSS2 {
class Document;
}

class FeedRSS2Impl : public Feed
{
public:
    explicit FeedRSS2Impl(const QSharedPointer<RSS2::Document> &document);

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
    // Shared ownership keeps the document alive for as long as this feed exists. QSharedPointer
    // stores its deleter when it is created, so the forward declaration above is enough here.
    QSharedPointer<RSS2::Document> m_document;
};

} // namespace Orvelle

#endif
