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

    virtual SpecificDocumentPtr specificDocument() const = 0;
    /// In document order.
    virtual QList<ItemPtr> items() const = 0;
    virtual QList<CategoryPtr> categories() const = 0;
    virtual QString title() const = 0;
    virtual QString link() const = 0;
    virtual QString description() const = 0;
    /// Never null: an absent image is one whose isNull() is true.
    virtual ImagePtr image() const = 0;
    /// Never null: an absent icon is one whose isNull() is true.
    virtual ImagePtr icon() const = 0;
    virtual QList<PersonPtr> authors() const = 0;
    virtual QString language() const = 0;
    virtual QString copyright() const = 0;
    /// Elements not mapped onto an operation, keyed by namespace and local name.
    virtual QMultiMap<QString, QDomElement> additionalProperties() const = 0;

    virtual QString debugInfo() const;
};

} // namespace Orvelle

#endif
