#ifndef ORVELLE_ATOM_GENERATOR_H
#define ORVELLE_ATOM_GENERATOR_H

#include <Orvelle/core/elementwrapper.h>
#include <Orvelle/core/orvelleglobal.h>

#include <QString>

class QDomElement;

namespace Orvelle::Atom {

/// The Atom generator element: the software that wrote the feed.
class ORVELLE_EXPORT Generator : public ElementWrapper
{
public:
    Generator();
    /// Wraps an atom:generator element.
    explicit Generator(const QDomElement &element);
    /// Reads the element \a element stands on and shares its caches. Over the library's own
    /// reading of a document no DOM element is built until a call hands one out.
    explicit Generator(const ElementWrapper &element);

    /// The element's text, untrimmed.
    QString name() const;
    /// Resolved against the xml:base in scope; null when the element has no uri attribute.
    QString uri() const;
    /// The version attribute; null when absent.
    QString version() const;

    /// A readable dump of every field, in the library's framed style; for debugging only.
    QString debugInfo() const;
};

} // namespace Orvelle::Atom

#endif
