/*
 * Checks how the library reads RFC 822 style and ISO 8601 dates and how it writes a date back as
 * text. Tables of text and expected seconds since 1970 feed the readers directly, and two further
 * tests use Qt as the yardstick: what Qt can read must give the same second, and what Qt writes
 * must read back. Other rows go the long way, from XML through parse() to the getters of the
 * model. The value 0 runs through it all as the mark for "no date", so a refused text and the
 * epoch itself look alike. Tests that switch the TZ variable change state of the whole process and
 * put it back before they compare.
 */
#include <Orvelle/atom/feeddocument.h>
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/core/tools.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/item.h>

#include "rss2/document_p.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

#include <ctime>

using namespace Qt::StringLiterals;

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its table. Rows are independent of each other, so one can be added or moved freely
// as long as its name stays unique within its table.
class tst_DateTools : public QObject
{
    Q_OBJECT

private slots:
    void parseRFCDate_data();
    void parseRFCDate();
    void parseISODate_data();
    void parseISODate();
    void zonelessISOIsUtc_data();
    void zonelessISOIsUtc();
    void parseDate_data();
    void parseDate();
    void keepsWhatQtRead_data();
    void keepsWhatQtRead();
    // Has no table: it builds its dates in a loop, and the first mismatch ends it.
    void readsWhatQtWrites();
    void dateElements_data();
    void dateElements();
    void dateTimeToString_data();
    void dateTimeToString();
};

