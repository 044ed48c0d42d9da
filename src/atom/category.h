#ifndef ORVELLE_ATOM_CATEGORY_H
#define ORVELLE_ATOM_CATEGORY_H

#include <Orvelle/core/elementwrapper.h>
#include <Orvelle/core/orvelleglobal.h>

#include <QString>

class QDomElement;

namespace Orvelle::Atom {

/// An Atom category element.
class ORVELLE_EXPORT Category : public ElementWrapper
{
public:
    Category();
    /// Wraps an atom:category element.
    explicit Category(const QDomElement &element);
    /// Reads the element \a element stands on and shares its caches. Over the library's own
    /// reading of a document no DOM element is built until a call hands one out.
    explicit Category(const ElementWrapper &element);

    /// The term attribute; null when absent.
    QString term() const;
    /// The scheme attribute (an IRI naming the categorisation scheme); null when absent.
    QString scheme() const;
    /// The label attribute, meant for display; null when absent.
    QString label() const;

    /// A readable dump of every field, in the library's framed style; for debugging only.
    QString debugInfo() const;
};

} // namespace Orvelle::Atom

#endif
