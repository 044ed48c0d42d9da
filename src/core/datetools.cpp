#include <Orvelle/core/tools.h>

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <climits>
#include <ctime>
#include <iterator>
#include <limits>

using namespace Qt::StringLiterals;

namespace Orvelle {

namespace {

// Both readers below are hand-written: one pass over the text, no regular expression and no
// QDateTime.

time_t toTimeT(qint64 seconds)
{
    // A time_t of 32 bits cannot hold every year the readers take; wrapping would give some
    // unrelated date.
    if (seconds < qint64(std::numeric_limits<time_t>::min())
        || seconds > qint64(std::numeric_limits<time_t>::max()))
        return 0;
    return time_t(seconds);
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r') || (c >= 0x80 && QChar::isSpace(c));
}

// Days since 1970-01-01 of a proleptic Gregorian date, for years from 1 on.
Q_ALWAYS_INLINE qint64 daysFromCivil(int year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const int era = year / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return qint64(era) * 146097 + dayOfEra - 719468;
}

// What either reader found. Fields are checked once, in toSeconds(); nothing rolls over.
struct Fields
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = -1; // -1: no time of day
    int minute = 0;
    int second = 0;
    bool fraction = false; // a fraction of a second other than zero
    bool zoned = false;
    int offset = 0; // seconds east of UTC
};

enum ZonelessRule { ZonelessIsUtc, ZonelessMidnightIsDate };

time_t toSeconds(const Fields &f, ZonelessRule zoneless)
{
    static const int monthDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // Four-digit years; the proleptic Gregorian calendar before 1582.
    if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12 || f.day < 1)
        return 0;
    const bool leap = (f.year % 4 == 0 && f.year % 100 != 0) || f.year % 400 == 0;
    if (f.day > monthDays[f.month - 1] + (f.month == 2 && leap ? 1 : 0))
        return 0;
    const qint64 days = daysFromCivil(f.year, f.month, f.day);
    // A date without time of day is a calendar date: noon UTC shows that day in every zone.
    if (f.hour < 0)
        return toTimeT(days * 86400 + 12 * 3600);
    // 24:00:00 is the end of the day (ISO 8601); any other hour 24 is out of range.
    const bool endOfDay = f.hour == 24 && f.minute == 0 && f.second == 0 && !f.fraction;
    if ((f.hour > 23 && !endOfDay) || f.minute > 59 || f.second > 59)
        return 0;
    // A zoneless date-time is read as UTC, never in the machine's zone: the same feed gives the
    // same instant everywhere. Zoneless midnight is how some feeds write a plain date.
    if (!f.zoned && zoneless == ZonelessMidnightIsDate && f.hour == 0 && f.minute == 0
        && f.second == 0 && !f.fraction)
        return toTimeT(days * 86400 + 12 * 3600);
    return toTimeT(days * 86400 + f.hour * 3600 + f.minute * 60 + f.second - f.offset);
}

bool setOffset(Fields *f, QChar sign, int hours, int minutes)
{
    if (hours > 23 || minutes > 59)
        return false;
    f->zoned = true;
    f->offset = (hours * 60 + minutes) * 60 * (sign == u'-' ? -1 : 1);
    return true;
}

// ---- ISO 8601 / W3C-DTF ------------------------------------------------------------------------

class IsoReader
{
public:
    explicit IsoReader(QStringView s) : m_s(s) { }

    bool read(Fields *f)
    {
        if (!number(4, &f->year))
            return false;
        f->month = f->day = 1; // "2003" and "2003-12" name the first day of the period
        if (atEnd())
            return true;
        if (take(u'-')) {
            if (!number(2, &f->month))
                return false;
            if (atEnd())
                return true;
            if (!take(u'-') || !number(2, &f->day))
                return false;
        } else if (!number(2, &f->month) || !number(2, &f->day)) { // basic: 20031213
            return false;
        }
        if (atEnd())
            return true;
        const char16_t c = peek();
        if (c == u'T' || c == u't' || c == u' ') {
            ++m_pos;
            if (!time(f))
                return false;
            take(u' '); // "2003-12-13 18:30:02 +0100", as some servers write it
        }
        // A date with a zone (XML Schema's xs:date) is still a calendar date.
        Fields zoneOnly;
        if (!zone(f->hour < 0 ? &zoneOnly : f))
            return false;
        return atEnd();
    }

private:
    bool atEnd() const { return m_pos == m_s.size(); }
    char16_t peek() const { return atEnd() ? 0 : m_s[m_pos].unicode(); }
    bool take(char16_t c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }

