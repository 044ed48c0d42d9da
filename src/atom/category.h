/*
 * Declares a view of one category element that adds no data members to ElementWrapper, so the
 * getters have no state to keep in step.
 */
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
    explicit Category(const QDomElement &element);

    QString term() const;
    QString scheme() const;
    QString label() const;

    QString debugInfo() const;
};

} // namespace Orvelle::Atom

#endif
