#include <Orvelle/core/tools.h>

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

class tst_DateTools : public QObject
{
    Q_OBJECT

private slots:
    void parseISODate_data();
    void parseISODate();
    void parseRFCDate_data();
    void parseRFCDate();
    void parseDate_data();
    void parseDate();
    void sameAsQt_data();
    void sameAsQt();
    void dateTimeToString_data();
    void dateTimeToString();
};

void tst_DateTools::parseISODate_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<uint>("expected");
    QTest::newRow("utc") << u"2003-12-13T18:30:02Z"_s << 1071340202u;
    QTest::newRow("offset") << u"2003-12-13T20:30:02+02:00"_s << 1071340202u;
    QTest::newRow("fraction") << u"2003-12-13T18:30:02.25Z"_s << 1071340202u;
    // A calendar date means noon UTC, whatever zone the machine is in.
    QTest::newRow("date-only") << u"2004-03-15"_s << 1079352000u;
    QTest::newRow("zoneless-midnight-is-a-date") << u"2004-03-15T00:00:00"_s << 1079352000u;
    QTest::newRow("explicit-utc-midnight") << u"2004-03-15T00:00:00Z"_s << 1079308800u;
    QTest::newRow("last-representable") << u"2106-02-07T06:28:15Z"_s << 4294967295u;
    // Out of the unsigned 32-bit range: no date rather than a wrapped one.
    QTest::newRow("after-2106") << u"2106-02-07T06:28:16Z"_s << 0u;
    QTest::newRow("before-1970") << u"1969-12-31T23:59:59Z"_s << 0u;
    QTest::newRow("year-2200") << u"2200-01-01T00:00:00Z"_s << 0u;
    QTest::newRow("epoch") << u"1970-01-01T00:00:00Z"_s << 0u;
    QTest::newRow("rfc-text") << u"Sat, 13 Dec 2003 18:30:02 +0000"_s << 0u;
    QTest::newRow("garbage") << u"soon"_s << 0u;
    QTest::newRow("empty") << QString() << 0u;
}

void tst_DateTools::parseISODate()
{
    QFETCH(QString, input);
    QFETCH(uint, expected);
    QCOMPARE(Orvelle::parseISODate(input), expected);
}

void tst_DateTools::parseRFCDate_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<uint>("expected");
    QTest::newRow("offset-zero") << u"Sat, 13 Dec 2003 18:30:02 +0000"_s << 1071340202u;
    QTest::newRow("offset-minus-0500") << u"Sat, 13 Dec 2003 13:30:02 -0500"_s << 1071340202u;
    QTest::newRow("no-weekday") << u"13 Dec 2003 18:30:02 +0000"_s << 1071340202u;
    QTest::newRow("trailing-gmt") << u"Sat, 13 Dec 2003 18:30:02 GMT"_s << 1071340202u;
    QTest::newRow("lower-case-gmt-not-retried") << u"Sat, 13 Dec 2003 18:30:02 gmt"_s << 0u;
    QTest::newRow("named-zone-est-unsupported") << u"Sat, 13 Dec 2003 13:30:02 EST"_s << 0u;
    QTest::newRow("iso-text") << u"2003-12-13T18:30:02Z"_s << 0u;
    QTest::newRow("year-1969") << u"Wed, 31 Dec 1969 23:59:59 +0000"_s << 0u;
    QTest::newRow("garbage") << u"last Tuesday"_s << 0u;
}

void tst_DateTools::parseRFCDate()
{
    QFETCH(QString, input);
    QFETCH(uint, expected);
    QCOMPARE(Orvelle::parseRFCDate(input), expected);
}

void tst_DateTools::parseDate_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("hint");
    QTest::addColumn<uint>("expected");
    QTest::newRow("rfc-hint-iso-text") << u"2003-12-13T18:30:02Z"_s << int(Orvelle::RFCDate)
                                       << 1071340202u;
    QTest::newRow("iso-hint-rfc-text") << u"Sat, 13 Dec 2003 18:30:02 +0000"_s
                                       << int(Orvelle::ISODate) << 1071340202u;
    QTest::newRow("iso-hint-iso-text") << u"2004-03-15"_s << int(Orvelle::ISODate)
                                       << 1079352000u;
    QTest::newRow("empty") << u""_s << int(Orvelle::RFCDate) << 0u;
    QTest::newRow("neither") << u"13/12/2003"_s << int(Orvelle::ISODate) << 0u;
}

