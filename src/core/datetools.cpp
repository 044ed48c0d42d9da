#include "core/tools.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace Orvelle {

namespace {

unsigned int toSeconds(QDateTime dt)
{
    if (!dt.isValid())
        return 0;
    // A date without time of day is a calendar date: noon UTC shows that day in every zone.
    if (dt.time().isNull() || (dt.time() == QTime(0, 0) && dt.timeSpec() == Qt::LocalTime)) {
        dt.setTimeZone(QTimeZone::utc());
        dt.setTime(QTime(12, 0));
    }
    const qint64 seconds = dt.toMSecsSinceEpoch() / 1000;
    // Keeping the low 32 bits would turn 1969 or 2107 into some unrelated date.
    if (seconds < 0 || seconds > qint64(0xFFFFFFFFu))
        return 0;
    return unsigned(seconds);
}

} // namespace

unsigned int parseISODate(const QString &str)
{
    return toSeconds(QDateTime::fromString(str, Qt::ISODate));
}

unsigned int parseRFCDate(const QString &str)
{
    QDateTime dt = QDateTime::fromString(str, Qt::RFC2822Date);
    if (!dt.isValid() && str.endsWith(u" GMT"_s))
        dt = QDateTime::fromString(str.chopped(4), Qt::RFC2822Date);
    return toSeconds(dt);
}

unsigned int parseDate(const QString &str, DateFormat hint)
{
    if (str.isEmpty())
        return 0;
    if (hint == RFCDate) {
        const unsigned int rfc = parseRFCDate(str);
        return rfc != 0 ? rfc : parseISODate(str);
    }
    const unsigned int iso = parseISODate(str);
    return iso != 0 ? iso : parseRFCDate(str);
}

QString dateTimeToString(unsigned int date)
{
    if (date == 0)
        return QString();
    const QDateTime dt = QDateTime::fromMSecsSinceEpoch(qint64(date) * 1000, QTimeZone::utc());
    // The C locale gives English day and month names whatever the host's locale.
    return QLocale::c().toString(dt, u"ddd MMM d HH:mm:ss yyyy"_s);
}

} // namespace Orvelle