// Every row runs under TZ=UTC and again under a zone far from it (see CMakeLists.txt): none of
// these may depend on the machine's zone.
void tst_DateTools::parseRFCDate_data()
{
    // The values must follow the order of these addColumn() calls, as each row streams its cells
    // by position.
    QTest::addColumn<QString>("input");
    // Seconds since 1970-01-01T00:00:00Z, with 0 for a text that must be refused. Most accepted
    // rows spell one instant, 2003-12-13T18:30:02Z: midnight of that day is 1071273600, and
    // 18:30:02 adds 66602, which gives 1071340202.
    QTest::addColumn<qint64>("expected");
    // Numeric zones.
    QTest::newRow("plus-0000") << u"Sat, 13 Dec 2003 18:30:02 +0000"_s << Q_INT64_C(1071340202);
    // The offset is subtracted from the clock time: 13:30:02 minus -5 hours is 18:30:02 UTC.
    QTest::newRow("minus-0500") << u"Sat, 13 Dec 2003 13:30:02 -0500"_s << Q_INT64_C(1071340202);
    QTest::newRow("minus-0000") << u"Sat, 13 Dec 2003 18:30:02 -0000"_s << Q_INT64_C(1071340202);
    // Going to UTC may change the day: 00:00:02 on the 14th less 5:30 is 18:30:02 on the 13th.
    QTest::newRow("plus-0530") << u"Sun, 14 Dec 2003 00:00:02 +0530"_s << Q_INT64_C(1071340202);
    QTest::newRow("plus-hh-colon-mm") << u"Sun, 14 Dec 2003 00:00:02 +05:30"_s << Q_INT64_C(1071340202);
    QTest::newRow("plus-hh") << u"Sat, 13 Dec 2003 20:30:02 +02"_s << Q_INT64_C(1071340202);
    // 23 is the largest offset hour that can pass; +2400 is among the refused rows below. 17:30:02
    // on the 14th less 23 hours is 18:30:02 on the 13th.
    QTest::newRow("offset-2300") << u"Sun, 14 Dec 2003 17:30:02 +2300"_s << Q_INT64_C(1071340202);
    // RFC 822 names.
    QTest::newRow("UT") << u"Sat, 13 Dec 2003 18:30:02 UT"_s << Q_INT64_C(1071340202);
    QTest::newRow("GMT") << u"Sat, 13 Dec 2003 18:30:02 GMT"_s << Q_INT64_C(1071340202);
    // Each North American name stands for one fixed offset, so the hour in the row moves with the
    // name: EST is 13:30:02 plus 5 hours, EDT 14:30:02 plus 4.
    QTest::newRow("EST") << u"Sat, 13 Dec 2003 13:30:02 EST"_s << Q_INT64_C(1071340202);
    QTest::newRow("EDT") << u"Sat, 13 Dec 2003 14:30:02 EDT"_s << Q_INT64_C(1071340202);
    QTest::newRow("CST") << u"Sat, 13 Dec 2003 12:30:02 CST"_s << Q_INT64_C(1071340202);
    QTest::newRow("CDT") << u"Sat, 13 Dec 2003 13:30:02 CDT"_s << Q_INT64_C(1071340202);
    QTest::newRow("MST") << u"Sat, 13 Dec 2003 11:30:02 MST"_s << Q_INT64_C(1071340202);
    QTest::newRow("MDT") << u"Sat, 13 Dec 2003 12:30:02 MDT"_s << Q_INT64_C(1071340202);
    QTest::newRow("PST") << u"Sat, 13 Dec 2003 10:30:02 PST"_s << Q_INT64_C(1071340202);
    QTest::newRow("PDT") << u"Sat, 13 Dec 2003 11:30:02 PDT"_s << Q_INT64_C(1071340202);
    // The name decides, not the season. Los Angeles is on daylight time on 1 October, yet PST
    // still means -0800: 14:30:00 becomes 22:30:00 UTC, not 21:30:00.
    QTest::newRow("podcast-PST") << u"Tue, 01 Oct 2019 14:30:00 PST"_s << Q_INT64_C(1569969000);
    // Military letters carry no reliable information: UTC.
    QTest::newRow("military-A") << u"Sat, 13 Dec 2003 18:30:02 A"_s << Q_INT64_C(1071340202);
    // Read as a numbered military zone, M and Y would move the time by twelve hours; the expected
    // value is the same for every letter, so none of them may shift it.
    QTest::newRow("military-M") << u"Sat, 13 Dec 2003 18:30:02 M"_s << Q_INT64_C(1071340202);
    QTest::newRow("military-N") << u"Sat, 13 Dec 2003 18:30:02 N"_s << Q_INT64_C(1071340202);
    QTest::newRow("military-Y") << u"Sat, 13 Dec 2003 18:30:02 Y"_s << Q_INT64_C(1071340202);
    QTest::newRow("military-Z") << u"Sat, 13 Dec 2003 18:30:02 Z"_s << Q_INT64_C(1071340202);
    QTest::newRow("military-lower-z") << u"Sat, 13 Dec 2003 18:30:02 z"_s << Q_INT64_C(1071340202);
    // Beyond RFC 822.
    QTest::newRow("UTC") << u"Sat, 13 Dec 2003 18:30:02 UTC"_s << Q_INT64_C(1071340202);
    // A name followed by an offset counts as that offset: 20:30:02 less 2 hours.
    QTest::newRow("GMT+hhmm") << u"Sat, 13 Dec 2003 20:30:02 GMT+0200"_s << Q_INT64_C(1071340202);
    QTest::newRow("UTC+hh:mm") << u"Sat, 13 Dec 2003 20:30:02 UTC+02:00"_s << Q_INT64_C(1071340202);
    // After GMT a single hour digit is enough: -5 is read as -05:00.
    QTest::newRow("GMT-h") << u"Sat, 13 Dec 2003 13:30:02 GMT-5"_s << Q_INT64_C(1071340202);
    QTest::newRow("GMT-space-offset") << u"Sat, 13 Dec 2003 13:30:02 GMT -0500"_s << Q_INT64_C(1071340202);
    // The name behind an offset must not be applied on top of it. 19:30:02 less one hour is
    // 18:30:02; counting CET as well would give 17:30:02.
    QTest::newRow("offset-then-name") << u"Sat, 13 Dec 2003 19:30:02 +0100 CET"_s << Q_INT64_C(1071340202);
    QTest::newRow("offset-then-comment") << u"Sat, 13 Dec 2003 19:30:02 +0100 (CET)"_s << Q_INT64_C(1071340202);
    // The table of abbreviations.
    QTest::newRow("WET") << u"Sat, 13 Dec 2003 18:30:02 WET"_s << Q_INT64_C(1071340202);
    // Summer names carry their own extra hour, so WET and WEST differ by one hour for the same
    // instant.
    QTest::newRow("WEST") << u"Sat, 13 Dec 2003 19:30:02 WEST"_s << Q_INT64_C(1071340202);
    QTest::newRow("BST") << u"Sat, 13 Dec 2003 19:30:02 BST"_s << Q_INT64_C(1071340202);
    QTest::newRow("CET") << u"Sat, 13 Dec 2003 19:30:02 CET"_s << Q_INT64_C(1071340202);
    QTest::newRow("CEST") << u"Sat, 13 Dec 2003 20:30:02 CEST"_s << Q_INT64_C(1071340202);
    QTest::newRow("MET") << u"Sat, 13 Dec 2003 19:30:02 MET"_s << Q_INT64_C(1071340202);
    QTest::newRow("MEST") << u"Sat, 13 Dec 2003 20:30:02 MEST"_s << Q_INT64_C(1071340202);
    QTest::newRow("EET") << u"Sat, 13 Dec 2003 20:30:02 EET"_s << Q_INT64_C(1071340202);
    QTest::newRow("EEST") << u"Sat, 13 Dec 2003 21:30:02 EEST"_s << Q_INT64_C(1071340202);
    QTest::newRow("MSK") << u"Sat, 13 Dec 2003 21:30:02 MSK"_s << Q_INT64_C(1071340202);
    QTest::newRow("SAST") << u"Sat, 13 Dec 2003 20:30:02 SAST"_s << Q_INT64_C(1071340202);
    QTest::newRow("JST") << u"Sun, 14 Dec 2003 03:30:02 JST"_s << Q_INT64_C(1071340202);
    QTest::newRow("KST") << u"Sun, 14 Dec 2003 03:30:02 KST"_s << Q_INT64_C(1071340202);
    QTest::newRow("HKT") << u"Sun, 14 Dec 2003 02:30:02 HKT"_s << Q_INT64_C(1071340202);
    QTest::newRow("SGT") << u"Sun, 14 Dec 2003 02:30:02 SGT"_s << Q_INT64_C(1071340202);
    QTest::newRow("AWST") << u"Sun, 14 Dec 2003 02:30:02 AWST"_s << Q_INT64_C(1071340202);
    // Some entries hold half hours: ACST is +09:30, so 04:00:02 on the 14th is 18:30:02 on the
    // 13th.
    QTest::newRow("ACST") << u"Sun, 14 Dec 2003 04:00:02 ACST"_s << Q_INT64_C(1071340202);
    QTest::newRow("ACDT") << u"Sun, 14 Dec 2003 05:00:02 ACDT"_s << Q_INT64_C(1071340202);
    QTest::newRow("AEST") << u"Sun, 14 Dec 2003 04:30:02 AEST"_s << Q_INT64_C(1071340202);
    QTest::newRow("AEDT") << u"Sun, 14 Dec 2003 05:30:02 AEDT"_s << Q_INT64_C(1071340202);
    QTest::newRow("NZST") << u"Sun, 14 Dec 2003 06:30:02 NZST"_s << Q_INT64_C(1071340202);
    QTest::newRow("NZDT") << u"Sun, 14 Dec 2003 07:30:02 NZDT"_s << Q_INT64_C(1071340202);
    QTest::newRow("HST") << u"Sat, 13 Dec 2003 08:30:02 HST"_s << Q_INT64_C(1071340202);
    QTest::newRow("AKST") << u"Sat, 13 Dec 2003 09:30:02 AKST"_s << Q_INT64_C(1071340202);
    QTest::newRow("AKDT") << u"Sat, 13 Dec 2003 10:30:02 AKDT"_s << Q_INT64_C(1071340202);
    // Newfoundland is the half-hour case west of Greenwich: 15:00:02 plus 3:30 is 18:30:02.
    QTest::newRow("NST") << u"Sat, 13 Dec 2003 15:00:02 NST"_s << Q_INT64_C(1071340202);
    QTest::newRow("NDT") << u"Sat, 13 Dec 2003 16:00:02 NDT"_s << Q_INT64_C(1071340202);
    // Names not in the table are read as UTC (RFC 2822: as -0000).
    QTest::newRow("ambiguous-IST") << u"Sat, 13 Dec 2003 18:30:02 IST"_s << Q_INT64_C(1071340202);
    // Five letters still pass as an unknown zone name, while the seven of "Pacific" are refused
    // further down. A change to the permitted length has to keep both rows true.
    QTest::newRow("unknown-five-letters") << u"Sat, 13 Dec 2003 18:30:02 ABCDE"_s << Q_INT64_C(1071340202);
    // Case.
    QTest::newRow("upper-case") << u"SAT, 13 DEC 2003 18:30:02 GMT"_s << Q_INT64_C(1071340202);
    // Zone names ignore case too, and must still find their offset: 10:30:02 pst is 18:30:02 UTC,
    // not 10:30:02.
    QTest::newRow("lower-case") << u"sat, 13 dec 2003 10:30:02 pst"_s << Q_INT64_C(1071340202);
    QTest::newRow("mixed-case") << u"sAt, 13 dEc 2003 18:30:02 gMt"_s << Q_INT64_C(1071340202);
    // Years.
    QTest::newRow("year-two-digit-20xx") << u"Sat, 13 Dec 03 18:30:02 GMT"_s << Q_INT64_C(1071340202);
    // The window at its edge: 49 is 2049, 50 is 1950.
    QTest::newRow("year-two-digit-49") << u"Mon, 13 Dec 49 18:30:02 GMT"_s << Q_INT64_C(2523033002);
    // First year of the window's older half. A result before 1970 is negative, so callers may test
    // for 0 but not for "less than 1" to find a refused date.
    QTest::newRow("issue-24-year-two-digit-50") << u"Wed, 13 Dec 50 18:30:02 GMT"_s << Q_INT64_C(-601190998);
    QTest::newRow("year-two-digit-19xx") << u"Mon, 13 Dec 99 18:30:02 GMT"_s << Q_INT64_C(945109802);
    // One second past midnight on purpose: midnight itself would give 0 and look like a refusal.
    QTest::newRow("year-two-digit-70") << u"Thu, 01 Jan 70 00:00:01 GMT"_s << Q_INT64_C(1);
    // Three digits are added to 1900, so 103 is 2003.
    QTest::newRow("year-three-digit") << u"Sat, 13 Dec 103 18:30:02 GMT"_s << Q_INT64_C(1071340202);
    // Omissions and leniency.
    QTest::newRow("no-weekday") << u"13 Dec 2003 18:30:02 +0000"_s << Q_INT64_C(1071340202);
    // Missing seconds count as 0, hence 1071340200, two less than the usual value.
    QTest::newRow("no-seconds") << u"Sat, 13 Dec 2003 18:30 +0000"_s << Q_INT64_C(1071340200);
    QTest::newRow("no-zone-is-utc") << u"Sat, 13 Dec 2003 18:30:02"_s << Q_INT64_C(1071340202);
    // This reader leaves a zoneless midnight at 00:00:00 UTC. The ISO reader takes the same thing
    // for a calendar date and moves it to noon, so the two must not share that step.
    QTest::newRow("no-zone-midnight-stays-midnight") << u"Sat, 13 Dec 2003 00:00:00"_s << Q_INT64_C(1071273600);
    // A date without a time is put at 12:00 UTC: 1071273600 plus 43200 is 1071316800.
    QTest::newRow("no-time-is-noon-utc") << u"13 Dec 2003"_s << Q_INT64_C(1071316800);
    QTest::newRow("weekday-no-time") << u"Sat, 13 Dec 2003"_s << Q_INT64_C(1071316800);
    // That day was a Saturday. The weekday is not checked against the date, so a wrong one does
    // not cost the whole date.
    QTest::newRow("weekday-mismatch") << u"Mon, 13 Dec 2003 18:30:02 +0000"_s << Q_INT64_C(1071340202);
    QTest::newRow("no-comma") << u"Sat 13 Dec 2003 18:30:02 GMT"_s << Q_INT64_C(1071340202);
    QTest::newRow("no-space-after-comma") << u"Sat,13 Dec 2003 18:30:02 GMT"_s << Q_INT64_C(1071340202);
    QTest::newRow("full-names") << u"Saturday, 13 December 2003 18:30:02 GMT"_s << Q_INT64_C(1071340202);
    QTest::newRow("sept") << u"Sat, 13 Sept 2003 18:30:02 GMT"_s << Q_INT64_C(1063477802);
    QTest::newRow("one-digit-day") << u"Mon, 1 Dec 2003 18:30:02 GMT"_s << Q_INT64_C(1070303402);
    // Hours may have one digit, but minutes may not; see the refused "18:3:02" below.
    QTest::newRow("one-digit-hour") << u"Sat, 13 Dec 2003 8:30:02 GMT"_s << Q_INT64_C(1071304202);
    // Two rules meet here: 02 goes through the year window to 2002, and four digits without a
    // colon are hour and minute, 15:00.
    QTest::newRow("hhmm-time") << u"03 Apr 02 1500 GMT"_s << Q_INT64_C(1017846000);
    // PM adds twelve to the hours 1 to 11: 06:30:02 becomes 18:30:02.
    QTest::newRow("pm") << u"Sat, 13 Dec 2003 06:30:02 PM GMT"_s << Q_INT64_C(1071340202);
    // Twelve is the exception on both sides: 12 pm stays 12, and 12 AM in the next row becomes
    // hour 0. Adding twelve here would give hour 24.
    QTest::newRow("twelve-pm") << u"Sat, 13 Dec 2003 12:30:02 pm GMT"_s << Q_INT64_C(1071318602);
    QTest::newRow("twelve-am") << u"Sat, 13 Dec 2003 12:30:02 AM GMT"_s << Q_INT64_C(1071275402);
    // Month before day and the year last, the order dateTimeToString() writes. Without a zone it
    // is UTC.
    QTest::newRow("ctime") << u"Sat Dec 13 18:30:02 2003"_s << Q_INT64_C(1071340202);
    // In this order the zone comes after the year.
    QTest::newRow("ctime-zone") << u"Sat Dec 13 19:30:02 2003 +0100"_s << Q_INT64_C(1071340202);
    // White space, folding and comments.
    QTest::newRow("surrounding-space") << u"\n      Sat, 13 Dec 2003 18:30:02 GMT\n    "_s << Q_INT64_C(1071340202);
    QTest::newRow("double-spaces") << u"Sat,  13  Dec  2003  18:30:02  GMT"_s << Q_INT64_C(1071340202);
    QTest::newRow("tabs-and-folding") << u"Sat,\r\n\t13 Dec\r\n 2003 18:30:02\r\n +0000"_s << Q_INT64_C(1071340202);
    // Comments nest, and a backslash takes the next character out of the count. If the escaped
    // parenthesis closed the inner comment, one closing parenthesis would be left over in the
    // date.
    QTest::newRow("comments") << u"Sat, 13 Dec 2003 (a (nested \\) comment)) 18:30:02 +0000 (UTC)"_s << Q_INT64_C(1071340202);
    // U+00A0 counts as white space, although it is not ASCII.
    QTest::newRow("non-breaking-space") << u"Sat,\u00a013 Dec 2003 18:30:02 GMT"_s << Q_INT64_C(1071340202);
    // RFC 2822 appendix A.
    QTest::newRow("A.1.1") << u"Fri, 21 Nov 1997 09:55:06 -0600"_s << Q_INT64_C(880127706);
    QTest::newRow("A.1.2") << u"Tue, 1 Jul 2003 10:52:37 +0200"_s << Q_INT64_C(1057049557);
    // Offset and epoch together: 23:32:54 plus 3:30 is 03:02:54 UTC on 14 February 1969, still
    // before 1970 and so negative.
    QTest::newRow("A.1.3-before-1970") << u"Thu, 13 Feb 1969 23:32:54 -0330"_s << Q_INT64_C(-27723426);
    QTest::newRow("A.2-reply") << u"Fri, 21 Nov 1997 10:01:10 -0600"_s << Q_INT64_C(880128070);
    QTest::newRow("A.3-resent") << u"Mon, 24 Nov 1997 14:22:01 -0800"_s << Q_INT64_C(880410121);
    QTest::newRow("A.4-trace") << u"21 Nov 1997 10:01:22 -0600"_s << Q_INT64_C(880128082);
    // The date of A.1.3 without its 54 seconds, so the result is 54 lower: -27723480 against
    // -27723426.
    QTest::newRow("A.5-before-1970") << u"Thu,\r\n      13\r\n        Feb\r\n          1969\r\n      23:32\r\n               -0330 (Newfoundland Time)"_s << Q_INT64_C(-27723480);
    QTest::newRow("A.5-in-1999") << u"Thu,\r\n      13\r\n        Feb\r\n          1999\r\n      23:32\r\n               -0330 (Newfoundland Time)"_s << Q_INT64_C(918961320);
    QTest::newRow("A.6.2") << u"21 Nov 97 09:55:06 GMT"_s << Q_INT64_C(880106106);
    // White space and comments may stand between the parts of a time as well, so "09(comment):
    // 55  :  06" has to equal the 09:55:06 of A.1.1.
    QTest::newRow("A.6.3") << u"Fri, 21\r\n Nov 1997 09(comment):   55  :  06 -0600"_s << Q_INT64_C(880127706);
    // Range of the 32-bit timestamps.
    // Range: years 1 to 9999, beyond the 32 bits of old.
    QTest::newRow("32-bit-end") << u"Sun, 07 Feb 2106 06:28:15 +0000"_s << Q_INT64_C(4294967295);
    // 4294967296 is 2 to the power of 32. Kept in an unsigned 32-bit number it would wrap to 0 and
    // pass for "no date".
    QTest::newRow("issue-24-after-2106") << u"Sun, 07 Feb 2106 06:28:16 +0000"_s << Q_INT64_C(4294967296);
    QTest::newRow("issue-24-year-1066") << u"Sat, 14 Oct 1066 09:00:00 +0000"_s << Q_INT64_C(-28502722800);
    QTest::newRow("issue-24-year-9999") << u"Fri, 31 Dec 9999 23:59:59 GMT"_s << Q_INT64_C(253402300799);
    // The second before the epoch is a real date, and -1 must not be used as an error value.
    QTest::newRow("issue-24-before-1970") << u"Wed, 31 Dec 1969 23:59:59 +0000"_s << Q_INT64_C(-1);
    // Valid text, but its value is the one that stands for "no date", so the table cannot tell it
    // from a refusal.
    QTest::newRow("epoch-is-no-date") << u"Thu, 01 Jan 1970 00:00:00 +0000"_s << Q_INT64_C(0);
    // Refused: out of range, no rollover.
    QTest::newRow("day-32") << u"Sat, 32 Dec 2003 18:30:02 GMT"_s << Q_INT64_C(0);
    QTest::newRow("day-0") << u"Sat, 0 Dec 2003 18:30:02 GMT"_s << Q_INT64_C(0);
    QTest::newRow("30-february") << u"Mon, 30 Feb 2004 18:30:02 GMT"_s << Q_INT64_C(0);
    QTest::newRow("29-february-2003") << u"Sat, 29 Feb 2003 18:30:02 GMT"_s << Q_INT64_C(0);
    // 2100 is divisible by 100 but not by 400, so it has no 29 February. A plain "every fourth
    // year" rule fails here.
    QTest::newRow("29-february-2100") << u"Mon, 29 Feb 2100 18:30:02 GMT"_s << Q_INT64_C(0);
    // Hour 24 is refused in this notation even at exactly midnight; the ISO reader accepts that
    // one case.
    QTest::newRow("hour-24") << u"Sat, 13 Dec 2003 24:00:00 GMT"_s << Q_INT64_C(0);
    QTest::newRow("hour-25") << u"Sat, 13 Dec 2003 25:30:02 GMT"_s << Q_INT64_C(0);
    QTest::newRow("minute-61") << u"Sat, 13 Dec 2003 18:61:02 GMT"_s << Q_INT64_C(0);
    // A leap second is refused, not folded into the next minute.
    QTest::newRow("second-60") << u"Sat, 13 Dec 2003 18:30:60 GMT"_s << Q_INT64_C(0);
    QTest::newRow("offset-minutes-60") << u"Sat, 13 Dec 2003 18:30:02 +0060"_s << Q_INT64_C(0);
    QTest::newRow("offset-hours-24") << u"Sat, 13 Dec 2003 18:30:02 +2400"_s << Q_INT64_C(0);
    // PM belongs to a twelve-hour clock, so 13 with PM contradicts itself and is not taken as
    // 13:30.
    QTest::newRow("thirteen-pm") << u"Sat, 13 Dec 2003 13:30:02 PM GMT"_s << Q_INT64_C(0);
    // Refused: not this grammar.
    QTest::newRow("iso-text") << u"2003-12-13T18:30:02Z"_s << Q_INT64_C(0);
    QTest::newRow("unknown-month") << u"Sat, 13 Dez 2003 18:30:02 GMT"_s << Q_INT64_C(0);
    QTest::newRow("portuguese") << u"Seg, 24 Set 2018 19:18:49 -0300"_s << Q_INT64_C(0);
    QTest::newRow("long-zone-word") << u"Sat, 13 Dec 2003 18:30:02 Pacific"_s << Q_INT64_C(0);
    // One offset may be followed by a name or a comment, but not by a second offset.
    QTest::newRow("two-zones") << u"Sat, 13 Dec 2003 18:30:02 +0000 +0100"_s << Q_INT64_C(0);
    QTest::newRow("trailing-text") << u"Sat, 13 Dec 2003 18:30:02 GMT today"_s << Q_INT64_C(0);
    QTest::newRow("three-digit-day") << u"Sat, 013 Dec 2003 18:30:02 GMT"_s << Q_INT64_C(0);
    QTest::newRow("five-digit-year") << u"Sat, 13 Dec 20030 18:30:02 GMT"_s << Q_INT64_C(0);
    QTest::newRow("one-digit-minute") << u"Sat, 13 Dec 2003 18:3:02 GMT"_s << Q_INT64_C(0);
    QTest::newRow("offset-three-digits") << u"Sat, 13 Dec 2003 18:30:02 +000"_s << Q_INT64_C(0);
    // The text before the parenthesis is a complete date, yet an open comment refuses the whole of
    // it.
    QTest::newRow("unterminated-comment") << u"Sat, 13 Dec 2003 18:30:02 GMT (UTC"_s << Q_INT64_C(0);
    QTest::newRow("no-year") << u"Sat, 13 Dec 18:30:02 GMT"_s << Q_INT64_C(0);
    QTest::newRow("garbage") << u"last Tuesday"_s << Q_INT64_C(0);
    QTest::newRow("empty") << u""_s << Q_INT64_C(0);
}

