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
using ItemPtr = QSharedPointer<Item>;

/// One entry of a feed. Dates are seconds since the epoch in UTC, 0 when absent.
class ORVELLE_EXPORT Item
{
public:
    virtual ~Item();

    virtual SpecificItemPtr specificItem() const = 0;
    virtual QString title() const = 0;
    virtual QString link() const = 0;
    virtual QString description() const = 0;
    virtual QString content() const = 0;
    virtual time_t datePublished() const = 0;
    virtual time_t dateUpdated() const = 0;
    /// The feed's own id, or a generated "hash:..." that stays the same from parse to parse.
    virtual QString id() const = 0;
    virtual QList<PersonPtr> authors() const = 0;
    virtual QString language() const = 0;
    virtual QList<EnclosurePtr> enclosures() const = 0;
    virtual QList<CategoryPtr> categories() const = 0;
    /// -1 when the feed gives no count.
    virtual int commentsCount() const = 0;
    virtual QString commentsLink() const = 0;
    virtual QString commentsFeed() const = 0;
    virtual QString commentPostUri() const = 0;
    virtual QMultiMap<QString, QDomElement> additionalProperties() const = 0;
    /// The base URL that relative URLs inside title(), description() and content() are written
    /// against: the xml:base in scope at the content, composed with the item's, the feed's and
    /// the document's address. Null when none of them is known (this default, too).
    virtual QString contentBase() const;

    virtual QString debugInfo() const;
};

} // namespace Orvelle

#endif
