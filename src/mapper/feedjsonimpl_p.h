/*
 * Presents a JSON feed document as an abstract Feed, reading the shared document on each call and
 * caching nothing here.
 */
#ifndef ORVELLE_MAPPER_FEEDJSONIMPL_P_H
#define ORVELLE_MAPPER_FEEDJSONIMPL_P_H

#include <Orvelle/core/parse.h>
#include <Orvelle/json/document.h>
#include <Orvelle/model/feed.h>

#include <QSharedPointer>

namespace Orvelle {

class FeedJSONImpl : public Feed
{
public:
    explicit FeedJSONImpl(const QSharedPointer<JSON::Document> &doc);

    SpecificDocumentPtr specificDocument() const override;
    // Looks up the feed's authors and language once per call and passes them to every item as
    // defaults.
    QList<ItemPtr> items() const override;
    QList<CategoryPtr> categories() const override;
    QString title() const override;
    QString link() const override;
    QString description() const override;
    ImagePtr image() const override;
    // An empty favicon falls back to the address that image() uses.
    ImagePtr icon() const override;
    QList<PersonPtr> authors() const override;
    QString language() const override;
    QString copyright() const override;
    QMultiMap<QString, QDomElement> additionalProperties() const override;

private:
    QSharedPointer<JSON::Document> m_doc;
};

} // namespace Orvelle

#endif
