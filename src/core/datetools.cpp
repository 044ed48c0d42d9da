#include <Orvelle/core/tools.h>

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace Orvelle {

namespace {

unsigned int clampSeconds(qint64 seconds)
{
    // Keeping the low 32 bits would turn 1969 or 2107 into some unrelated date.
    if (seconds < 0 || seconds > qint64(0xFFFFFFFFu))
        return 0;
    return unsigned(seconds);
}

unsigned int toSeconds(QDateTime dt)
{
    if (!dt.isValid())
        return 0;
    // A date without time of day is a calendar date: noon UTC shows that day in every zone.
    if (dt.time().isNull() || (dt.time() == QTime(0, 0) && dt.timeSpec() == Qt::LocalTime)) {
        dt.setTimeZone(QTimeZone::utc());
        dt.setTime(QTime(12, 0));
    }
    return clampSeconds(dt.toMSecsSinceEpoch() / 1000);
}

// The fast readers below take only the shapes nearly every feed writes, "2024-03-01T10:00:00Z" or
// "+02:00", and "Fri, 01 Mar 2024 08:00:00 +0000", and give the same seconds as Qt for them.
// Anything else (fractions, no zone, no weekday, other spacing) returns false and goes to Qt.

bool readDigits(QStringView s, qsizetype pos, qsizetype count, int *value)
{
    int v = 0;
    for (qsizetype i = pos; i < pos + count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    *value = v;
    return true;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
qint64 daysFromCivil(int year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const int era = year / 400; // years are positive here
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return qint64(era) * 146097 + dayOfEra - 719468;
}

bool validDateTime(int year, int month, int day, int hour, int minute, int second)
{
    static const int monthDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // Far years stay with Qt, which knows its own limits.
    if (year < 1900 || year > 2200 || month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > monthDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return false;
    return hour <= 23 && minute <= 59 && second <= 59;
}

// "YYYY-MM-DDTHH:MM:SS" followed by "Z" or "+HH:MM" / "-HH:MM".
bool fastISODate(QStringView s, unsigned int *result)
{
    if (s.size() != 20 && s.size() != 25)
        return false;
    int year, month, day, hour, minute, second;
    if (!readDigits(s, 0, 4, &year) || s[4] != u'-' || !readDigits(s, 5, 2, &month)
        || s[7] != u'-' || !readDigits(s, 8, 2, &day) || s[10] != u'T'
        || !readDigits(s, 11, 2, &hour) || s[13] != u':' || !readDigits(s, 14, 2, &minute)
        || s[16] != u':' || !readDigits(s, 17, 2, &second))
        return false;
    int offset = 0;
    if (s.size() == 20) {
        if (s[19] != u'Z')
            return false;
    } else {
        int offsetHours, offsetMinutes;
        const QChar sign = s[19];
        if ((sign != u'+' && sign != u'-') || !readDigits(s, 20, 2, &offsetHours) || s[22] != u':'
            || !readDigits(s, 23, 2, &offsetMinutes) || offsetHours > 14 || offsetMinutes > 59)
            return false;
        offset = (offsetHours * 60 + offsetMinutes) * 60 * (sign == u'-' ? -1 : 1);
    }
    if (!validDateTime(year, month, day, hour, minute, second))
        return false;
    *result = clampSeconds(daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60
                           + second - offset);
    return true;
}

int indexOfName(QStringView name, const char *const names[], int count)
{
    for (int i = 0; i < count; ++i) {
        if (name == QLatin1String(names[i], 3))
            return i;
    }
    return -1;
}

// "Ddd, DD Mon YYYY HH:MM:SS +HHMM" with single spaces (the day may have one digit), a weekday
// that fits the date, and a numeric zone.
bool fastRFCDate(QStringView s, unsigned int *result)
{
    static const char *const weekdays[] = { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
    static const char *const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    if (s.size() != 30 && s.size() != 31)
        return false;
    const qsizetype dayDigits = s.size() - 29;
    const int weekday = indexOfName(s.first(3), weekdays, 7);
    int day;
    if (weekday < 0 || s[3] != u',' || s[4] != u' ' || !readDigits(s, 5, dayDigits, &day))
        return false;
    s = s.sliced(5 + dayDigits); // " Mon YYYY HH:MM:SS +HHMM"
    const int month = indexOfName(s.sliced(1, 3), months, 12) + 1;
    int year, hour, minute, second, offsetHours, offsetMinutes;
    if (s[0] != u' ' || month == 0 || s[4] != u' ' || !readDigits(s, 5, 4, &year)
        || s[9] != u' ' || !readDigits(s, 10, 2, &hour) || s[12] != u':'
        || !readDigits(s, 13, 2, &minute) || s[15] != u':' || !readDigits(s, 16, 2, &second)
        || s[18] != u' ' || (s[19] != u'+' && s[19] != u'-') || !readDigits(s, 20, 2, &offsetHours)
        || !readDigits(s, 22, 2, &offsetMinutes) || offsetHours > 14 || offsetMinutes > 59)
        return false;
    if (!validDateTime(year, month, day, hour, minute, second))
        return false;
    const qint64 days = daysFromCivil(year, month, day);
    // 1970-01-01 was a Thursday; a weekday that does not fit is Qt's to judge.
    if ((days % 7 + 7 + 3) % 7 != weekday)
        return false;
    const int offset = (offsetHours * 60 + offsetMinutes) * 60 * (s[19] == u'-' ? -1 : 1);
    *result = clampSeconds(days * 86400 + hour * 3600 + minute * 60 + second - offset);
    return true;
}

} // namespace

unsigned int parseISODate(const QString &str)
{
    unsigned int seconds = 0;
    if (fastISODate(str, &seconds))
        return seconds;
    return toSeconds(QDateTime::fromString(str, Qt::ISODate));
}

unsigned int parseRFCDate(const QString &str)
{
    unsigned int seconds = 0;
    if (fastRFCDate(str, &seconds))
        return seconds;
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
