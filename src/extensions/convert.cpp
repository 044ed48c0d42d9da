#include "extensions/convert_p.h"

#include <Orvelle/core/tools.h>

#include <QStringList>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace Orvelle::Extensions {

qint64 toInteger(const QString &text, qint64 fallback)
{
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
    bool ok = false;
    const double value = QStringView(text).trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

bool toFlag(const QString &text)
{
    const QStringView value = QStringView(text).trimmed();
    return value.compare("true"_L1, Qt::CaseInsensitive) == 0
            || value.compare("yes"_L1, Qt::CaseInsensitive) == 0 || value == "1"_L1;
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
