#ifndef ORVELLE_LOADER_POLL_H
#define ORVELLE_LOADER_POLL_H
#include <Orvelle/core/orvelleglobal.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/loader/fetchinfo.h>

#include <QFlags>

#include <ctime>

namespace Orvelle {

/// How often a host is willing to fetch one feed. Intervals are in seconds.
struct ORVELLE_EXPORT PollPolicy
{
    /// Never sooner than this after a fetch, whatever the server or the feed says.
    qint64 minimumInterval = 15 * 60;
    /// Never later than this after a successful fetch.
    qint64 maximumInterval = 24 * 60 * 60;
    /// When neither the server nor the feed gives a hint.
    qint64 defaultInterval = 60 * 60;
    /// The longest wait after failures, and the longest Retry-After honoured.
    qint64 maximumBackOff = 7 * 24 * 60 * 60;
    /// Up to this fraction of the interval is added, so that feeds fetched together spread
    /// out; 0 for none.
    double jitter = 0.1;
    /// Chooses the jitter: the same seed gives the same time. Give each feed its own (a hash
    /// of its address, say).
    quint64 seed = 0;
};

/// When to fetch a feed next, and what decided it.
struct ORVELLE_EXPORT NextFetch
{
    /// What went into the time.
    enum Reason {
        RetryAfter = 0x1, ///< the server's Retry-After with HTTP 429 or 503
        MaxAge = 0x2, ///< Cache-Control: max-age
        Expires = 0x4, ///< Expires (without max-age, which overrides it)
        Ttl = 0x8, ///< the RSS ttl
        UpdatePeriod = 0x10, ///< sy:updatePeriod, sy:updateFrequency and sy:updateBase
        SkipHours = 0x20, ///< moved past hours the RSS skipHours lists
        SkipDays = 0x40, ///< moved past days the RSS skipDays lists
        Default = 0x80, ///< no hint: PollPolicy::defaultInterval
        BackOff = 0x100, ///< lengthened after failed fetches in a row
        Minimum = 0x200, ///< raised to PollPolicy::minimumInterval
        Maximum = 0x400, ///< lowered to PollPolicy::maximumInterval or maximumBackOff
        Jitter = 0x800, ///< moved later by the jitter
    };
    Q_DECLARE_FLAGS(Reasons, Reason)

    time_t time = 0; ///< seconds since the epoch
    Reasons reasons; ///< every rule that set or moved the time
};

Q_DECLARE_OPERATORS_FOR_FLAGS(NextFetch::Reasons)

/// When to fetch again after the fetch that \a info describes, which ended at \a now with
/// \a feed: the feed read, or after a 304 the one read before; null when there is none. No
/// timers, nothing kept: the same arguments give the same answer.
///
/// The server decides first: Cache-Control max-age, else Expires, with Retry-After (for 429
/// and 503) as the earliest time in any case. Without max-age or Expires the feed's own hints
/// do (RSS ttl, sy:updatePeriod/updateFrequency/updateBase: the later of them), moved out of the
/// hours and days of skipHours and skipDays (in UTC); without those the policy's default. The
/// interval is then held between the policy's minimum and maximum, doubled for each failure
/// in info.failureCount() up to the policy's maximumBackOff, and lengthened by the jitter.
ORVELLE_EXPORT NextFetch nextFetch(
    const FetchInfo &info, const FeedPtr &feed, time_t now, const PollPolicy &policy);

} // namespace Orvelle
#endif