void tst_DateTools::parseRFCDate()
{
    QFETCH(QString, input);
    QFETCH(qint64, expected);
    // QCOMPARE wants the same type on both sides, hence the cast to the type of the column.
    QCOMPARE(qint64(Orvelle::parseRFCDate(input)), expected);
}

void tst_DateTools::parseISODate_data()
{
    QTest::addColumn<QString>("input");
    // Same convention as in the RFC table: seconds since 1970, 0 for refused.
    QTest::addColumn<qint64>("expected");
    QTest::newRow("Z") << u"2003-12-13T18:30:02Z"_s << Q_INT64_C(1071340202);
    QTest::newRow("lower-case-t-z") << u"2003-12-13t18:30:02z"_s << Q_INT64_C(1071340202);
    QTest::newRow("space-for-T") << u"2003-12-13 18:30:02Z"_s << Q_INT64_C(1071340202);
    QTest::newRow("offset-hh-colon-mm") << u"2003-12-13T20:30:02+02:00"_s << Q_INT64_C(1071340202);
    QTest::newRow("offset-hhmm") << u"2003-12-13T20:30:02+0200"_s << Q_INT64_C(1071340202);
    QTest::newRow("offset-hh") << u"2003-12-13T20:30:02+02"_s << Q_INT64_C(1071340202);
    // 11:00:02 plus 7:30 is 18:30:02. A negative offset with minutes shows whether the sign covers
    // the minutes too; adding only the hours and subtracting the minutes would give 17:30:02.
    QTest::newRow("offset-negative") << u"2003-12-13T11:00:02-07:30"_s << Q_INT64_C(1071340202);
    QTest::newRow("offset-zero-negative") << u"2003-12-13T18:30:02-00:00"_s << Q_INT64_C(1071340202);
    // Fractions are cut off, not rounded: 02.9 stays second 2. The next rows do the same with 999
    // milliseconds and with more digits than an integer of 32 bits could hold.
    QTest::newRow("fraction-one-digit") << u"2003-12-13T18:30:02.9Z"_s << Q_INT64_C(1071340202);
    QTest::newRow("fraction-milliseconds") << u"2003-12-13T18:30:02.999-00:00"_s << Q_INT64_C(1071340202);
    QTest::newRow("fraction-long") << u"2003-12-13T18:30:02.123456789012345Z"_s << Q_INT64_C(1071340202);
    QTest::newRow("fraction-comma") << u"2003-12-13T18:30:02,5Z"_s << Q_INT64_C(1071340202);
    QTest::newRow("fraction-with-offset") << u"2003-12-13T11:30:02.007-07:00"_s << Q_INT64_C(1071340202);
    QTest::newRow("no-seconds") << u"2003-12-13T18:30Z"_s << Q_INT64_C(1071340200);
    QTest::newRow("no-seconds-offset") << u"2003-12-13T20:30+02:00"_s << Q_INT64_C(1071340200);
    // The basic form, without separators, takes the same offsets and may leave out its seconds,
    // but not its day: "200312" is refused below.
    QTest::newRow("basic") << u"20031213T183002Z"_s << Q_INT64_C(1071340202);
    QTest::newRow("basic-offset") << u"20031213T203002+0200"_s << Q_INT64_C(1071340202);
    QTest::newRow("basic-no-seconds") << u"20031213T1830Z"_s << Q_INT64_C(1071340200);
    QTest::newRow("basic-date") << u"20031213"_s << Q_INT64_C(1071316800);
    // One space is allowed before the zone, and one in place of the T. Two spaces between date and
    // time are refused further down.
    QTest::newRow("space-then-offset") << u"2003-12-13 20:30:02 +0200"_s << Q_INT64_C(1071340202);
    QTest::newRow("space-then-utc") << u"2003-12-13 18:30:02 UTC"_s << Q_INT64_C(1071340202);
    QTest::newRow("surrounding-space") << u"\n  2003-12-13T18:30:02Z\n"_s << Q_INT64_C(1071340202);
    // 24:00:00 is the end of the day, so it is midnight of the 14th: 1071273600 plus 86400. Any
    // other time with hour 24 is refused.
    QTest::newRow("end-of-day") << u"2003-12-13T24:00:00Z"_s << Q_INT64_C(1071360000);
    // Calendar dates: noon UTC on any machine.
    QTest::newRow("date") << u"2004-03-15"_s << Q_INT64_C(1079352000);
    // A missing day or month counts as the first: 2003-12 is noon UTC on 1 December, and 2003
    // alone is noon on 1 January.
    QTest::newRow("year-month") << u"2003-12"_s << Q_INT64_C(1070280000);
    QTest::newRow("year") << u"2003"_s << Q_INT64_C(1041422400);
    QTest::newRow("date-with-zone") << u"2004-03-15Z"_s << Q_INT64_C(1079352000);
    // An offset behind a bare date is accepted but does not move it. Applying -05:00 to noon would
    // give 17:00 UTC.
    QTest::newRow("date-with-offset") << u"2004-03-15-05:00"_s << Q_INT64_C(1079352000);
    // Without a zone, midnight is taken to mean "no time given" and becomes noon: 1079308800 plus
    // 43200 is 1079352000. The next row has a Z and keeps its midnight.
    QTest::newRow("zoneless-midnight-is-a-date") << u"2004-03-15T00:00:00"_s << Q_INT64_C(1079352000);
    QTest::newRow("explicit-utc-midnight") << u"2004-03-15T00:00:00Z"_s << Q_INT64_C(1079308800);
    QTest::newRow("leap-day") << u"2004-02-29T18:30:02Z"_s << Q_INT64_C(1078079402);
    QTest::newRow("leap-day-2000") << u"2000-02-29T18:30:02Z"_s << Q_INT64_C(951849002);
    // This row and the next are one second apart, 4107542400 and 4107542399, because 2100 goes
    // from 28 February straight to 1 March.
    QTest::newRow("2100-not-leap") << u"2100-03-01T00:00:00Z"_s << Q_INT64_C(4107542400);
    QTest::newRow("2100-february-28") << u"2100-02-28T23:59:59Z"_s << Q_INT64_C(4107542399);
    // The first leap day after the one that 2100 leaves out, so a day count that went wrong in
    // 2100 shows here.
    QTest::newRow("2104-leap-day") << u"2104-02-29T10:00:00Z"_s << Q_INT64_C(4233722400);
    QTest::newRow("2105-last-day") << u"2105-12-31T23:59:59Z"_s << Q_INT64_C(4291747199);
    QTest::newRow("1972-leap-day") << u"1972-02-29T00:00:01Z"_s << Q_INT64_C(68169601);
    QTest::newRow("2000-march") << u"2000-03-01T00:00:00Z"_s << Q_INT64_C(951868800);
    // Range.
    QTest::newRow("32-bit-end") << u"2106-02-07T06:28:15Z"_s << Q_INT64_C(4294967295);
    QTest::newRow("issue-24-after-2106") << u"2106-02-07T06:28:16Z"_s << Q_INT64_C(4294967296);
    QTest::newRow("issue-24-before-1970") << u"1969-12-31T23:59:59Z"_s << Q_INT64_C(-1);
    // First second of the permitted range; year 0, two rows below, is refused.
    QTest::newRow("issue-24-year-1") << u"0001-01-01T00:00:00Z"_s << Q_INT64_C(-62135596800);
    QTest::newRow("issue-24-year-9999") << u"9999-12-31T23:59:59Z"_s << Q_INT64_C(253402300799);
    QTest::newRow("year-0-refused") << u"0000-06-01T00:00:00Z"_s << Q_INT64_C(0);
    // A bare date gets its noon before 1970 as well: the value is 43200 above that of midnight,
    // -2208988800.
    QTest::newRow("issue-24-date-1900") << u"1900-01-01"_s << Q_INT64_C(-2208945600);
    // The local date lies in 1969, the instant does not: 23:30 plus one hour is 00:30 on 1 January
    // 1970, or 1800 seconds.
    QTest::newRow("1969-with-offset-into-1970") << u"1969-12-31T23:30:00-01:00"_s << Q_INT64_C(1800);
    QTest::newRow("issue-24-year-2200") << u"2200-01-01T00:00:00Z"_s << Q_INT64_C(7258118400);
    QTest::newRow("epoch-is-no-date") << u"1970-01-01T00:00:00Z"_s << Q_INT64_C(0);
    // Refused: out of range, no rollover.
    QTest::newRow("month-13") << u"2003-13-13T18:30:02Z"_s << Q_INT64_C(0);
    QTest::newRow("month-0") << u"2003-00-13T18:30:02Z"_s << Q_INT64_C(0);
    QTest::newRow("day-32") << u"2003-12-32T18:30:02Z"_s << Q_INT64_C(0);
    QTest::newRow("day-0") << u"2003-12-00T18:30:02Z"_s << Q_INT64_C(0);
    QTest::newRow("30-february") << u"2004-02-30T18:30:02Z"_s << Q_INT64_C(0);
    QTest::newRow("29-february-2003") << u"2003-02-29"_s << Q_INT64_C(0);
    QTest::newRow("29-february-1900") << u"1900-02-29"_s << Q_INT64_C(0);
    QTest::newRow("31-april") << u"2003-04-31T18:30:02Z"_s << Q_INT64_C(0);
    QTest::newRow("hour-25") << u"2003-12-13T25:30:02Z"_s << Q_INT64_C(0);
    // One second past the end of the day, so the allowance for 24:00:00 no longer applies.
    QTest::newRow("hour-24-not-midnight") << u"2003-12-13T24:00:01Z"_s << Q_INT64_C(0);
    QTest::newRow("minute-61") << u"2003-12-13T18:61:02Z"_s << Q_INT64_C(0);
    QTest::newRow("minute-60") << u"2003-12-13T18:60:02Z"_s << Q_INT64_C(0);
    QTest::newRow("second-60") << u"2003-12-13T18:30:60Z"_s << Q_INT64_C(0);
    QTest::newRow("offset-minutes-60") << u"2003-12-13T18:30:02+01:60"_s << Q_INT64_C(0);
    QTest::newRow("offset-hours-24") << u"2003-12-13T18:30:02+24:00"_s << Q_INT64_C(0);
    QTest::newRow("month-13-alone") << u"2003-13"_s << Q_INT64_C(0);
    // Refused: not this grammar.
    QTest::newRow("rfc-text") << u"Sat, 13 Dec 2003 18:30:02 +0000"_s << Q_INT64_C(0);
    // Six digits are refused, although 2003-12 with its hyphen and 20031213 both pass.
    QTest::newRow("basic-year-month") << u"200312"_s << Q_INT64_C(0);
    QTest::newRow("one-digit-month") << u"2003-1-13"_s << Q_INT64_C(0);
    QTest::newRow("two-digit-year") << u"03-12-13"_s << Q_INT64_C(0);
    QTest::newRow("T-without-time") << u"2003-12-13T"_s << Q_INT64_C(0);
    QTest::newRow("hour-only") << u"2003-12-13T18Z"_s << Q_INT64_C(0);
    // A point or comma must have at least one digit after it.
    QTest::newRow("fraction-without-digits") << u"2003-12-13T18:30:02.Z"_s << Q_INT64_C(0);
    // Stricter than the RFC reader, which takes GMT-5: an ISO offset has two hour digits, and two
    // minute digits or none.
    QTest::newRow("offset-one-digit") << u"2003-12-13T18:30:02+2"_s << Q_INT64_C(0);
    QTest::newRow("offset-three-digits") << u"2003-12-13T18:30:02+020"_s << Q_INT64_C(0);
    QTest::newRow("trailing-text") << u"2003-12-13T18:30:02Z today"_s << Q_INT64_C(0);
    QTest::newRow("two-spaces") << u"2003-12-13  18:30:02Z"_s << Q_INT64_C(0);
    // U+0662 is a decimal digit to Unicode, so a check such as QChar::isDigit() would accept it.
    // Only ASCII digits may count.
    QTest::newRow("arabic-indic-digit") << u"\u06622003-12-13T18:30:02Z"_s << Q_INT64_C(0);
    QTest::newRow("garbage") << u"soon"_s << Q_INT64_C(0);
    QTest::newRow("empty") << u""_s << Q_INT64_C(0);
}

