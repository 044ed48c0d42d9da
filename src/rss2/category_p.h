#ifndef ORVELLE_RSS2_CATEGORY_P_H
#define ORVELLE_RSS2_CATEGORY_P_H

#include <Orvelle/core/elementwrapper.h>
#include "core/elementref_p.h"

#include <QString>

class QDomElement;

namespace Orvelle::RSS2 {

class Category : public ElementWrapper
{
public:
    explicit Category(const QDomElement &element);
    explicit Category(const ElementWrapper &element);

    QString category() const; ///< element text, simplified
    // Null when the attribute is missing.
    QString domain() const;

    // The same read from a category element without a wrapper on it, for the mapping.
    static QString categoryOf(const ElementRef &element);
    static QString domainOf(const ElementRef &element);

    QString debugInfo() const;
};

} // namespace Orvelle::RSS2

#endif