    bool number(qsizetype count, int *value)
    {
        if (m_s.size() - m_pos < count)
            return false;
        int v = 0;
        for (qsizetype i = m_pos; i < m_pos + count; ++i) {
            const char16_t c = m_s[i].unicode();
            if (!isDigit(c))
                return false;
            v = v * 10 + (c - u'0');
        }
        m_pos += count;
        *value = v;
        return true;
    }

    bool time(Fields *f)
    {
        if (!number(2, &f->hour))
            return false;
        const bool extended = take(u':');
        if (!number(2, &f->minute))
            return false;
        if (extended ? take(u':') : isDigit(peek())) {
            if (!number(2, &f->second))
                return false;
            if (peek() == u'.' || peek() == u',') {
                ++m_pos;
                if (!isDigit(peek()))
                    return false;
                // Any number of digits; the timestamp keeps whole seconds.
                for (; isDigit(peek()); ++m_pos)
                    f->fraction = f->fraction || peek() != u'0';
            }
        }
        return true;
    }

    bool zone(Fields *f)
    {
        const char16_t c = peek();
        if (c == u'Z' || c == u'z') {
            ++m_pos;
            return setOffset(f, u'+', 0, 0);
        }
        if (c == u'U' || c == u'u' || c == u'G' || c == u'g') {
            const QStringView name = m_s.sliced(m_pos);
            if (name.compare(u"UTC", Qt::CaseInsensitive) != 0
                && name.compare(u"GMT", Qt::CaseInsensitive) != 0)
                return false;
            m_pos = m_s.size();
            return setOffset(f, u'+', 0, 0);
        }
        if (c != u'+' && c != u'-')
            return atEnd();
        ++m_pos;
        int hours = 0, minutes = 0;
        if (!number(2, &hours))
            return false;
        if (!atEnd()) { // +hh, +hhmm or +hh:mm
            take(u':');
            if (!number(2, &minutes))
                return false;
        }
        return setOffset(f, QChar(c), hours, minutes);
    }

    QStringView m_s;
    qsizetype m_pos = 0;
};

// ---- RFC 822 / RFC 2822 ------------------------------------------------------------------------

// Up to twelve ASCII letters, folded to lower case, five bits each: names compare as integers.
constexpr quint64 nameKey(const char *name)
{
    quint64 key = 0;
    for (; *name; ++name)
        key = key << 5 | quint64((*name | 0x20) - 'a' + 1);
    return key;
}

struct Token
{
    enum Kind : quint8 { Number, Word, Mark };
    Kind kind;
    quint8 length;
    char16_t mark;
    int value; // a number's value, -1 when it has more than nine digits
    quint64 key; // a word's nameKey(), 0 when it has more than twelve letters
};

// Splits the text into numbers, words and single marks, dropping white space, folding and
// comments (nested, with backslash escapes) wherever they stand.
class Tokens
{
public:
    static constexpr int Capacity = 16;

    bool split(QStringView s)
    {
        qsizetype i = 0;
        const qsizetype n = s.size();
        while (i < n) {
            const char16_t c = s[i].unicode();
            if (isSpace(c)) {
                ++i;
            } else if (c == u'(') {
                int depth = 0;
                for (; i < n; ++i) {
                    const char16_t d = s[i].unicode();
                    if (d == u'\\')
                        ++i;
                    else if (d == u'(')
                        ++depth;
                    else if (d == u')' && --depth == 0)
                        break;
                }
                if (i >= n)
                    return false; // unterminated comment
                ++i;
            } else {
                if (count == Capacity)
                    return false;
                Token &t = tokens[count++];
                const qsizetype start = i;
                if (isDigit(c)) {
                    int v = 0;
                    for (; i < n && isDigit(s[i].unicode()); ++i)
                        v = i - start < 9 ? v * 10 + (s[i].unicode() - u'0') : -1;
                    t = { Token::Number, quint8(qMin<qsizetype>(i - start, 255)), 0, v, 0 };
                } else if (((c | 0x20) >= u'a' && (c | 0x20) <= u'z')) {
                    quint64 key = 0;
                    for (; i < n; ++i) {
                        const char16_t l = s[i].unicode() | 0x20;
                        if (l < u'a' || l > u'z')
                            break;
                        key = key << 5 | quint64(l - u'a' + 1);
                    }
                    const qsizetype length = i - start;
                    t = { Token::Word, quint8(qMin<qsizetype>(length, 255)), 0, 0,
                          length <= 12 ? key : 0 };
                } else {
                    t = { Token::Mark, 1, c, 0, 0 };
                    ++i;
                }
            }
        }
        return true;
    }