void tst_DateTools::parseISODate()
{
    QFETCH(QString, input);
    QFETCH(qint64, expected);
    QCOMPARE(qint64(Orvelle::parseISODate(input)), expected);
}

// A date-time without zone is UTC, whatever the machine's zone (the suite also runs under
// Pacific/Kiritimati, UTC+14); zoneless midnight is a date.
void tst_DateTools::zonelessISOIsUtc_data()
{
    // The zone the process is switched to while the row is read.
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("input");
    // The same for every zone, as the zone must not matter. Half a second after midnight is enough
    // to stop a text from being a date: it stays at 1071273600, while exact midnight goes to noon,
    // 1071316800.
    QTest::addColumn<qint64>("expected");
    // Zones on both sides of UTC, out to +14 and -11 hours, so a reader that used local time would
    // land on the wrong day in some rows.
    const QList<QByteArray> zones = { "UTC", "America/New_York", "Pacific/Kiritimati",
                                      "Pacific/Pago_Pago" };
    for (const QByteArray &zone : zones) {
        // Starts a row with its zone filled in, leaving text and result to the caller. It returns
        // a pointer because a plain auto return would have to copy the QTestData; the row itself
        // belongs to Qt Test and outlives the lambda.
        const auto row = [&zone](const char *name) {
            // The zone is part of the name so that the seven rows of each zone remain distinct.
            return &(QTest::addRow("%s %s", zone.constData(), name) << zone);
        };
        *row("extended") << u"2003-12-13T18:30:02"_s << Q_INT64_C(1071340202);
        *row("space") << u"2003-12-13 18:30"_s << Q_INT64_C(1071340200);
        *row("basic") << u"20031213T183002"_s << Q_INT64_C(1071340202);
        *row("fraction") << u"2003-12-13T18:30:02.75"_s << Q_INT64_C(1071340202);
        *row("just-after-midnight") << u"2003-12-13T00:00:00.5"_s << Q_INT64_C(1071273600);
        *row("midnight-is-a-date") << u"2003-12-13T00:00:00"_s << Q_INT64_C(1071316800);
        *row("rfc-through-parseDate") << u"Sat, 13 Dec 2003 18:30:02"_s << Q_INT64_C(1071340202);
    }
}

