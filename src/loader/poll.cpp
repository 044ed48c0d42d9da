/*
 * Works out when a feed should be fetched next, and records which rules shaped the answer.
 * nextFetch() takes one starting interval, from max-age, else Expires, else the feed's own hints,
 * else the policy's default. It then clamps the interval, lengthens it after failures and adds
 * jitter, in that order, before turning it into a point in time that Retry-After and the skipped
 * hours and days can only move later. The feed is visited just when HTTP gave no caching hint.
 * Nothing is remembered between calls: clock, seed and failure count come from the caller.
 */
#include <Orvelle/loader/poll.h>

#include <Orvelle/atom/feeddocument.h>
#include <Orvelle/core/documentvisitor.h>
#include <Orvelle/core/elementwrapper.h>
#include <Orvelle/core/specificdocument.h>
#include <Orvelle/core/tools.h>
#include <Orvelle/model/feed.h>
#include "rdf/document_p.h"
#include "rdf/orvelleinfo_p.h"
#include "rdf/orvellevocab_p.h"
#include "rdf/resource_p.h"
#include "rss2/document_p.h"

#include <QDomElement>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace Orvelle {

namespace {

constexpr qint64 Hour = 60 * 60;
constexpr qint64 Day = 24 * Hour;

// What a feed says about its own schedule; -1 and empty where it says nothing.
struct FeedHints
{
    qint64 ttl = -1; // seconds
    qint64 period = -1; // seconds between updates, from the syndication module
    qint64 base = 0; // a time updates are counted from; 0 when not given
    quint32 skipHours = 0; // bit n: hour n UTC
    quint8 skipDays = 0; // bit n: n days after Monday
};

QString syndicationNamespace()
{
    return u"http://purl.org/rss/1.0/modules/syndication/"_s;
}

qint64 periodSeconds(const QString &name)
{
    const QString period = name.trimmed().toLower();
    if (period == u"hourly"_s)
        return Hour;
    if (period == u"weekly"_s)
        return 7 * Day;
    // Months and years are fixed lengths here, not calendar ones.
    if (period == u"monthly"_s)
        return 30 * Day;
    if (period == u"yearly"_s)
        return 365 * Day;
    return Day; // daily, and the module's default for what it does not know
}

qint64 syndicationPeriod(const QString &period, const QString &frequency)
{
    bool ok = false;
    const int perPeriod = frequency.trimmed().toInt(&ok);
    // A missing, unreadable, zero or negative frequency counts as 1. Hourly with 2 gives 1800
    // seconds. The division truncates, so a huge frequency can give 0, which scheduledInterval()
    // treats as no schedule.
    return periodSeconds(period) / (ok && perPeriod > 0 ? perPeriod : 1);
}

// The sy: children of a channel or an Atom feed.
void readSyndication(const QDomElement &element, FeedHints *hints)
{
    const ElementWrapper wrapper(element);
    const QString ns = syndicationNamespace();
    const QString period = wrapper.extractElementTextNS(ns, u"updatePeriod"_s);
    const QString frequency = wrapper.extractElementTextNS(ns, u"updateFrequency"_s);
    // Either element is enough: a missing period counts as daily and a missing frequency as once
    // per period.
    if (period.isNull() && frequency.isNull())
        return;
    hints->period = syndicationPeriod(period, frequency);
    hints->base = parseDate(wrapper.extractElementTextNS(ns, u"updateBase"_s).trimmed(), ISODate);
}

// Monday is 0 and Sunday 6, the numbering that the skipDays bits and the weekday in skipForward()
// share; -1 for an unknown name.
int dayIndex(const QString &name)
{
    static const char *const names[]
        = { "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday" };
    const QString day = name.trimmed();
    for (int i = 0; i < 7; ++i) {
        if (day.compare(QLatin1StringView(names[i]), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void readRss(const QDomElement &channel, FeedHints *hints)
{
    const ElementWrapper wrapper(channel);
    bool ok = false;
    const int ttl = wrapper.extractElementTextNS(QString(), u"ttl"_s).trimmed().toInt(&ok);
    // ttl is in minutes. It is widened before multiplying, as a large value times 60 would
    // overflow an int.
    if (ok && ttl > 0)
        hints->ttl = qint64(ttl) * 60;
    for (const QDomElement &skip : wrapper.elementsByTagNameNS(QString(), u"skipHours"_s)) {
        for (const QDomElement &hour : ElementWrapper(skip).elementsByTagNameNS(QString(), u"hour"_s)) {
            const int value = hour.text().trimmed().toInt(&ok);
            // Some feeds count 1 to 24: 24 is midnight.
            if (ok && value >= 0 && value <= 24)
                hints->skipHours |= 1u << (value % 24);
        }
    }
    for (const QDomElement &skip : wrapper.elementsByTagNameNS(QString(), u"skipDays"_s)) {
        for (const QDomElement &day : ElementWrapper(skip).elementsByTagNameNS(QString(), u"day"_s)) {
            const int index = dayIndex(day.text());
            if (index >= 0)
                hints->skipDays |= quint8(1u << index);
        }
    }
    readSyndication(channel, hints);
}

class HintVisitor : public DocumentVisitor
{
public:
    FeedHints hints;

    bool visitRSS2Document(RSS2::Document *document) override
    {
        readRss(document->element(), &hints);
        return true;
    }
    bool visitAtomFeedDocument(Atom::FeedDocument *document) override
    {
        readSyndication(document->element(), &hints);
        return true;
    }
    bool visitRDFDocument(RDF::Document *document) override
    {
        const RDF::OrvelleInfo info = document->orvelleInfo();
        const RDF::ResourcePtr resource = info.resource();
        if (!resource)
            return true;
        const RDF::OrvelleVocab *vocab = RDF::OrvelleVocab::self();
        // With neither property present the period must stay -1, or the division below would make
        // up a schedule the feed never announced.
        if (!resource->hasProperty(vocab->updatePeriod())
            && !resource->hasProperty(vocab->updateFrequency()))
            return true;
        // info.updatePeriod() is used as the index, so this order has to match its values.
        static const qint64 periods[] = { Hour, Day, 7 * Day, 30 * Day, 365 * Day };
        hints.period = periods[info.updatePeriod()] / std::max(1, info.updateFrequency());
        hints.base = info.updateBase();
        return true;
    }
};

// A null feed, or one without a specific document, gives the default hints, which say nothing.
FeedHints feedHints(const FeedPtr &feed)
{
    HintVisitor visitor;
    if (feed) {
        const SpecificDocumentPtr document = feed->specificDocument();
        if (document)
            visitor.visit(document.data());
    }
    return visitor.hints;
}

// The next update the syndication module announces, as an interval from now.
qint64 scheduledInterval(const FeedHints &hints, time_t now)
{
    if (hints.period <= 0)
        return -1;
    if (hints.base <= 0)
        return hints.period;
    const qint64 since = qint64(now) - hints.base;
    // The base lies ahead: wait for it, but no longer than one period, so a far-off base cannot
    // silence the feed.
    if (since < 0)
        return std::min(-since, hints.period);
    // The first update strictly after now. With base 1000, period 3600 and now 10000, two whole
    // periods have passed, next is 11800 and the interval 1800. Exactly on an update the result is
    // a full period, not 0.
    const qint64 next = hints.base + (since / hints.period + 1) * hints.period;
    return next - qint64(now);
}

// Moves t to the first hour that neither skipHours nor skipDays rules out.
time_t skipForward(time_t t, const FeedHints &hints, NextFetch::Reasons *reasons)
{
    const quint32 allHours = (1u << 24) - 1;
    // A feed that skips every hour or every day would never be read: ignore the hint then.
    const quint32 hours = (hints.skipHours & allHours) == allHours ? 0 : hints.skipHours;
    const quint8 days = (hints.skipDays & 0x7f) == 0x7f ? 0 : hints.skipDays;
    // Each turn jumps to the start of the next hour or day. At least one hour and one weekday are
    // still allowed here, so a free hour is found well within this bound.
    for (int step = 0; step < 8 * 24; ++step) {
        const qint64 seconds = qint64(t);
        // Rounds down for times before 1970 too: -1 second belongs to day -1, hour 23, where plain
        // division would say day 0.
        const qint64 dayNumber = seconds >= 0 ? seconds / Day : (seconds - Day + 1) / Day;
        const int hour = int((seconds - dayNumber * Day) / Hour);
        // 1970-01-01 was a Thursday, three days after a Monday.
        const int weekday = int(((dayNumber + 3) % 7 + 7) % 7);
        if (days & (1u << weekday)) {
            *reasons |= NextFetch::SkipDays;
            t = time_t((dayNumber + 1) * Day);
        } else if (hours & (1u << hour)) {
            *reasons |= NextFetch::SkipHours;
            // Minutes are dropped: 10:20 with hour 10 skipped becomes 11:00. After hour 23 this is
            // the next midnight, whose weekday is then tested in turn.
            t = time_t(dayNumber * Day + (hour + 1) * Hour);
        } else {
            break;
        }
    }
    return t;
}

// A fraction in [0, 1) drawn from the seed (splitmix64).
double unitFromSeed(quint64 seed)
{
    quint64 z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // A double holds 53 significant bits, so keeping the top 53 makes the quotient exact and below
    // 1.
    return double(z >> 11) / double(1ull << 53);
}

} // namespace

NextFetch nextFetch(const FetchInfo &info, const FeedPtr &feed, time_t now, const PollPolicy &policy)
{
    NextFetch result;
    const qint64 minimum = std::max<qint64>(0, policy.minimumInterval);
    // A maximum below the minimum is raised to it, so the minimum wins when a policy contradicts
    // itself.
    const qint64 maximum = std::max(minimum, policy.maximumInterval);
    // A century at most, so that no sum below overflows.
    constexpr qint64 Century = 100 * 365 * Day;
    // Back-off has its own limit, which may lie above the normal maximum but not below it.
    const qint64 ceiling = std::min(std::max(maximum, policy.maximumBackOff), Century);
    const qint64 maximumClamped = std::min(maximum, Century);

    qint64 interval = -1;
    bool fromFeed = false;
    FeedHints hints;
    if (info.maxAge() >= 0) {
        interval = info.maxAge();
        result.reasons |= NextFetch::MaxAge;
    } else if (info.expires().isValid()) {
        // An Expires in the past counts as 0, which the minimum below can then raise.
        interval = std::max<qint64>(0, info.expires().toSecsSinceEpoch() - qint64(now));
        result.reasons |= NextFetch::Expires;
    } else {
        hints = feedHints(feed);
        fromFeed = true;
        if (hints.ttl > 0) {
            interval = hints.ttl;
            result.reasons |= NextFetch::Ttl;
        }
        const qint64 scheduled = scheduledInterval(hints, now);
        if (scheduled >= 0) {
            // The longer of ttl and schedule wins, and the reasons name the winner. With a ttl of
            // 3600, a schedule of 7200 replaces it, one of 1800 changes nothing, and one of 3600
            // leaves both reasons set.
            if (scheduled > interval)
                result.reasons &= ~NextFetch::Reasons(NextFetch::Ttl);
            if (scheduled >= interval)
                result.reasons |= NextFetch::UpdatePeriod;
            interval = std::max(interval, scheduled);
        }
    }
    if (interval < 0) {
        interval = std::max<qint64>(0, policy.defaultInterval);
        result.reasons |= NextFetch::Default;
    }

    if (interval < minimum) {
        interval = minimum;
        result.reasons |= NextFetch::Minimum;
    } else if (interval > maximumClamped) {
        interval = maximumClamped;
        result.reasons |= NextFetch::Maximum;
    }

    const int failures = info.failureCount();
    if (failures > 0) {
        // Doubling from at least a minute, so a policy without a minimum backs off as well.
        const qint64 base = std::max<qint64>(interval, 60);
        const int doublings = std::min(failures, 40);
        // Comparing with the shifted ceiling first keeps the left shift from overflowing. With
        // base 3600 and ceiling 86400, three failures give 28800; at five the shifted ceiling is
        // 2700, so the ceiling itself is used.
        const qint64 backedOff = base > (ceiling >> doublings) ? ceiling : base << doublings;
        if (backedOff > interval) {
            interval = std::min(backedOff, ceiling);
            result.reasons |= NextFetch::BackOff;
        }
    }

    if (policy.jitter > 0) {
        const double fraction = std::min(policy.jitter, 1.0);
        // Jitter only lengthens the wait, by less than the given fraction: 0.1 of 3600 adds under
        // 360 seconds. It comes after the limits, so the result may pass them.
        const qint64 extra = qint64(std::floor(double(interval) * fraction * unitFromSeed(policy.seed)));
        if (extra > 0) {
            interval += extra;
            result.reasons |= NextFetch::Jitter;
        }
    }

    qint64 at = qint64(now) + interval;
    const int status = info.statusCode();
    if ((status == 429 || status == 503) && info.retryAfter().isValid()) {
        // Capped at the ceiling from now, so a far-off Retry-After cannot stop polling. An earlier
        // one than the computed time has no effect.
        const qint64 retry
            = std::min(info.retryAfter().toSecsSinceEpoch(), qint64(now) + ceiling);
        if (retry >= at) {
            at = retry;
            result.reasons |= NextFetch::RetryAfter;
        }
    }
    result.time = time_t(at);
    // Done last, because jitter or Retry-After could otherwise move the time back into a skipped
    // hour. The hints are empty when HTTP headers set the interval.
    if (fromFeed && (hints.skipHours || hints.skipDays))
        result.time = skipForward(result.time, hints, &result.reasons);
    return result;
}

} // namespace Orvelle