    Token tokens[Capacity];
    int count = 0;
};

struct NamedValue
{
    quint64 key;
    int value;
};

int lookup(quint64 key, const NamedValue *table, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        if (table[i].key == key)
            return table[i].value;
    }
    return -1;
}

int weekday(const Token &t)
{
    static constexpr NamedValue days[] = {
        { nameKey("mon"), 1 }, { nameKey("tue"), 2 }, { nameKey("wed"), 3 },
        { nameKey("thu"), 4 }, { nameKey("fri"), 5 }, { nameKey("sat"), 6 },
        { nameKey("sun"), 7 }, { nameKey("monday"), 1 }, { nameKey("tuesday"), 2 },
        { nameKey("wednesday"), 3 }, { nameKey("thursday"), 4 }, { nameKey("friday"), 5 },
        { nameKey("saturday"), 6 }, { nameKey("sunday"), 7 },
    };
    return t.kind == Token::Word ? lookup(t.key, days, std::size(days)) : -1;
}

int month(const Token &t)
{
    static constexpr NamedValue months[] = {
        { nameKey("jan"), 1 }, { nameKey("feb"), 2 }, { nameKey("mar"), 3 },
        { nameKey("apr"), 4 }, { nameKey("may"), 5 }, { nameKey("jun"), 6 },
        { nameKey("jul"), 7 }, { nameKey("aug"), 8 }, { nameKey("sep"), 9 },
        { nameKey("oct"), 10 }, { nameKey("nov"), 11 }, { nameKey("dec"), 12 },
        { nameKey("january"), 1 }, { nameKey("february"), 2 }, { nameKey("march"), 3 },
        { nameKey("april"), 4 }, { nameKey("june"), 6 }, { nameKey("july"), 7 },
        { nameKey("august"), 8 }, { nameKey("september"), 9 }, { nameKey("sept"), 9 },
        { nameKey("october"), 10 }, { nameKey("november"), 11 }, { nameKey("december"), 12 },
    };
    return t.kind == Token::Word ? lookup(t.key, months, std::size(months)) : -1;
}

// Minutes east of UTC. The zones of RFC 822 first, then abbreviations that mean one offset
// wherever feeds use them; names with two common meanings (IST, AST) are left out on purpose and
// read as UTC like any other unknown name.
int namedZone(quint64 key)
{
    static constexpr NamedValue zones[] = {
        { nameKey("gmt"), 0 }, { nameKey("ut"), 0 }, { nameKey("utc"), 0 },
        { nameKey("z"), 0 }, { nameKey("est"), -300 }, { nameKey("edt"), -240 },
        { nameKey("cst"), -360 }, { nameKey("cdt"), -300 }, { nameKey("mst"), -420 },
        { nameKey("mdt"), -360 }, { nameKey("pst"), -480 }, { nameKey("pdt"), -420 },
        { nameKey("wet"), 0 }, { nameKey("west"), 60 }, { nameKey("bst"), 60 },
        { nameKey("cet"), 60 }, { nameKey("cest"), 120 }, { nameKey("met"), 60 },
        { nameKey("mest"), 120 }, { nameKey("eet"), 120 }, { nameKey("eest"), 180 },
        { nameKey("msk"), 180 }, { nameKey("sast"), 120 }, { nameKey("jst"), 540 },
        { nameKey("kst"), 540 }, { nameKey("hkt"), 480 }, { nameKey("sgt"), 480 },
        { nameKey("awst"), 480 }, { nameKey("acst"), 570 }, { nameKey("acdt"), 630 },
        { nameKey("aest"), 600 }, { nameKey("aedt"), 660 }, { nameKey("nzst"), 720 },
        { nameKey("nzdt"), 780 }, { nameKey("hst"), -600 }, { nameKey("akst"), -540 },
        { nameKey("akdt"), -480 }, { nameKey("nst"), -210 }, { nameKey("ndt"), -150 },
    };
    const int found = lookup(key, zones, std::size(zones));
    return found == -1 ? INT_MIN : found;
}

