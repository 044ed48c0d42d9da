#include "core/tools.h"

#include <QTest>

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
