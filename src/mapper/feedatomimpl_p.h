/*
 * Presents an Atom feed document as an abstract Feed. Accessors read the shared document when
 * called and cache nothing here, so repeated calls to image(), icon() or authors() build new
 * objects.
 */
#ifndef ORVELLE_MAPPER_FEEDATOMIMPL_P_H
#define ORVELLE_MAPPER_FEEDATOMIMPL_P_H

#include <Orvelle/atom/feeddocument.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/model/feed.h>

#include <QSharedPointer>

namespace Orvelle {

class FeedAtomImpl : public Feed
{
public:
    explicit FeedAtomImpl(const QSharedPointer<Atom::FeedDocument> &doc);

    SpecificDocumentPtr specificDocument() const override;
    QList<ItemPtr> items() const override;
    QList<CategoryPtr> categories() const override;
    QString title() const override;
    QString link() const override;
    QString description() const override;
    // The pointer itself is set even without a logo; test the image's own isNull().
    ImagePtr image() const override;
    ImagePtr icon() const override;
    QList<PersonPtr> authors() const override;
    QString language() const override;
    QString copyright() const override;
    QMultiMap<QString, QDomElement> additionalProperties() const override;

private:
    QSharedPointer<Atom::FeedDocument> m_doc;
};

} // namespace Orvelle

#endif
