#ifndef ORVELLE_ATOM_PERSON_H
#define ORVELLE_ATOM_PERSON_H

#include <Orvelle/core/elementwrapper.h>
#include <Orvelle/core/orvelleglobal.h>

#include <QString>

class QDomElement;

namespace Orvelle::Atom {

/// An Atom author or contributor element.
class ORVELLE_EXPORT Person : public ElementWrapper
{
public:
    Person();
    /// Wraps an atom:author or atom:contributor element.
    explicit Person(const QDomElement &element);
    /// Reads the element \a element stands on and shares its caches. Over the library's own
    /// reading of a document no DOM element is built until a call hands one out.
    explicit Person(const ElementWrapper &element);

    /// The trimmed text of the name child; null when absent.
    QString name() const;
    /// Resolved against the xml:base in scope; null when the element has no uri child.
    QString uri() const;
    /// The trimmed text of the email child; null when absent.
    QString email() const;

    /// A readable dump of every field, in the library's framed style; for debugging only.
    QString debugInfo() const;
};

} // namespace Orvelle::Atom

#endif