void tst_DateTools::parseDate()
{
    QFETCH(QString, input);
    QFETCH(int, hint);
    QFETCH(uint, expected);
    QCOMPARE(Orvelle::parseDate(input, Orvelle::DateFormat(hint)), expected);
}

namespace {

// The seconds Qt's own readers give, with the calendar-date and range rules of the library; the
// common shapes are read by hand and must never differ from this.
uint qtSeconds(const QString &input, bool rfc)
{
    QDateTime dt = QDateTime::fromString(input, rfc ? Qt::RFC2822Date : Qt::ISODate);
    if (rfc && !dt.isValid() && input.endsWith(u" GMT"_s))
        dt = QDateTime::fromString(input.chopped(4), Qt::RFC2822Date);
    if (!dt.isValid())
        return 0;
    if (dt.time().isNull() || (dt.time() == QTime(0, 0) && dt.timeSpec() == Qt::LocalTime)) {
        dt.setTimeZone(QTimeZone::utc());
        dt.setTime(QTime(12, 0));
    }
    const qint64 seconds = dt.toMSecsSinceEpoch() / 1000;
    return seconds < 0 || seconds > qint64(0xFFFFFFFFu) ? 0u : uint(seconds);
}

} // namespace

void tst_DateTools::sameAsQt_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("rfc");
    const QStringList iso = {
        u"2024-03-01T10:00:00Z"_s, u"2024-03-01T10:00:00+02:00"_s, u"2024-03-01T10:00:00-09:30"_s,
        u"2024-02-29T23:59:59Z"_s, u"2023-02-29T12:00:00Z"_s, u"2100-02-29T12:00:00Z"_s,
        u"2000-02-29T12:00:00Z"_s, u"2024-12-31T23:59:59-14:00"_s, u"2024-01-01T00:00:00+14:00"_s,
        u"1970-01-01T00:00:00Z"_s, u"1970-01-01T00:59:59+01:00"_s, u"1969-12-31T23:00:00-01:00"_s,
        u"2106-02-07T06:28:15Z"_s, u"2106-02-07T06:28:16Z"_s, u"1900-01-01T00:00:00Z"_s,
        u"2200-12-31T23:59:59Z"_s, u"1899-12-31T23:59:59Z"_s, u"0000-01-01T00:00:00Z"_s,
        u"2024-13-01T10:00:00Z"_s, u"2024-00-10T10:00:00Z"_s, u"2024-04-31T10:00:00Z"_s,
        u"2024-03-00T10:00:00Z"_s, u"2024-03-01T24:00:00Z"_s, u"2024-03-01T10:60:00Z"_s,
        u"2024-03-01T10:00:60Z"_s, u"2024-03-01T10:00:00+15:00"_s, u"2024-03-01T10:00:00+02:60"_s,
        u"2024-03-01T10:00:00+0200"_s, u"2024-03-01T10:00:00.123Z"_s,
        u"2024-03-01T10:00:00.9999Z"_s, u"2024-03-01T10:00:00"_s, u"2024-03-01T00:00:00"_s,
        u"2024-03-01"_s, u"2024-03-01 10:00:00Z"_s, u"2024-03-01t10:00:00z"_s,
        u"2024-03-01T10:00Z"_s, u"2024-3-01T10:00:00Z"_s, u" 2024-03-01T10:00:00Z"_s,
        u"2024-03-01T10:00:00Z "_s, u"2024-03-01T1a:00:00Z"_s, u"\u0662024-03-01T10:00:00Z"_s,
    };
    for (const QString &input : iso)
        QTest::addRow("iso %s", qPrintable(input)) << input << false;
    const QStringList rfc = {
        u"Fri, 01 Mar 2024 08:00:00 +0000"_s, u"Fri, 1 Mar 2024 08:00:00 +0000"_s,
        u"Fri, 01 Mar 2024 08:00:00 -0500"_s, u"Fri, 01 Mar 2024 08:00:00 +0530"_s,
        u"Thu, 29 Feb 2024 23:59:59 -1200"_s, u"Mon, 01 Jan 2024 00:00:00 +1400"_s,
        u"Thu, 01 Jan 1970 00:00:00 +0000"_s, u"Thu, 01 Jan 1970 00:30:00 +0100"_s,
        u"Sun, 07 Feb 2106 06:28:15 +0000"_s, u"Sun, 07 Feb 2106 06:28:16 +0000"_s,
        u"Mon, 01 Jan 1900 00:00:00 +0000"_s, u"Wed, 31 Dec 2200 23:59:59 +0000"_s,
        u"Sat, 01 Mar 2024 08:00:00 +0000"_s, u"Fri, 31 Apr 2024 08:00:00 +0000"_s,
        u"Tue, 29 Feb 2023 08:00:00 +0000"_s, u"Fri, 01 Mar 2024 24:00:00 +0000"_s,
        u"Fri, 01 Mar 2024 08:60:00 +0000"_s, u"Fri, 01 Mar 2024 08:00:60 +0000"_s,
        u"Fri, 01 Mar 2024 08:00:00 +1500"_s, u"Fri, 01 Mar 2024 08:00:00 +0060"_s,
        u"Fri, 01 Mar 2024 08:00:00 GMT"_s, u"Fri, 01 Mar 2024 08:00:00 UT"_s,
        u"Fri, 01 Mar 2024 08:00:00 EST"_s, u"Fri, 01 Mar 2024 08:00:00"_s,
        u"Fri, 01 Mar 2024 08:00 +0000"_s, u"01 Mar 2024 08:00:00 +0000"_s,
        u"Fri 01 Mar 2024 08:00:00 +0000"_s, u"Fri,  1 Mar 2024 08:00:00 +0000"_s,
        u"fri, 01 mar 2024 08:00:00 +0000"_s, u"FRI, 01 MAR 2024 08:00:00 +0000"_s,
        u"Fri, 01 March 2024 08:00:00 +0000"_s, u"Fri, 01 Mar 24 08:00:00 +0000"_s,
        u"Fri, 001 Mar 2024 08:00:00 +000"_s, u"Fri, 01 Mar 2024 08:00:00 +00:00"_s,
        u"Fri, 01 Mar 2024  08:00:00 +0000"_s, u"Fri, 01 Mar 2024 08:00:00 +0000 "_s,
        u"Fri, 00 Mar 2024 08:00:00 +0000"_s, u"Fri, 01 Xyz 2024 08:00:00 +0000"_s,
        u"Fri, 01 Mar 2024 08:00:00 *0000"_s, u"Wed, 31 Dec 1969 23:59:59 +0000"_s,
    };
    for (const QString &input : rfc)
        QTest::addRow("rfc %s", qPrintable(input)) << input << true;
}

