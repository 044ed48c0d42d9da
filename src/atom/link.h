#ifndef ORVELLE_ATOM_LINK_H
#define ORVELLE_ATOM_LINK_H

#include <Orvelle/core/elementwrapper.h>
#include <Orvelle/core/orvelleglobal.h>

#include <QString>

class QDomElement;

namespace Orvelle::Atom {

/// An Atom link element.
class ORVELLE_EXPORT Link : public ElementWrapper
{
public:
    Link();
    /// Wraps an atom:link element.
    explicit Link(const QDomElement &element);
    /// Reads the element \a element stands on and shares its caches. Over the library's own
    /// reading of a document no DOM element is built until a call hands one out.
    explicit Link(const ElementWrapper &element);

    /// Resolved against the xml:base in scope; null when the element has no href attribute.
    QString href() const;
    /// "alternate" when the element has no rel attribute.
    QString rel() const;
    /// The advised media type of the target; null when absent.
    QString type() const;
    /// The language of the target (the hreflang attribute); null when absent.
    QString hrefLanguage() const;
    /// The title attribute; null when absent.
    QString title() const;
    /// Size of the target in bytes; 0 when absent or not a non-negative 64-bit number.
    qint64 length() const;

    /// A readable dump of every field, in the library's framed style; for debugging only.
    QString debugInfo() const;
};

} // namespace Orvelle::Atom

#endif
