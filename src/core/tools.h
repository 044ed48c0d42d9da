#ifndef ORVELLE_CORE_TOOLS_H
#define ORVELLE_CORE_TOOLS_H

#include <Orvelle/core/orvelleglobal.h>

#include <QSharedPointer>
#include <QString>

namespace Orvelle {

class Person;
using PersonPtr = QSharedPointer<Person>;

/// Which grammar parseDate() tries first.
enum DateFormat {
    ISODate = 0,
    RFCDate = 1,
};

// Timestamps are seconds since 1970-01-01T00:00:00 UTC; 0 means no (readable) date.
// Dates outside 1970-01-01 .. 2106-02-07 do not fit and give 0 as well.

/// ISO 8601 / W3C-DTF; a date without time of day means noon UTC of that day.
ORVELLE_EXPORT unsigned int parseISODate(const QString &str);
/// RFC 822 / RFC 2822 with the obsolete syntax, named zones and the forms feeds write.
ORVELLE_EXPORT unsigned int parseRFCDate(const QString &str);
ORVELLE_EXPORT unsigned int parseDate(const QString &str, DateFormat hint);
/// English text in UTC, such as "Sat Dec 13 18:30:02 2003"; null for 0.
ORVELLE_EXPORT QString dateTimeToString(unsigned int date);

ORVELLE_EXPORT QString resolveEntities(const QString &text);
ORVELLE_EXPORT QString escapeSpecialCharacters(const QString &text);
ORVELLE_EXPORT QString convertNewlines(const QString &text);
ORVELLE_EXPORT QString plainTextToHtml(const QString &text);
ORVELLE_EXPORT QString htmlToPlainText(const QString &html);
/// True when the text carries entity references or tags.
ORVELLE_EXPORT bool stringContainsMarkup(const QString &text);
ORVELLE_EXPORT bool isHtml(const QString &text);
/// Any text to a trimmed HTML fragment.
ORVELLE_EXPORT QString normalize(const QString &text);
/// RSS normalisation with known facts: the text came from CDATA, the feed's texts carry markup.
ORVELLE_EXPORT QString normalize(const QString &text, bool isCDATA, bool containsMarkup);
/// Name and e-mail from free text such as "Jo Doe <jo@example.org>"; a null person, never a
/// null pointer, for blank text.
ORVELLE_EXPORT PersonPtr personFromString(const QString &text);

} // namespace Orvelle

#endif