// Reads through parseDate() with the ISO hint, so the one RFC text in the table also shows that
// the fallback to the other notation ignores the machine's zone.
void tst_DateTools::zonelessISOIsUtc()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, input);
    QFETCH(qint64, expected);
    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", zone);
    // The C library picks up a changed TZ for certain only after tzset(), so each qputenv() is
    // paired with one.
    tzset();
    const qint64 read = qint64(Orvelle::parseDate(input, Orvelle::ISODate));
    // Restored before the comparison: QCOMPARE returns from the function when it fails, and the
    // tests after it would then run in the wrong zone.
    qputenv("TZ", before);
    tzset();
    QCOMPARE(read, expected);
}

void tst_DateTools::parseDate_data()
{
    QTest::addColumn<QString>("input");
    // Held as an int, a type QFETCH knows without registration, and turned back into a DateFormat
    // in the test.
    QTest::addColumn<int>("hint");
    QTest::addColumn<qint64>("expected");
    // The hint says which notation is likely, not which is allowed: a text in the other one must
    // still be read.
    QTest::newRow("rfc-hint-iso-text") << u"2003-12-13T18:30:02Z"_s << int(Orvelle::RFCDate)
                                       << Q_INT64_C(1071340202);
    QTest::newRow("iso-hint-rfc-text") << u"Sat, 13 Dec 2003 10:30:02 PST"_s
                                       << int(Orvelle::ISODate) << Q_INT64_C(1071340202);
    QTest::newRow("iso-hint-iso-text") << u"2004-03-15"_s << int(Orvelle::ISODate)
                                       << Q_INT64_C(1079352000);
    QTest::newRow("rfc-hint-rfc-text") << u"13 Dec 2003 18:30 GMT"_s << int(Orvelle::RFCDate)
                                       << Q_INT64_C(1071340200);
    QTest::newRow("empty") << u""_s << int(Orvelle::RFCDate) << Q_INT64_C(0);
    // When neither notation fits, the answer is 0, the same as for an empty text.
    QTest::newRow("neither") << u"13/12/2003"_s << int(Orvelle::ISODate) << Q_INT64_C(0);
}

