/*
 * Presents one JSON feed item as an abstract item, computing its fields from the stored object on
 * call. Authors and language that the item lacks come from a FeedDefaults shared across the feed.
 * Its base completes the link and attachment urls and serves as contentBase().
 */
#ifndef ORVELLE_MAPPER_ITEMJSONIMPL_P_H
#define ORVELLE_MAPPER_ITEMJSONIMPL_P_H

#include <Orvelle/core/parse.h>
#include <Orvelle/json/item.h>
#include <Orvelle/model/item.h>
#include <Orvelle/model/person.h>

#include <QList>
#include <QString>

namespace Orvelle {

class ItemJSONImpl : public Item
{
public:
    // What an item inherits from its feed.
    struct FeedDefaults
    {
        // Used whole when the item yields no authors; the two lists are not merged.
        QList<PersonPtr> authors;
        // Replaces only a null language; an empty one stays.
        QString language;
        QString base; // the document's address
    };

    // defaults must not be null: link() and contentBase() read through it unconditionally.
    ItemJSONImpl(const JSON::Item &item, const QSharedPointer<const FeedDefaults> &defaults);

    SpecificItemPtr specificItem() const override;
    QString title() const override;
    QString link() const override;
    QString description() const override;
    QString content() const override;
    time_t datePublished() const override;
    time_t dateUpdated() const override;
    QString id() const override;
    QList<PersonPtr> authors() const override;
    QString language() const override;
    QList<EnclosurePtr> enclosures() const override;
    QList<CategoryPtr> categories() const override;
    int commentsCount() const override;
    QString commentsLink() const override;
    QString commentsFeed() const override;
    QString commentPostUri() const override;
    QMultiMap<QString, QDomElement> additionalProperties() const override;
    QString contentBase() const override;

private:
    JSON::Item m_item;
    QSharedPointer<const FeedDefaults> m_defaults; // one for all the items of a feed
};

} // namespace Orvelle

#endif
