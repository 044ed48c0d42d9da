/*
 * Table-driven checks of Orvelle::nextFetch(), which turns one fetch's outcome, the parsed feed
 * and a PollPolicy into the time of the next fetch and the reasons behind it. Each row gives HTTP
 * hints as offsets from a fixed Now, and a small feed built as text; schedule() parses it, calls
 * nextFetch() with jitter off and compares both the offset and the reason flags exactly. Two
 * further tests cover what the table leaves out: the random spread, and policies whose numbers
 * make no sense.
 */
#include <Orvelle/core/documentsource.h>
#include <Orvelle/loader/poll.h>
#include <Orvelle/model/feed.h>

#include <QTest>

using namespace Qt::StringLiterals;
using Orvelle::NextFetch;

// Needed before the flags can be stored in a QTest data column; it has to stand outside any
// namespace and ahead of the first use.
Q_DECLARE_METATYPE(Orvelle::NextFetch::Reasons)

namespace {

// Monday 2024-01-01 10:00:00 UTC.
constexpr time_t Now = 1704103200;
constexpr qint64 Hour = 3600;
// Offsets may rightly be negative (an Expires in the past), so -1 cannot mean "none" here as it
// does for max-age.
constexpr qint64 NoValue = std::numeric_limits<qint64>::min();

// The channel content goes in verbatim, so callers pass ready markup. The sy prefix is declared on
// the root, which lets any row use the syndication elements.
QByteArray rss(const QByteArray &channel)
{
    return "<rss version=\"2.0\" xmlns:sy=\"http://purl.org/rss/1.0/modules/syndication/\">"
           "<channel><title>t</title><link>http://example.org/</link>"
        + channel + "</channel></rss>";
}

// The numbers are not checked or sorted, so a row can pass 24 or wrap past midnight as real feeds
// do.
QByteArray hours(std::initializer_list<int> list)
{
    QByteArray skip = "<skipHours>";
    for (int hour : list)
        skip += "<hour>" + QByteArray::number(hour) + "</hour>";
    return skip + "</skipHours>";
}

// Empty bytes give a null feed, the case of a fetch that brought no document. Anything else must
// parse: a null feed from a broken fixture would look like that case and could let a row pass for
// the wrong reason, so the run is aborted instead.
Orvelle::FeedPtr feedFrom(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    const Orvelle::FeedPtr feed = Orvelle::parse(Orvelle::DocumentSource(bytes, QString()));
    if (!feed)
        qFatal("fixture does not parse: %s", bytes.constData());
    return feed;
}

QDateTime at(qint64 offset)
{
    return QDateTime::fromSecsSinceEpoch(qint64(Now) + offset, Qt::UTC);
}

} // namespace

class tst_Poll : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void schedule_data();
    void schedule();
    void jitter();
    void policyWithoutBounds();
};

// Kiritimati is 14 hours ahead of UTC, so Monday 10:00 UTC is already Tuesday 00:00 there. Both
// the hour and the weekday differ, and local time slipping into the skip rules would show up in
// the rows.
void tst_Poll::initTestCase()
{
    // skipHours, skipDays and the dates are UTC: a zone far from it must change nothing.
    qputenv("TZ", "Pacific/Kiritimati");
}

