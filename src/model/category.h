#ifndef ORVELLE_MODEL_CATEGORY_H
#define ORVELLE_MODEL_CATEGORY_H

#include <Orvelle/core/orvelleglobal.h>

#include <QSharedPointer>
#include <QString>

namespace Orvelle {

class Category;
/// Shared handle on a category; never null where the model returns one (see Category::isNull()).
using CategoryPtr = QSharedPointer<Category>;

/// A category of a feed or an item, whatever the format. Absent fields are null strings.
class ORVELLE_EXPORT Category
{
public:
    virtual ~Category();

    /// True for a category the document does not have.
    virtual bool isNull() const = 0;
    /// The category itself: the element's text in RSS, the term attribute in Atom.
    virtual QString term() const = 0;
    /// The categorisation scheme (RSS domain, Atom scheme); null when absent.
    virtual QString scheme() const = 0;
    /// A label for display (Atom only); null when absent.
    virtual QString label() const = 0;

    /// A readable dump of every field, in the library's framed style; for debugging only.
    virtual QString debugInfo() const;
};

} // namespace Orvelle

#endif