class RfcReader
{
public:
    explicit RfcReader(const Tokens &t) : m_t(t) { }

    bool read(Fields *f)
    {
        if (weekday(at(0)) >= 0) {
            ++m_i; // redundant: a weekday that does not fit the date is ignored
            takeMark(u',');
        }
        if (month(at(m_i)) > 0)
            return readCtime(f);
        if (!dayNumber(f) || (f->month = month(at(m_i++))) < 0 || !year(f))
            return false;
        if (m_i == m_t.count)
            return true; // a date without time of day
        return time(f) && zone(f) && m_i == m_t.count;
    }

private:
    const Token &at(int i) const
    {
        static const Token end = { Token::Mark, 0, 0, 0, 0 };
        return i < m_t.count ? m_t.tokens[i] : end;
    }
    bool takeMark(char16_t c)
    {
        if (at(m_i).kind != Token::Mark || at(m_i).mark != c || m_i == m_t.count)
            return false;
        ++m_i;
        return true;
    }
    bool digits(int minLength, int maxLength, int *value)
    {
        const Token &t = at(m_i);
        if (t.kind != Token::Number || t.length < minLength || t.length > maxLength)
            return false;
        *value = t.value;
        ++m_i;
        return true;
    }

    bool dayNumber(Fields *f) { return digits(1, 2, &f->day); }

    bool year(Fields *f)
    {
        const int length = at(m_i).length;
        if (!digits(2, 4, &f->year))
            return false;
        // Two digits: 00-49 are 2000-2049, 50-99 are 1950-1999; three digits add 1900.
        if (length == 2)
            f->year += f->year < 50 ? 2000 : 1900;
        else if (length == 3)
            f->year += 1900;
        return true;
    }

    // "Sat Dec 13 18:30:02 2003", the layout of C's ctime(), with an optional zone.
    bool readCtime(Fields *f)
    {
        f->month = month(at(m_i++));
        return dayNumber(f) && time(f) && year(f) && zone(f) && m_i == m_t.count;
    }

    bool time(Fields *f)
    {
        if (at(m_i).kind == Token::Number && at(m_i).length == 4) { // "1500"
            f->hour = at(m_i).value / 100;
            f->minute = at(m_i++).value % 100;
        } else if (!digits(1, 2, &f->hour) || !takeMark(u':') || !digits(2, 2, &f->minute)) {
            return false;
        } else if (takeMark(u':') && !digits(2, 2, &f->second)) {
            return false;
        }
        if (f->hour > 23) // RFC 2822 has no 24:00
            return false;
        const Token &t = at(m_i);
        const bool am = t.kind == Token::Word && t.key == nameKey("am");
        const bool pm = t.kind == Token::Word && t.key == nameKey("pm");
        if (am || pm) {
            if (f->hour < 1 || f->hour > 12)
                return false;
            f->hour = f->hour % 12 + (pm ? 12 : 0);
            ++m_i;
        }
        return true;
    }

    // "+hhmm", "+hh:mm" or "+hh" after the sign.
    bool numericOffset(Fields *f, QChar sign)
    {
        const Token &t = at(m_i);
        if (t.kind != Token::Number)
            return false;
        ++m_i;
        if (t.length == 4)
            return setOffset(f, sign, t.value / 100, t.value % 100);
        if (t.length > 2)
            return false;
        int minutes = 0;
        if (takeMark(u':') && !digits(2, 2, &minutes))
            return false;
        return setOffset(f, sign, t.value, minutes);
    }

    static bool isSign(const Token &t)
    {
        return t.kind == Token::Mark && (t.mark == u'+' || t.mark == u'-');
    }

    bool zone(Fields *f)
    {
        const Token &t = at(m_i);
        if (m_i == m_t.count)
            return true; // no zone: UTC
        if (isSign(t)) {
            ++m_i;
            if (!numericOffset(f, t.mark))
                return false;
            // "+0100 CET": the number is what counts.
            if (at(m_i).kind == Token::Word && at(m_i).length <= 5)
                ++m_i;
            return true;
        }
        if (t.kind != Token::Word)
            return false;
        ++m_i;
        // "GMT+0200", "UTC+02:00"
        if ((t.key == nameKey("gmt") || t.key == nameKey("utc") || t.key == nameKey("ut"))
            && isSign(at(m_i))) {
            const QChar sign = at(m_i++).mark;
            return numericOffset(f, sign);
        }
        const int minutes = namedZone(t.key);
        if (minutes != INT_MIN)
            return setOffset(f, minutes < 0 ? u'-' : u'+', qAbs(minutes) / 60, qAbs(minutes) % 60);
        // Military letters and unknown names: RFC 2822 says they carry no reliable information
        // and are to be taken as -0000, that is UTC. Longer words are not zones.
        return t.length <= 5 && setOffset(f, u'+', 0, 0);
    }