void tst_DateTools::parseDate()
{
    QFETCH(QString, input);
    QFETCH(int, hint);
    QFETCH(qint64, expected);
    // Here the hint goes in as given by the row, unlike in zonelessISOIsUtc(), which passes
    // ISODate throughout.
    QCOMPARE(qint64(Orvelle::parseDate(input, Orvelle::DateFormat(hint))), expected);
}

namespace {

// The seconds Qt's own readers give, with the calendar-date, zone and range rules of the
// library: a zoneless text is UTC, not Qt's local time.
qint64 qtSeconds(const QString &input, bool rfc)
{
    QDateTime dt = QDateTime::fromString(input, rfc ? Qt::RFC2822Date : Qt::ISODate);
    // If Qt refuses the text with its zone name, the four characters " GMT" are cut off and the
    // rest is tried again: "08:00:00 GMT" becomes "08:00:00".
    if (rfc && !dt.isValid() && input.endsWith(u" GMT"_s))
        dt = QDateTime::fromString(input.chopped(4), Qt::RFC2822Date);
    // The 0 returned here tells keepsWhatQtRead() that there is nothing to compare. It covers what
    // Qt refused and years outside the library's range of 1 to 9999.
    if (!dt.isValid() || dt.date().year() < 1 || dt.date().year() > 9999)
        return 0;
    if (rfc && dt.date().year() < 100)
        return 0; // Qt reads a two-digit year literally, the library through its window
    // A calendar date, or a local midnight that Qt made from one, becomes noon UTC: 2024-03-01
    // gives 2024-03-01T12:00:00Z. This has to come before the general local-time branch, which
    // would leave it at midnight.
    if (dt.time().isNull() || (dt.time() == QTime(0, 0) && dt.timeSpec() == Qt::LocalTime)) {
        // The zone goes first, so that noon is then set on a UTC clock and not on the local one.
        dt.setTimeZone(QTimeZone::utc());
        dt.setTime(QTime(12, 0));
    } else if (dt.timeSpec() == Qt::LocalTime) {
        // setTimeZone() keeps the clock reading and changes only the zone it belongs to: 10:00
        // local becomes 10:00 UTC. Converting with toUTC() would shift it by the machine's offset.
        dt.setTimeZone(QTimeZone::utc());
    }
    // The division drops the milliseconds, as the library does. The rows with a fraction lie in
    // 2024, where cutting towards zero and rounding down are the same.
    return dt.toMSecsSinceEpoch() / 1000;
}

} // namespace