void tst_Poll::schedule_data()
{
    // Rows must stream their values in this order and with exactly these types, which is why plain
    // numbers are written as qint64(-1) or with an ll suffix.
    QTest::addColumn<QByteArray>("feed"); // empty: no feed (a failure, a 304)
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("maxAge"); // -1: none
    QTest::addColumn<qint64>("expires"); // from now; NoValue: none
    QTest::addColumn<qint64>("retryAfter"); // from now; NoValue: none
    QTest::addColumn<int>("failures");
    QTest::addColumn<qint64>("expected"); // from now
    QTest::addColumn<NextFetch::Reasons>("reasons");

    using R = NextFetch;
    const QByteArray none;
    const qint64 no = NoValue;
    // A lone flag is wrapped in Reasons because the column holds the flag set, not the enum; two
    // flags joined with | already give the set.
    QTest::newRow("no-hints") << none << 200 << qint64(-1) << no << no << 0 << Hour
                              << R::Reasons(R::Default);
    QTest::newRow("feed-without-hints") << rss("") << 200 << qint64(-1) << no << no << 0 << Hour
                                        << R::Reasons(R::Default);
    QTest::newRow("max-age") << none << 200 << 2 * Hour << no << no << 0 << 2 * Hour
                             << R::Reasons(R::MaxAge);
    QTest::newRow("max-age-below-minimum") << none << 200 << qint64(60) << no << no << 0
                                           << qint64(900) << (R::MaxAge | R::Minimum);
    // Zero is a real max-age, unlike -1: it is raised to the 900 second minimum and still named as
    // the reason.
    QTest::newRow("max-age-zero") << none << 200 << qint64(0) << no << no << 0 << qint64(900)
                                  << (R::MaxAge | R::Minimum);
    // 200000 seconds is more than the 86400 of a day, so the policy's maximum cuts it.
    QTest::newRow("max-age-over-maximum") << none << 200 << 200000ll << no << no << 0 << 24 * Hour
                                          << (R::MaxAge | R::Maximum);
    QTest::newRow("expires") << none << 200 << qint64(-1) << 90 * 60ll << no << 0 << 90 * 60ll
                             << R::Reasons(R::Expires);
    QTest::newRow("expires-past") << none << 200 << qint64(-1) << -100ll << no << 0 << qint64(900)
                                  << (R::Expires | R::Minimum);
    QTest::newRow("max-age-overrides-expires") << none << 200 << 2 * Hour << 3 * Hour << no << 0
                                               << 2 * Hour << R::Reasons(R::MaxAge);
    // Retry-After only moves the time later. The default hour stays among the reasons because it
    // was the starting point, and 4 hours then overrides it.
    QTest::newRow("retry-after-503") << none << 503 << qint64(-1) << no << 4 * Hour << 0
                                     << 4 * Hour << (R::Default | R::RetryAfter);
    // One hour is earlier than the 2 hours of max-age, so Retry-After changes nothing and its flag
    // must be absent.
    QTest::newRow("retry-after-429-earlier-than-max-age") << none << 429 << 2 * Hour << no << Hour
                                                          << 0 << 2 * Hour << R::Reasons(R::MaxAge);
    QTest::newRow("retry-after-429-later-than-max-age") << none << 429 << 2 * Hour << no << 5 * Hour
                                                        << 0 << 5 * Hour << (R::MaxAge | R::RetryAfter);
    QTest::newRow("retry-after-ignored-for-200") << none << 200 << qint64(-1) << no << 4 * Hour << 0
                                                 << Hour << R::Reasons(R::Default);
    // Thirty days are cut to 7, not to the 24 hours that limit max-age: Retry-After has a wider
    // cap, and reaching it does not set Maximum.
    QTest::newRow("retry-after-capped") << none << 503 << qint64(-1) << no << 30 * 24 * Hour << 0
                                        << 7 * 24 * Hour << (R::Default | R::RetryAfter);
    // ttl counts minutes: 120 becomes 7200 seconds.
    QTest::newRow("ttl") << rss("<ttl>120</ttl>") << 200 << qint64(-1) << no << no << 0 << 2 * Hour
                         << R::Reasons(R::Ttl);
    QTest::newRow("ttl-not-a-number") << rss("<ttl>soon</ttl>") << 200 << qint64(-1) << no << no
                                      << 0 << Hour << R::Reasons(R::Default);
    // The server's max-age wins over the feed's own hint even when it is the shorter of the two.
    QTest::newRow("ttl-under-max-age") << rss("<ttl>120</ttl>") << 200 << 30 * 60ll << no << no
                                       << 0 << 30 * 60ll << R::Reasons(R::MaxAge);
    // The period is divided by the frequency: 3600 / 2 is 1800 seconds.
    QTest::newRow("sy-hourly-twice")
        << rss("<sy:updatePeriod>hourly</sy:updatePeriod><sy:updateFrequency>2</sy:updateFrequency>")
        << 200 << qint64(-1) << no << no << 0 << 30 * 60ll << R::Reasons(R::UpdatePeriod);
    // The base fixes the phase of the period: daily slots fall at 12:00, and the next one after
    // 10:00 is 2 hours away, not 24.
    QTest::newRow("sy-daily-from-base")
        << rss("<sy:updatePeriod>daily</sy:updatePeriod><sy:updateBase>2000-01-01T12:00:00Z</sy:updateBase>")
        << 200 << qint64(-1) << no << no << 0 << 2 * Hour << R::Reasons(R::UpdatePeriod);
    // 14:00+02:00 is 12:00 UTC, so the result matches the row before; this base also leaves out
    // the seconds.
    QTest::newRow("sy-base-with-offset")
        << rss("<sy:updatePeriod>daily</sy:updatePeriod><sy:updateBase>2000-01-01T14:00+02:00</sy:updateBase>")
        << 200 << qint64(-1) << no << no << 0 << 2 * Hour << R::Reasons(R::UpdatePeriod);
    // Of the feed's two hints the longer one counts, and only that one is reported. A day is
    // exactly the maximum, so nothing is cut and Maximum stays unset.
    QTest::newRow("sy-later-than-ttl")
        << rss("<ttl>60</ttl><sy:updatePeriod>daily</sy:updatePeriod>") << 200 << qint64(-1) << no
        << no << 0 << 24 * Hour << R::Reasons(R::UpdatePeriod);
    QTest::newRow("ttl-later-than-sy")
        << rss("<ttl>180</ttl><sy:updatePeriod>hourly</sy:updatePeriod>") << 200 << qint64(-1) << no
        << no << 0 << 3 * Hour << R::Reasons(R::Ttl);
    QTest::newRow("sy-yearly-clamped") << rss("<sy:updatePeriod>yearly</sy:updatePeriod>") << 200
                                       << qint64(-1) << no << no << 0 << 24 * Hour
                                       << (R::UpdatePeriod | R::Maximum);
    QTest::newRow("atom-sy")
        << QByteArray("<feed xmlns=\"http://www.w3.org/2005/Atom\" "
                      "xmlns:sy=\"http://purl.org/rss/1.0/modules/syndication/\"><id>x</id>"
                      "<title>t</title><updated>2024-01-01T00:00:00Z</updated>"
                      "<sy:updatePeriod>hourly</sy:updatePeriod><sy:updateFrequency>1</sy:updateFrequency></feed>")
        << 200 << qint64(-1) << no << no << 0 << Hour << R::Reasons(R::UpdatePeriod);
    // 3600 / 4 is 900 seconds, exactly the minimum, so the Minimum flag must not appear.
    QTest::newRow("rdf-sy")
        << QByteArray("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                      "xmlns=\"http://purl.org/rss/1.0/\" "
                      "xmlns:sy=\"http://purl.org/rss/1.0/modules/syndication/\">"
                      "<channel rdf:about=\"http://example.org/\"><title>t</title>"
                      "<link>http://example.org/</link><description>d</description>"
                      "<sy:updatePeriod>hourly</sy:updatePeriod><sy:updateFrequency>4</sy:updateFrequency>"
                      "</channel></rdf:RDF>")
        << 200 << qint64(-1) << no << no << 0 << 15 * 60ll << R::Reasons(R::UpdatePeriod);
    // 10:00 + 13 h is 23:00; 23, 0 and 1 skipped: 02:00 the next day.
    QTest::newRow("skip-hours-across-midnight") << rss("<ttl>780</ttl>" + hours({ 23, 0, 1 }))
                                                << 200 << qint64(-1) << no << no << 0 << 16 * Hour
                                                << (R::Ttl | R::SkipHours);
    // 10:00 + 14 h is 00:00, which hour 24 also names, so the fetch moves on to 01:00.
    QTest::newRow("skip-hours-24-is-midnight") << rss("<ttl>840</ttl>" + hours({ 24 })) << 200
                                               << qint64(-1) << no << no << 0 << 15 * Hour
                                               << (R::Ttl | R::SkipHours);
    QTest::newRow("skip-hours-not-hit") << rss("<ttl>60</ttl>" + hours({ 3, 4 })) << 200
                                        << qint64(-1) << no << no << 0 << Hour << R::Reasons(R::Ttl);
    // With all hours skipped there is no hour left to move to, so the list is dropped rather than
    // searched without end.
    QTest::newRow("skip-every-hour-ignored")
        << rss("<ttl>60</ttl>"
            + hours({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                22, 23 }))
        << 200 << qint64(-1) << no << no << 0 << Hour << R::Reasons(R::Ttl);
    // Tuesday 10:00 skipped: Wednesday 00:00.
    QTest::newRow("skip-days") << rss("<ttl>1440</ttl><skipDays><day>Tuesday</day></skipDays>")
                               << 200 << qint64(-1) << no << no << 0 << 38 * Hour
                               << (R::Ttl | R::SkipDays);
    // The two rules chain: Tuesday 10:00 moves to Wednesday 00:00, whose hours 0 and 1 are skipped
    // too, giving 02:00, 40 hours from now. The day name is matched whatever its case.
    QTest::newRow("skip-days-and-hours")
        << rss("<ttl>1440</ttl><skipDays><day>tuesday</day></skipDays>" + hours({ 0, 1 })) << 200
        << qint64(-1) << no << no << 0 << 40 * Hour << (R::Ttl | R::SkipDays | R::SkipHours);
    // 13 hours lands on the skipped 23:00 and stays there: an interval set by max-age is not
    // shifted by the feed's skip lists.
    QTest::newRow("skip-hours-ignored-with-max-age") << rss("<ttl>780</ttl>" + hours({ 23, 0, 1 }))
                                                     << 200 << 13 * Hour << no << no << 0
                                                     << 13 * Hour << R::Reasons(R::MaxAge);
    QTest::newRow("back-off-one") << none << 500 << qint64(-1) << no << no << 1 << 2 * Hour
                                  << (R::Default | R::BackOff);
    // Each failure doubles the interval: 1 hour becomes 2, 4, then 8. Status 0 stands here for a
    // fetch without an HTTP answer.
    QTest::newRow("back-off-three") << none << 0 << qint64(-1) << no << no << 3 << 8 * Hour
                                    << (R::Default | R::BackOff);
    // Twelve doublings would give 4096 hours; the cap is 168.
    QTest::newRow("back-off-capped") << none << 500 << qint64(-1) << no << no << 12
                                     << 7 * 24 * Hour << (R::Default | R::BackOff);
    // Doubling this often would overflow any integer, so the count itself must be bounded before
    // the arithmetic.
    QTest::newRow("back-off-huge-count") << none << 500 << qint64(-1) << no << no << 1000000
                                         << 7 * 24 * Hour << (R::Default | R::BackOff);
    // Two failures give 4 hours, already past the Retry-After of 1 hour; in the next row 6 hours
    // is later and wins.
    QTest::newRow("back-off-with-earlier-retry-after") << none << 503 << qint64(-1) << no << Hour
                                                       << 2 << 4 * Hour << (R::Default | R::BackOff);
    QTest::newRow("back-off-with-later-retry-after")
        << none << 503 << qint64(-1) << no << 6 * Hour << 2 << 6 * Hour
        << (R::Default | R::BackOff | R::RetryAfter);
}