    const Tokens &m_t;
    int m_i = 0;
};

QStringView trimmed(QStringView s)
{
    qsizetype begin = 0, end = s.size();
    while (begin < end && isSpace(s[begin].unicode()))
        ++begin;
    while (end > begin && isSpace(s[end - 1].unicode()))
        --end;
    return s.sliced(begin, end - begin);
}

// ---- Fast paths --------------------------------------------------------------------------------

// The shapes nearly every feed writes, read at fixed places: "2024-03-01T10:00:00Z" (or with a
// fraction, or "+02:00"), and "Fri, 01 Mar 2024 08:00:00 +0000" (or "GMT", "PST"). Whatever does
// not fit exactly, or is out of range, goes to the readers above, which decide.

int twoDigits(const char16_t *p)
{
    const unsigned a = unsigned(p[0]) - u'0';
    const unsigned b = unsigned(p[1]) - u'0';
    return a <= 9 && b <= 9 ? int(a * 10 + b) : -1;
}

// For 1970 to 2105 the leap years are every fourth one from 1972, but for 2100: a table of month
// starts does the calendar arithmetic.
Q_ALWAYS_INLINE bool fastSeconds(int year, int month, int day, int hour, int minute, int second,
                                 int offset, time_t *result)
{
    static const int monthDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    static const int daysBeforeMonth[] = { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334 };
    if (year < 1970 || year > 2105 || month < 1 || month > 12 || day < 1 || hour > 23
        || minute > 59 || second > 59)
        return false;
    const bool leap = year % 4 == 0 && year != 2100;
    if (day > monthDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return false;
    const int leapDaysBefore = (year - 1969) / 4 - (year > 2100 ? 1 : 0);
    const int days = (year - 1970) * 365 + leapDaysBefore + daysBeforeMonth[month - 1]
            + (month > 2 && leap ? 1 : 0) + day - 1;
    *result = toTimeT(qint64(days) * 86400 + hour * 3600 + minute * 60 + second - offset);
    return true;
}

bool fastISODate(QStringView s, time_t *result)
{
    const qsizetype n = s.size();
    if (n < 20)
        return false;
    const char16_t *p = s.utf16();
    if (p[4] != u'-' || p[7] != u'-' || p[10] != u'T' || p[13] != u':' || p[16] != u':')
        return false;
    qsizetype i = 19;
    if (p[i] == u'.') {
        for (++i; i < n && isDigit(p[i]); ++i) { }
        if (i == 20)
            return false;
    }
    int offset = 0;
    if (i == n - 1 && p[i] == u'Z') {
        offset = 0;
    } else if (i == n - 6 && (p[i] == u'+' || p[i] == u'-') && p[i + 3] == u':') {
        const int hours = twoDigits(p + i + 1), minutes = twoDigits(p + i + 4);
        if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
            return false;
        offset = (hours * 60 + minutes) * 60 * (p[i] == u'-' ? -1 : 1);
    } else {
        return false;
    }
    const int century = twoDigits(p), yy = twoDigits(p + 2), month = twoDigits(p + 5),
              day = twoDigits(p + 8), hour = twoDigits(p + 11), minute = twoDigits(p + 14),
              second = twoDigits(p + 17);
    if ((century | yy | month | day | hour | minute | second) < 0)
        return false;
    return fastSeconds(century * 100 + yy, month, day, hour, minute, second, offset, result);
}

quint64 threeLetterKey(const char16_t *p)
{
    quint64 key = 0;
    for (int i = 0; i < 3; ++i) {
        const char16_t l = p[i] | 0x20;
        if (l < u'a' || l > u'z')
            return 0;
        key = key << 5 | quint64(l - u'a' + 1);
    }
    return key;
}

bool fastRFCDate(QStringView s, time_t *result)
{
    // "Fri, 01 Mar 2024 08:00:00 " is 26 characters, 25 with a one-digit day.
    const qsizetype n = s.size();
    if (n < 28 || n > 31)
        return false;
    const char16_t *p = s.utf16();
    if (weekday({ Token::Word, 3, 0, 0, threeLetterKey(p) }) < 0 || p[3] != u',' || p[4] != u' ')
        return false;
    int dayOfMonth;
    if (p[6] == u' ') {
        dayOfMonth = int(unsigned(p[5]) - u'0');
        if (dayOfMonth < 1 || dayOfMonth > 9)
            return false;
        p += 7;
    } else {
        dayOfMonth = twoDigits(p + 5);
        if (p[7] != u' ')
            return false;
        p += 8;
    }
    // p: "Mar 2024 08:00:00 +0000", at least 21 characters given the length checked above
    const qsizetype rest = n - (p - s.utf16());
    const int monthNumber = month({ Token::Word, 3, 0, 0, threeLetterKey(p) });
    const int century = twoDigits(p + 4), yy = twoDigits(p + 6), hour = twoDigits(p + 9),
              minute = twoDigits(p + 12), second = twoDigits(p + 15);
    if (monthNumber < 0 || (dayOfMonth | century | yy | hour | minute | second) < 0
        || p[3] != u' ' || p[8] != u' ' || p[11] != u':' || p[14] != u':' || p[17] != u' ')
        return false;
    int offset = 0;
    const char16_t *zone = p + 18;
    const qsizetype zoneLength = rest - 18;
    if (zoneLength == 5 && (zone[0] == u'+' || zone[0] == u'-')) {
        const int hours = twoDigits(zone + 1), minutes = twoDigits(zone + 3);
        if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
            return false;
        offset = (hours * 60 + minutes) * 60 * (zone[0] == u'-' ? -1 : 1);
    } else if (zoneLength == 3) {
        const quint64 key = threeLetterKey(zone);
        const int minutes = key ? namedZone(key) : INT_MIN;
        if (minutes == INT_MIN)
            return false;
        offset = minutes * 60;
    } else {
        return false;
    }
    return fastSeconds(century * 100 + yy, monthNumber, dayOfMonth, hour, minute, second, offset,
                       result);
}

// An RFC 822 date starts with a name or a day of one or two digits: four digits are ISO 8601.
bool startsLikeISO(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && isSpace(s[i].unicode()))
        ++i;
    return s.size() - i >= 4 && isDigit(s[i].unicode()) && isDigit(s[i + 1].unicode())
            && isDigit(s[i + 2].unicode()) && isDigit(s[i + 3].unicode());
}

