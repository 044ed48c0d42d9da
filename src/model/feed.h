#ifndef ORVELLE_MODEL_FEED_H
#define ORVELLE_MODEL_FEED_H

#include <Orvelle/core/parse.h>
#include <Orvelle/model/category.h>
#include <Orvelle/model/image.h>
#include <Orvelle/model/item.h>
#include <Orvelle/model/person.h>

#include <QDomElement>
#include <QList>
#include <QMultiMap>
#include <QSharedPointer>
#include <QString>

namespace Orvelle {

class Feed;
using FeedPtr = QSharedPointer<Feed>;

/// A parsed feed, whatever its format. Absent text is a null QString; values are read from the
/// document on each call.
class ORVELLE_EXPORT Feed
{
public:
    virtual ~Feed();

    /// The document in the model of its own format; use a DocumentVisitor to reach its type.
    virtual SpecificDocumentPtr specificDocument() const = 0;
    /// In document order.
    virtual QList<ItemPtr> items() const = 0;
    /// The feed's own categories, in document order.
    virtual QList<CategoryPtr> categories() const = 0;
    /// The feed's title as HTML; null when absent.
    virtual QString title() const = 0;
    /// The address of the site the feed belongs to; null when absent.
    virtual QString link() const = 0;
    /// The feed's description as HTML; null when absent.
    virtual QString description() const = 0;
    /// Never null: an absent image is one whose isNull() is true.
    virtual ImagePtr image() const = 0;
    /// Never null: an absent icon is one whose isNull() is true.
    virtual ImagePtr icon() const = 0;
    /// The feed's authors, then its contributors where the format has them.
    virtual QList<PersonPtr> authors() const = 0;
    /// The feed's language tag as written; null when absent.
    virtual QString language() const = 0;
    /// The copyright or rights statement; null when absent.
    virtual QString copyright() const = 0;
    /// Elements not mapped onto an operation, keyed by namespace and local name.
    virtual QMultiMap<QString, QDomElement> additionalProperties() const = 0;

    /// A readable dump of every field, in the library's framed style; for debugging only.
    virtual QString debugInfo() const;
};

} // namespace Orvelle

#endif
