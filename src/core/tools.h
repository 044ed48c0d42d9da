#ifndef ORVELLE_CORE_TOOLS_H
#define ORVELLE_CORE_TOOLS_H

#include <Orvelle/core/orvelleglobal.h>

#include <QSharedPointer>
#include <QString>

#include <ctime>

namespace Orvelle {

class Person;
/// Shared handle on a person; never null where the model returns one (see Person::isNull()).
using PersonPtr = QSharedPointer<Person>;

/// Which grammar parseDate() tries first.
enum DateFormat {
    ISODate = 0,
    RFCDate = 1,
};

// Timestamps are seconds since 1970-01-01T00:00:00 UTC, negative before; 0 means no (readable)
// date. Years 1 to 9999 are read (the proleptic Gregorian calendar before 1582), as far as
// time_t reaches; an instant of exactly 1970-01-01T00:00:00Z cannot be told from no date.

/// ISO 8601 / W3C-DTF; a date without time of day means noon UTC of that day, and so does a
/// date-time of midnight without zone. Any other time without zone is read as UTC, whatever the
/// machine's time zone.
ORVELLE_EXPORT time_t parseISODate(const QString &str);
/// RFC 822 / RFC 2822 with the obsolete syntax, named zones and the forms feeds write; a time
/// without zone is UTC. Two-digit years 00-49 are 2000-2049, 50-99 are 1950-1999.
ORVELLE_EXPORT time_t parseRFCDate(const QString &str);
/// parseRFCDate() then parseISODate() for RFCDate, the other way round for ISODate; 0 for an
/// empty text or when neither reads it.
ORVELLE_EXPORT time_t parseDate(const QString &str, DateFormat hint);
/// English text in UTC, such as "Sat Dec 13 18:30:02 2003"; null for 0.
ORVELLE_EXPORT QString dateTimeToString(time_t date);

/// \a text with its numeric references and HTML named references replaced by their
/// characters; malformed or unknown references stay as written.
ORVELLE_EXPORT QString resolveEntities(const QString &text);
/// \a text, trimmed, with &, ", <, > and ' escaped as entity references.
ORVELLE_EXPORT QString escapeSpecialCharacters(const QString &text);
/// \a text with each line feed replaced by `<br/>`.
ORVELLE_EXPORT QString convertNewlines(const QString &text);
/// \a text, trimmed, as an HTML fragment: &, " and < escaped, line feeds as `<br/>`.
ORVELLE_EXPORT QString plainTextToHtml(const QString &text);
/// \a html, trimmed, without its tags and with its entity references resolved.
ORVELLE_EXPORT QString htmlToPlainText(const QString &html);
/// True when the text carries entity references or tags.
ORVELLE_EXPORT bool stringContainsMarkup(const QString &text);
/// The same as stringContainsMarkup().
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