// Kept out of line so that the fast paths stay small.
Q_NEVER_INLINE time_t readISODate(QStringView str)
{
    Fields fields;
    if (!IsoReader(trimmed(str)).read(&fields))
        return 0;
    return toSeconds(fields, ZonelessMidnightIsDate);
}

Q_NEVER_INLINE time_t readRFCDate(QStringView str)
{
    if (startsLikeISO(str))
        return 0;
    Tokens tokens;
    Fields fields;
    if (!tokens.split(str) || !RfcReader(tokens).read(&fields))
        return 0;
    return toSeconds(fields, ZonelessIsUtc);
}

} // namespace

time_t parseISODate(const QString &str)
{
    time_t seconds = 0;
    return fastISODate(str, &seconds) ? seconds : readISODate(str);
}

time_t parseRFCDate(const QString &str)
{
    time_t seconds = 0;
    return fastRFCDate(str, &seconds) ? seconds : readRFCDate(str);
}

time_t parseDate(const QString &str, DateFormat hint)
{
    if (str.isEmpty())
        return 0;
    if (hint == RFCDate) {
        const time_t rfc = parseRFCDate(str);
        return rfc != 0 ? rfc : parseISODate(str);
    }
    const time_t iso = parseISODate(str);
    return iso != 0 ? iso : parseRFCDate(str);
}

QString dateTimeToString(time_t date)
{
    if (date == 0)
        return QString();
    const QDateTime dt = QDateTime::fromSecsSinceEpoch(qint64(date), QTimeZone::utc());
    // The C locale gives English day and month names whatever the host's locale.
    return QLocale::c().toString(dt, u"ddd MMM d HH:mm:ss yyyy"_s);
}

} // namespace Orvelle
