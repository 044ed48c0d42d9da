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
    explicit Person(const QDomElement &element);

    QString name() const;
    /// Resolved against the xml:base in scope; null when the element has no uri child.
    QString uri() const;
    QString email() const;

    QString debugInfo() const;
};

} // namespace Orvelle::Atom

#endif
