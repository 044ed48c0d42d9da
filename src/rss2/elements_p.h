#ifndef ORVELLE_RSS2_ELEMENTS_P_H
#define ORVELLE_RSS2_ELEMENTS_P_H

#include <Orvelle/core/constants.h>
#include <Orvelle/core/elementwrapper.h>
#include <Orvelle/core/tools.h>

#include <QString>

namespace Orvelle::RSS2 {

// pubDate read as RFC 822, else dc:date read as ISO 8601; 0 when missing or unreadable. A
// pubDate that is there but unreadable does not fall back.
inline uint pubDateOrDublinCoreDate(const ElementWrapper &parent)
{
    const QString pubDate = parent.extractElementTextNS(QString(), QStringLiteral("pubDate"));
    if (!pubDate.isNull())
        return parseDate(pubDate, RFCDate);
    return parseDate(parent.extractElementTextNS(dublinCoreNamespace(), QStringLiteral("date")),
                     ISODate);
}

} // namespace Orvelle::RSS2

#endif
