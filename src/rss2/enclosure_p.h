#ifndef ORVELLE_RSS2_ENCLOSURE_P_H
#define ORVELLE_RSS2_ENCLOSURE_P_H

#include <Orvelle/core/elementwrapper.h>
#include "core/elementref_p.h"

#include <QString>

class QDomElement;

namespace Orvelle::RSS2 {

class Enclosure : public ElementWrapper
{
public:
    explicit Enclosure(const QDomElement &element);
    explicit Enclosure(const ElementWrapper &element);

    QString url() const;
    qint64 length() const; ///< size in bytes; 0 when missing or not a number
    QString type() const;

    // The same read from an enclosure element without a wrapper on it, for the mapping.
    static QString urlOf(const ElementRef &element);
    static qint64 lengthOf(const ElementRef &element);
    static QString typeOf(const ElementRef &element);

    QString debugInfo() const;
};

} // namespace Orvelle::RSS2

#endif
