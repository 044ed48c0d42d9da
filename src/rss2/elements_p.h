#ifndef ORVELLE_RSS2_ELEMENTS_P_H
#define ORVELLE_RSS2_ELEMENTS_P_H

#include <Orvelle/core/tools.h>
#include "core/elementref_p.h"

#include <QString>
#include <QStringView>

namespace Orvelle::RSS2 {

// Dublin Core terms: dcterms:issued, created and modified stand in for missing RSS dates.
inline QString dublinCoreTermsNamespace()
{
    return QStringLiteral("http://purl.org/dc/terms/");
}

// The trimmed text of the first child of `parent` with that namespace (empty for none) and
// local name; null when there is none.
inline QString childText(const ElementRef &parent, QStringView namespaceUri, QStringView localName)
{
    return parent.firstChildElement(namespaceUri, localName).trimmedText();
}

// pubDate read as RFC 822, else dc:date read as ISO 8601; 0 when missing or unreadable. A
// pubDate that is there but unreadable does not fall back. dc:date is looked up only when needed.
template<typename DublinCoreDate>
time_t pubDateOrDublinCoreDate(const QString &pubDate, DublinCoreDate &&dublinCoreDate)
{
    if (!pubDate.isNull())
        return parseDate(pubDate, RFCDate);
    return parseDate(dublinCoreDate(), ISODate);
}

} // namespace Orvelle::RSS2

#endif