void tst_DateTools::sameAsQt()
{
    QFETCH(QString, input);
    QFETCH(bool, rfc);
    const uint expected = qtSeconds(input, rfc);
    QCOMPARE(rfc ? Orvelle::parseRFCDate(input) : Orvelle::parseISODate(input), expected);
    // Under a zone far from UTC as well: only zoneless texts may depend on it, and those are Qt's.
    qputenv("TZ", "Pacific/Kiritimati");
    const uint far = rfc ? Orvelle::parseRFCDate(input) : Orvelle::parseISODate(input);
    const uint farExpected = qtSeconds(input, rfc);
    qputenv("TZ", "UTC");
    QCOMPARE(far, farExpected);
}

void tst_DateTools::dateTimeToString_data()
{
    QTest::addColumn<uint>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("example") << 1071340202u << u"Sat Dec 13 18:30:02 2003"_s;
    QTest::newRow("single-digit-day") << 1u << u"Thu Jan 1 00:00:01 1970"_s;
    QTest::newRow("largest") << 4294967295u << u"Sun Feb 7 06:28:15 2106"_s;
}

void tst_DateTools::dateTimeToString()
{
    QFETCH(uint, date);
    QFETCH(QString, expected);
    QCOMPARE(Orvelle::dateTimeToString(date), expected);
    QVERIFY(Orvelle::dateTimeToString(0).isNull());
}

QTEST_GUILESS_MAIN(tst_DateTools)
#include "tst_datetools.moc"