// The readers used to be Qt's: nothing Qt read may be lost or read differently. Texts Qt refused
// are not compared, the tables above say what they give now.
void tst_DateTools::keepsWhatQtRead_data()
{
    QTest::addColumn<QString>("input");
    // Chooses the reader on both sides, Qt's and the library's.
    QTest::addColumn<bool>("rfc");
    // Good and bad texts are mixed on purpose. Which of them Qt accepts is found out when the test
    // runs, so a row needs no expected value and a refused text simply compares nothing.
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
        u"2024-03-01T10:00:00+0200"_s, u"2024-03-01T10:00:00+02"_s, u"2024-03-01T10:00:00.123Z"_s,
        u"2024-03-01T10:00:00,5Z"_s, u"2024-03-01T10:00:00"_s, u"2024-03-01T00:00:00"_s,
        u"2024-03-01T10:00"_s, u"2024-03-01"_s, u"2024-03-01 10:00:00Z"_s,
        u"2024-03-01t10:00:00z"_s, u"2024-03-01T10:00Z"_s, u"2024-3-01T10:00:00Z"_s,
        u" 2024-03-01T10:00:00Z"_s, u"2024-03-01T10:00:00Z "_s, u"2024-03-01T1a:00:00Z"_s,
        u"\u0662024-03-01T10:00:00Z"_s,
    };
    // The prefix and the text itself form the row name, so a failure shows the input at once.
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
        u"Fri, 01 Mar 2024 08:00:00 +1500"_s, u"Fri, 01 Mar 2024 08:00:00 GMT"_s,
        u"Fri, 01 Mar 2024 08:00:00 UT"_s, u"Fri, 01 Mar 2024 08:00:00 EST"_s,
        u"Fri, 01 Mar 2024 08:00:00"_s, u"Fri, 01 Mar 2024 00:00:00"_s,
        u"Fri, 01 Mar 2024 08:00 +0000"_s, u"01 Mar 2024 08:00:00 +0000"_s,
        u"Fri 01 Mar 2024 08:00:00 +0000"_s, u"Fri,  1 Mar 2024 08:00:00 +0000"_s,
        u"fri, 01 mar 2024 08:00:00 +0000"_s, u"FRI, 01 MAR 2024 08:00:00 +0000"_s,
        u"Fri, 01 March 2024 08:00:00 +0000"_s, u"Fri, 01 Mar 24 08:00:00 +0000"_s,
        u"Fri, 001 Mar 2024 08:00:00 +000"_s, u"Fri, 01 Mar 2024 08:00:00 +00:00"_s,
        u"Fri, 01 Mar 2024  08:00:00 +0000"_s, u"Fri, 01 Mar 2024 08:00:00 +0000 "_s,
        u"Fri, 00 Mar 2024 08:00:00 +0000"_s, u"Fri, 01 Xyz 2024 08:00:00 +0000"_s,
        u"Fri, 01 Mar 2024 08:00:00 *0000"_s, u"Wed, 31 Dec 1969 23:59:59 +0000"_s,
        u"Fri Mar 1 08:00:00 2024"_s, u"Fri Mar 1 08:00:00 2024 +0100"_s,
        u"Fri Mar  1 08:00 2024"_s,
    };
    for (const QString &input : rfc)
        QTest::addRow("rfc %s", qPrintable(input)) << input << true;
}

// Compares the library with qtSeconds() twice, first in the zone the suite was started with and
// then in another one.
void tst_DateTools::keepsWhatQtRead()
{
    QFETCH(QString, input);
    QFETCH(bool, rfc);
    // A lambda, so that the same call can be made again after the zone has changed.
    const auto read = [&] {
        return rfc ? Orvelle::parseRFCDate(input) : Orvelle::parseISODate(input);
    };
    // 0 skips the comparison. That also leaves out the epoch rows, but not their neighbours:
    // 1970-01-01T00:59:59+01:00 is -1 and is compared.
    if (const qint64 expected = qtSeconds(input, rfc))
        QCOMPARE(qint64(read()), expected);
    // Under another zone as well: zoneless texts depend on it.
    const QByteArray zone = qgetenv("TZ");
    // Picks a zone that surely differs from the current one: a run under UTC goes to Newfoundland,
    // with its half-hour offset, and any other run goes to UTC.
    qputenv("TZ", zone == "UTC" ? "America/St_Johns" : "UTC");
    tzset();
    const qint64 other = read();
    // Asked again and not reused from above, since Qt's own reading of a zoneless text goes
    // through local time.
    const qint64 otherExpected = qtSeconds(input, rfc);
    // The zone is put back before the comparison, which may leave the function.
    qputenv("TZ", zone);
    tzset();
    if (otherExpected != 0)
        QCOMPARE(other, otherExpected);
}

// The calendar arithmetic over the whole range: every 13th day from 1970 to 2106, at changing
// times and offsets, written by Qt in both notations.
void tst_DateTools::readsWhatQtWrites()
{
    // The last day tested comes before this one, which keeps every instant within 32 bits; the
    // tables above cover what lies beyond.
    const QDate last(2106, 2, 6);
    // In minutes, from -12:00 upwards. The loop adds 45 before the first use, so the first date
    // has -11:15.
    int offsetMinutes = -720;
    int n = 0;
    // Starting on 2 January keeps the first value away from 0: midnight at -11:15 is 86400 plus
    // 40500, or 126900 seconds.
    for (QDate day(1970, 1, 2); day < last; day = day.addDays(13), ++n) {
        // 7 and 11 have no factor in common with 60, so minutes and seconds run through all their
        // values: n = 1 gives 01:07:11, n = 2 gives 02:14:22.
        const QTime time(n % 24, (n * 7) % 60, (n * 11) % 60);
        // Steps by 45 minutes to bring in quarter and half hours. The last value is 855, or
        // +14:15, since 810 is still below 840; after that it starts again at -720.
        offsetMinutes = offsetMinutes >= 840 ? -720 : offsetMinutes + 45;
        const QDateTime dt(day, time, QTimeZone(offsetMinutes * 60));
        // Taken from the QDateTime itself and not from its text, so a mistake in reading cannot
        // hide in the expected value.
        const qint64 expected = dt.toSecsSinceEpoch();
        const QString rfc = dt.toString(Qt::RFC2822Date);
        const QString iso = dt.toString(Qt::ISODate);
        QCOMPARE(qint64(Orvelle::parseRFCDate(rfc)), expected);
        QCOMPARE(qint64(Orvelle::parseISODate(iso)), expected);
        // This form writes ".000" after the seconds, so the fraction is parsed as well and must
        // change nothing.
        QCOMPARE(qint64(Orvelle::parseISODate(dt.toString(Qt::ISODateWithMs))), expected);
        // The same through the general readers, past the fixed-place ones.
        QCOMPARE(qint64(Orvelle::parseRFCDate(rfc + u" (x)"_s)), expected);
        // A trailing space leaves the meaning alone but breaks the exact layout that Qt writes.
        QCOMPARE(qint64(Orvelle::parseISODate(iso + u' ')), expected);
    }
    // Guards against a loop that ends early and passes without testing much. The bounds give 3824
    // dates: 49708 days in steps of 13.
    QVERIFY(n > 3000);
}

