/*
 * Wraps a parsed feed so that its HTML text is sanitised at the moment it is read, while the other
 * fields pass through from the wrapped object unchanged. The public function puts one wrapper
 * round the feed, and that wrapper puts another round each item whenever the item list is asked
 * for. No sanitised text is kept: a getter for an HTML field calls the wrapped getter and runs the
 * result through the sanitiser on every call.
 */
#include "sanitizedfeed.h"

#include <Orvelle/html/sanitize.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/item.h>

#include <QUrl>

namespace Orvelle::Tool {

namespace {

// Absent stays absent: only text the feed gives goes through the sanitiser.
QString safe(const QString &html, const QUrl &base)
{
    // The test is isNull(), not isEmpty(): a field that is present but empty does reach the
    // sanitiser.
    return html.isNull() ? html : Html::sanitize(html, base);
}

// An HTML field added to Item has to be overridden here with safe(); a plain forward would hand
// out the feed's own markup.
class SanitizedItem : public Item
{
public:
    // The base is worked out once here, since title, description and content are all sanitised
    // against it.
    explicit SanitizedItem(const ItemPtr &item)
        : m_item(item)
        , m_base(Html::contentBase(item))
    {
    }

    SpecificItemPtr specificItem() const override { return m_item->specificItem(); }
    QString title() const override { return safe(m_item->title(), m_base); }
    QString link() const override { return m_item->link(); }
    QString description() const override { return safe(m_item->description(), m_base); }
    QString content() const override { return safe(m_item->content(), m_base); }
    time_t datePublished() const override { return m_item->datePublished(); }
    time_t dateUpdated() const override { return m_item->dateUpdated(); }
    QString id() const override { return m_item->id(); }
    QList<PersonPtr> authors() const override { return m_item->authors(); }
    QString language() const override { return m_item->language(); }
    QList<EnclosurePtr> enclosures() const override { return m_item->enclosures(); }
    QList<CategoryPtr> categories() const override { return m_item->categories(); }
    int commentsCount() const override { return m_item->commentsCount(); }
    QString commentsLink() const override { return m_item->commentsLink(); }
    QString commentsFeed() const override { return m_item->commentsFeed(); }
    QString commentPostUri() const override { return m_item->commentPostUri(); }
    QMultiMap<QString, QDomElement> additionalProperties() const override
    {
        return m_item->additionalProperties();
    }
    QString contentBase() const override { return m_item->contentBase(); }

private:
    const ItemPtr m_item;
    const QUrl m_base;
};

class SanitizedFeed : public Feed
{
public:
    explicit SanitizedFeed(const FeedPtr &feed)
        : m_feed(feed)
    {
    }

    SpecificDocumentPtr specificDocument() const override { return m_feed->specificDocument(); }
    QList<ItemPtr> items() const override
    {
        // Each call builds new wrappers, so two calls give different pointers for the same item;
        // compare items by id(), and keep the list when reading it more than once.
        QList<ItemPtr> items;
        for (const ItemPtr &item : m_feed->items())
            items.append(ItemPtr(new SanitizedItem(item)));
        return items;
    }
    QList<CategoryPtr> categories() const override { return m_feed->categories(); }
    // The feed's own fields have no content base of their own; their URLs keep their schemes
    // checked and stay as written.
    QString title() const override { return safe(m_feed->title(), QUrl()); }
    QString link() const override { return m_feed->link(); }
    QString description() const override { return safe(m_feed->description(), QUrl()); }
    ImagePtr image() const override { return m_feed->image(); }
    ImagePtr icon() const override { return m_feed->icon(); }
    QList<PersonPtr> authors() const override { return m_feed->authors(); }
    QString language() const override { return m_feed->language(); }
    QString copyright() const override { return m_feed->copyright(); }
    QMultiMap<QString, QDomElement> additionalProperties() const override
    {
        return m_feed->additionalProperties();
    }

private:
    const FeedPtr m_feed;
};

} // namespace

FeedPtr sanitizedFeed(const FeedPtr &feed)
{
    // A null feed comes back as null: SanitizedFeed calls through its pointer without a check, so
    // it must not be built round one.
    return feed ? FeedPtr(new SanitizedFeed(feed)) : feed;
}

} // namespace Orvelle::Tool
