/*
 * Presents an RSS2::Item through the format-neutral Item interface. The adapter caches nothing:
 * its accessors read m_item on each call and turn to extension elements where the preferred one is
 * missing.
 */
#ifndef ORVELLE_MAPPER_ITEMRSS2IMPL_P_H
#define ORVELLE_MAPPER_ITEMRSS2IMPL_P_H

#include <Orvelle/model/item.h>
#include "rss2/item_p.h"

namespace Orvelle {

class ItemRSS2Impl : public Item
{
public:
    explicit ItemRSS2Impl(const RSS2::Item &item);

    SpecificItemPtr specificItem() const override;
    QString title() const override;
    QString link() const override;
    QString description() const override;
    QString content() const override;
    time_t datePublished() const override;
    // A non-empty atom:updated decides alone: if it cannot be parsed, no other date is tried.
    time_t dateUpdated() const override;
    QString id() const override;
    QList<PersonPtr> authors() const override;
    QString language() const override;
    QList<EnclosurePtr> enclosures() const override;
    QList<CategoryPtr> categories() const override;
    // An unreadable slash:comments counts as missing and leads to the fallback, while a written 0
    // is returned as 0.
    int commentsCount() const override;
    QString commentsLink() const override;
    QString commentsFeed() const override;
    QString commentPostUri() const override;
    QMultiMap<QString, QDomElement> additionalProperties() const override;
    QString contentBase() const override;

    // The item read, for the vocabulary readers: specificItem() makes a new one on each call.
    const RSS2::Item &item() const { return m_item; }

private:
    RSS2::Item m_item;
};

} // namespace Orvelle

#endif
