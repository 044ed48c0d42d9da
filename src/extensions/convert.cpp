#include "extensions/convert_p.h"

#include <Orvelle/core/tools.h>

#include <QStringList>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace Orvelle::Extensions {

QString trimmed(QString text)
{
    // Read through at(): front() and back() would detach a shared string, a copy of it all.
    if (text.isEmpty() || (!text.at(0).isSpace() && !text.at(text.size() - 1).isSpace()))
        return text;
    return std::move(text).trimmed();
}

bool isWord(QStringView text, QLatin1String word)
{
    if (text.size() != word.size())
        return false;
    // ASCII letters compared here, without case; anything else by Qt's folding, which also
    // matches letters outside ASCII that fold to these.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char w = word[i].toLatin1();
        if (c == char16_t(uchar(w)))
            continue;
        if (c >= 0x80)
            return text.compare(word, Qt::CaseInsensitive) == 0;
        const char16_t lower = c | 0x20;
        if (lower < u'a' || lower > u'z' || lower != char16_t(uchar(w) | 0x20))
            return false;
    }
    return true;
}

namespace {

// One code unit of each encoding QAnyStringView holds, as a number.
inline char16_t unit(QChar c) { return c.unicode(); }
inline char16_t unit(char c) { return uchar(c); }

template<typename Char>
qint64 digitsOf(const Char *text, qsizetype size)
{
    if (size == 0 || size > 15)
        return -1;
    qint64 value = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = unit(text[i]);
        if (u < u'0' || u > u'9')
            return -1;
        value = value * 10 + (u - u'0');
    }
    return value;
}

} // namespace

qint64 plainDigits(QAnyStringView text)
{
    // Latin-1, UTF-8 or UTF-16: a digit is one unit in each, anything else is no plain number.
    return text.visit([](auto view) { return digitsOf(view.data(), view.size()); });
}

qint64 toInteger(QStringView text, qint64 fallback)
{
    if (const qint64 plain = plainDigits(text); plain >= 0)
        return plain;
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? value : fallback;
}

int toPositive(QStringView text)
{
    const qint64 value = toInteger(text, 0);
    return value > 0 && value <= std::numeric_limits<int>::max() ? int(value) : 0;
}

double toNumber(QStringView text, double fallback)
{
    if (const qint64 plain = plainDigits(text); plain >= 0)
        return double(plain);
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

bool toFlag(QStringView text)
{
    const QStringView value = text.trimmed();
    return isWord(value, "true"_L1) || isWord(value, "yes"_L1) || value == "1"_L1;
}

time_t toDate(const QString &text, bool rfcFirst)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    return time_t(parseDate(trimmed, rfcFirst ? RFCDate : ISODate));
}

QStringList toList(const QString &text, QChar separator)
{
    QStringList result;
    if (text.isEmpty())
        return result;
    for (const QStringView part : QStringView(text).split(separator)) {
        const QStringView trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            result.append(trimmed.toString());
    }
    return result;
}

} // namespace Orvelle::Extensions
