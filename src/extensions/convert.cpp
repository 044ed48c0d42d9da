#include "extensions/convert_p.h"

#include <Orvelle/core/tools.h>

#include <QStringList>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace Orvelle::Extensions {

QString trimmed(QString text)
{
    if (text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace()))
        return text;
    return std::move(text).trimmed();
}

bool isWord(QStringView text, QLatin1String word)
{
    return text.size() == word.size()
            && (text == word || text.compare(word, Qt::CaseInsensitive) == 0);
}

namespace {

// The value of plain decimal digits (at most 15, so that a double holds them exactly); -1 for
// anything else, which Qt's converters read.
qint64 plainDigits(QStringView text)
{
    if (text.isEmpty() || text.size() > 15)
        return -1;
    qint64 value = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < u'0' || u > u'9')
            return -1;
        value = value * 10 + (u - u'0');
    }
    return value;
}

} // namespace

qint64 toInteger(const QString &text, qint64 fallback)
{
    if (const qint64 plain = plainDigits(text); plain >= 0)
        return plain;
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const qint64 value = QStringView(text).trimmed().toLongLong(&ok, 10);
    return ok ? value : fallback;
}

int toPositive(const QString &text)
{
    const qint64 value = toInteger(text, 0);
    return value > 0 && value <= std::numeric_limits<int>::max() ? int(value) : 0;
}

double toNumber(const QString &text, double fallback)
{
    if (const qint64 plain = plainDigits(text); plain >= 0)
        return double(plain);
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const double value = QStringView(text).trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

bool toFlag(const QString &text)
{
    const QStringView value = QStringView(text).trimmed();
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
    for (const QStringView part : QStringView(text).split(separator)) {
        const QStringView trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            result.append(trimmed.toString());
    }
    return result;
}

} // namespace Orvelle::Extensions
