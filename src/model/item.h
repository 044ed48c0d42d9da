#ifndef ORVELLE_MODEL_ITEM_H
#define ORVELLE_MODEL_ITEM_H

#include <Orvelle/core/parse.h>
#include <Orvelle/model/category.h>
#include <Orvelle/model/enclosure.h>
#include <Orvelle/model/person.h>

#include <QDomElement>
#include <QList>
#include <QMultiMap>
#include <QSharedPointer>
#include <QString>

#include <ctime>

namespace Orvelle {

class Item;
/// Shared handle on an item of a feed.
using ItemPtr = QSharedPointer<Item>;

/// One entry of a feed. Dates are seconds since the epoch in UTC, 0 when absent.
class ORVELLE_EXPORT Item
{
public:
    virtual ~Item();

    /// The item in the model of its own format; use a SpecificItemVisitor to reach its type.
    virtual SpecificItemPtr specificItem() const = 0;
    /// The item's title as HTML; null when absent.
    virtual QString title() const = 0;
    /// The item's address, completed with the feed's link or base where it is relative; null
    /// when absent.
    virtual QString link() const = 0;
    /// The item's summary or description as HTML; null when absent.
    virtual QString description() const = 0;
    /// The item's full content as HTML; null when absent.
    virtual QString content() const = 0;
    /// When the item was published; 0 when absent or unreadable.
    virtual time_t datePublished() const = 0;
    /// When the item was last changed (its publication date when no other is given); 0 when absent.
    virtual time_t dateUpdated() const = 0;
    /// The feed's own id, or a generated "hash:..." that stays the same from parse to parse.
    virtual QString id() const = 0;
    /// The item's authors (the feed's when the entry names none, in Atom), then its contributors.
    virtual QList<PersonPtr> authors() const = 0;
    /// The item's language tag as written; null when absent.
    virtual QString language() const = 0;
    /// The files that go with the item, in document order.
    virtual QList<EnclosurePtr> enclosures() const = 0;
    /// The item's categories, in document order.
    virtual QList<CategoryPtr> categories() const = 0;
    /// -1 when the feed gives no count.
    virtual int commentsCount() const = 0;
    /// The address of the item's comments page (RSS comments); null when absent.
    virtual QString commentsLink() const = 0;
    /// The address of the feed of the item's comments (wfw:commentRss); null when absent.
    virtual QString commentsFeed() const = 0;
    /// The address to post comments to (wfw:comment); null when absent.
    virtual QString commentPostUri() const = 0;
    /// Elements of the item not mapped onto an operation, keyed by namespace URI and local name.
    virtual QMultiMap<QString, QDomElement> additionalProperties() const = 0;
    /// The base URL that relative URLs inside title(), description() and content() are written
    /// against: the xml:base in scope at the content, composed with the item's, the feed's and
    /// the document's address. Null when none of them is known (this default, too).
    virtual QString contentBase() const;

    /// A readable dump of every field, in the library's framed style; for debugging only.
    virtual QString debugInfo() const;
};

} // namespace Orvelle

#endif