void tst_Poll::schedule()
{
    QFETCH(QByteArray, feed);
    QFETCH(int, status);
    QFETCH(qint64, maxAge);
    QFETCH(qint64, expires);
    QFETCH(qint64, retryAfter);
    QFETCH(int, failures);
    QFETCH(qint64, expected);
    QFETCH(NextFetch::Reasons, reasons);

    Orvelle::FetchInfo info;
    info.setStatusCode(status);
    info.setMaxAge(maxAge);
    if (expires != NoValue)
        info.setExpires(at(expires));
    if (retryAfter != NoValue)
        info.setRetryAfter(at(retryAfter));
    info.setFailureCount(failures);
    Orvelle::PollPolicy policy;
    // Without this the random share would be added and no exact offset could be compared.
    policy.jitter = 0;
    const NextFetch next = Orvelle::nextFetch(info, feedFrom(feed), Now, policy);
    QCOMPARE(qint64(next.time) - qint64(Now), expected);
    QCOMPARE(next.reasons, reasons);
}

void tst_Poll::jitter()
{
    Orvelle::FetchInfo info;
    info.setMaxAge(10000);
    Orvelle::PollPolicy policy;
    QSet<qint64> seen;
    for (quint64 seed = 0; seed < 50; ++seed) {
        policy.seed = seed;
        const NextFetch next = Orvelle::nextFetch(info, {}, Now, policy);
        const qint64 interval = qint64(next.time) - qint64(Now);
        // 10000 lies between the minimum and maximum, so what exceeds it is jitter alone: added,
        // never subtracted, and below a tenth of the interval under the default policy.
        QVERIFY2(interval >= 10000 && interval < 11000, qPrintable(QString::number(interval)));
        QCOMPARE(Orvelle::nextFetch(info, {}, Now, policy).time, next.time); // same seed
        seen.insert(interval);
    }
    QVERIFY(seen.size() > 40); // the seeds spread the feeds out
    // Jitter never brings a fetch before the server's Retry-After.
    info.setStatusCode(503);
    // Later than the 10000 seconds of max-age, so Retry-After sets the floor that jitter may only
    // exceed.
    info.setRetryAfter(at(20000));
    policy.seed = 7;
    QVERIFY(qint64(Orvelle::nextFetch(info, {}, Now, policy).time) >= qint64(Now) + 20000);
}

void tst_Poll::policyWithoutBounds()
{
    // Nonsense policies still give a time in the future and do not overflow.
    Orvelle::PollPolicy policy;
    // The minimum is negative and the maximum lies below it, so a plain clamp between the two
    // would have no valid range.
    policy.minimumInterval = -5;
    policy.maximumInterval = -10;
    policy.defaultInterval = -1;
    policy.maximumBackOff = std::numeric_limits<qint64>::max();
    policy.jitter = 5;
    Orvelle::FetchInfo info;
    // Seventy doublings do not fit in 64 bits, and the huge maximumBackOff above offers no early
    // cap.
    info.setFailureCount(70);
    const NextFetch next = Orvelle::nextFetch(info, {}, Now, policy);
    QVERIFY(qint64(next.time) > qint64(Now));
    QVERIFY(next.reasons.testFlag(NextFetch::BackOff));
}

QTEST_GUILESS_MAIN(tst_Poll)
#include "tst_poll.moc"