// Each date element of each format, once, through parse() and the model.
void tst_DateTools::dateElements_data()
{
    QTest::addColumn<QByteArray>("xml");
    // Names the getter to ask. dateElements() looks at how it begins and ends, so a new name must
    // fit those checks.
    QTest::addColumn<QString>("field");
    QTest::addColumn<qint64>("expected");
    // One instant for all rows, each written in another way, so an element that is read wrongly or
    // not at all stands out.
    const qint64 expected = 1569969000; // 2019-10-01T22:30:00Z
    // Left open inside the channel: each row adds its elements and closes the document itself.
    const QByteArray rss = "<rss version=\"2.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                           "<channel><title>t</title><link>http://example.org/</link>";
    QTest::newRow("rss pubDate") << rss + "<item><title>i</title><pubDate>Tue, 01 Oct 2019 "
                                          "14:30:00 PST</pubDate></item></channel></rss>"
                                 << u"item published"_s << expected;
    // Lower case, a one-digit day and no seconds, all in one: 15:30 pdt plus 7 hours is 22:30 UTC.
    QTest::newRow("rss channel pubDate")
            << rss + "<pubDate>tue, 1 oct 2019 15:30 pdt</pubDate></channel></rss>"
            << u"rss channel pubDate"_s << expected;
    // The line breaks belong to the element's text and must not spoil the date.
    QTest::newRow("rss lastBuildDate")
            << rss + "<lastBuildDate>\n  Tue, 01 Oct 2019 22:30:00 GMT\n</lastBuildDate>"
                     "</channel></rss>"
            << u"rss lastBuildDate"_s << expected;
    // An Atom element inside an RSS item: it must reach the generic item as its update time, not
    // as its publication time.
    QTest::newRow("rss atom:updated")
            << rss + "<item xmlns:atom=\"http://www.w3.org/2005/Atom\"><title>i</title>"
                     "<atom:updated>2019-10-01T22:30:00Z</atom:updated></item></channel></rss>"
            << u"item updated"_s << expected;
    // The ISO notation within RSS, with a fraction and an offset: 15:30:00.125 plus 7 hours, with
    // the fraction dropped.
    QTest::newRow("rss dc:date") << rss + "<item><title>i</title><dc:date>2019-10-01T15:30:00."
                                          "125-07:00</dc:date></item></channel></rss>"
                                 << u"item published"_s << expected;
    QTest::newRow("rdf dc:date")
            << QByteArray("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                          "xmlns=\"http://purl.org/rss/1.0/\" "
                          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                          "<channel rdf:about=\"http://example.org/\"><title>t</title>"
                          "<link>http://example.org/</link><items><rdf:Seq>"
                          "<rdf:li rdf:resource=\"http://example.org/1\"/></rdf:Seq></items>"
                          "</channel><item rdf:about=\"http://example.org/1\"><title>i</title>"
                          "<link>http://example.org/1</link><dc:date>20191001T223000Z</dc:date>"
                          "</item></rdf:RDF>")
            << u"item published"_s << expected;
    // The feed's own date uses a space for the T and a small z. Every Atom 1.0 row is built on
    // this start, but only the first one checks that value.
    const QByteArray atom = "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>t</title>"
                            "<id>urn:f</id><updated>2019-10-01 22:30:00z</updated>";
    QTest::newRow("atom feed updated") << atom + "</feed>" << u"atom feed updated"_s << expected;
    // The updated date is far away, in 2000, so that taking it for the published one would show.
    // 00:30 on 2 October less 2 hours is 22:30 on the 1st.
    QTest::newRow("atom published")
            << atom + "<entry><title>e</title><id>urn:e</id><updated>2000-01-01T00:00:00Z"
                      "</updated><published>2019-10-02T00:30:00+02:00</published></entry></feed>"
            << u"item published"_s << expected;
    QTest::newRow("atom updated")
            << atom + "<entry><title>e</title><id>urn:e</id><updated>2019-10-01t22:30:00.5Z"
                      "</updated></entry></feed>"
            << u"item updated"_s << expected;
    const QByteArray atom03 = "<feed version=\"0.3\" xmlns=\"http://purl.org/atom/ns#\">"
                              "<title>t</title><entry><title>e</title><id>urn:e</id>";
    // Atom 0.3 has other names for its dates: issued has to arrive as the published date, and
    // modified, in the next row, as the updated one.
    QTest::newRow("atom 0.3 issued")
            << atom03 + "<issued>2019-10-01T15:30:00-07:00</issued></entry></feed>"
            << u"item published"_s << expected;
    QTest::newRow("atom 0.3 modified")
            << atom03 + "<modified>2019-10-01T22:30Z</modified></entry></feed>"
            << u"item updated"_s << expected;
}

// Parses the document and then takes the date from the generic item, or from the RSS or Atom
// document behind the feed, as the field says.
void tst_DateTools::dateElements()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, field);
    QFETCH(qint64, expected);
    // No format is named, so parse() has to find it from the content.
    const Orvelle::FeedPtr feed = Orvelle::parse(Orvelle::DocumentSource(xml, QString()));
    QVERIFY(feed);
    qint64 actual = 0;
    // The generic model comes first because items are read in the same way for every format; only
    // channel and feed dates need the format's own class.
    if (field.startsWith(u"item"_s)) {
        QCOMPARE(feed->items().size(), 1);
        const Orvelle::ItemPtr item = feed->items().first();
        // Whatever begins with "item" but is not exactly "item published" is read as the updated
        // date.
        actual = field == u"item published"_s ? item->datePublished() : item->dateUpdated();
    } else if (field.startsWith(u"rss"_s)) {
        // dynamicCast() gives null if the feed was read as another format; the check then fails
        // the row before the pointer is used.
        const auto document = feed->specificDocument().dynamicCast<Orvelle::RSS2::Document>();
        QVERIFY(document);
        // "rss channel pubDate" and "rss lastBuildDate" are told apart by their ending.
        actual = field.endsWith(u"pubDate"_s) ? document->pubDate() : document->lastBuildDate();
    } else {
        const auto document = feed->specificDocument().dynamicCast<Orvelle::Atom::FeedDocument>();
        QVERIFY(document);
        actual = document->updated();
    }
    QCOMPARE(actual, expected);
}

void tst_DateTools::dateTimeToString_data()
{
    QTest::addColumn<qint64>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("example") << Q_INT64_C(1071340202) << u"Sat Dec 13 18:30:02 2003"_s;
    // The day has neither a leading zero nor a second space before it, unlike C's ctime().
    QTest::newRow("single-digit-day") << Q_INT64_C(1) << u"Thu Jan 1 00:00:01 1970"_s;
    QTest::newRow("32-bit-end") << Q_INT64_C(4294967295) << u"Sun Feb 7 06:28:15 2106"_s;
    QTest::newRow("issue-24-after-2106") << Q_INT64_C(4294967296) << u"Sun Feb 7 06:28:16 2106"_s;
    QTest::newRow("issue-24-before-1970") << Q_INT64_C(-1) << u"Wed Dec 31 23:59:59 1969"_s;
    // The year is padded to four digits. Reading it back depends on that, because a short year
    // would go through the window and 1 would no longer mean year 1.
    QTest::newRow("issue-24-year-1") << Q_INT64_C(-62135596800) << u"Mon Jan 1 00:00:00 0001"_s;
    QTest::newRow("issue-24-year-9999") << Q_INT64_C(253402300799)
                                        << u"Fri Dec 31 23:59:59 9999"_s;
}

// Goes both ways. The text has no zone, so the way back works only while the writer uses UTC and
// parseRFCDate() takes zoneless text as UTC; a change to one needs the other.
void tst_DateTools::dateTimeToString()
{
    QFETCH(qint64, date);
    QFETCH(QString, expected);
    QCOMPARE(Orvelle::dateTimeToString(time_t(date)), expected);
    // 0 means "no date" here too: it gives a null string and not the text of the epoch. The check
    // does not depend on the row.
    QVERIFY(Orvelle::dateTimeToString(0).isNull());
    // What it writes reads back.
    QCOMPARE(qint64(Orvelle::parseRFCDate(expected)), date);
}

// Runs without a GUI application object, so no display is needed.
QTEST_GUILESS_MAIN(tst_DateTools)
#include "tst_datetools.moc"
