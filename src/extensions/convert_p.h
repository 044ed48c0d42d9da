#ifndef ORVELLE_EXTENSIONS_CONVERT_P_H
#define ORVELLE_EXTENSIONS_CONVERT_P_H

#include <QAnyStringView>
#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <ctime>

// Reading the values of the vocabularies: every text may be anything, so every reader says
// what it gives for garbage (0, -1, false or null) instead of guessing.
namespace Orvelle::Extensions {

// A base 10 integer, white space around it allowed; `fallback` when it is not one.
qint64 toInteger(QStringView text, qint64 fallback = 0);
// The value of plain decimal digits (at most 15, so that a double holds them exactly); -1 for
// anything else, which toInteger() and toNumber() leave to Qt's converters.
qint64 plainDigits(QAnyStringView text);
// A positive integer that fits an int; 0 otherwise.
int toPositive(QStringView text);
// A finite decimal number; `fallback` otherwise.
double toNumber(QStringView text, double fallback = 0);
// "true", "yes" or "1" in any case.
bool toFlag(QStringView text);
// A date, RFC 822 or ISO 8601 in the order `rfcFirst` says; 0 when unreadable.
time_t toDate(const QString &text, bool rfcFirst);
// `text` without the spacing around it; most values have none, and are handed back as they are.
QString trimmed(QString text);
// `text` is `word` in any case; the length first, then the case as written, decide at once
// for most texts.
bool isWord(QStringView text, QLatin1String word);
// "a, b,c" as ["a", "b", "c"]: trimmed, empty parts dropped.
QStringList toList(const QString &text, QChar separator = u',');

} // namespace Orvelle::Extensions

#endif
