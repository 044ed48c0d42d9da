#ifndef ORVELLE_LOADER_FETCHINFO_H
#define ORVELLE_LOADER_FETCHINFO_H
#include <Orvelle/core/orvelleglobal.h>
#include <Orvelle/extensions/links.h>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QUrl>

#include <memory>

namespace Orvelle {

/// What a retriever learnt about a fetch besides the bytes: where they came from in the end,
/// and the validators and caching hints a reader keeps for its next fetch. Every field may be
/// absent: a null QByteArray, an empty QUrl, an invalid QDateTime, -1 for a missing max-age.
class ORVELLE_EXPORT FetchInfo
{
public:
    FetchInfo();
    /// Copies \a other's fields.
    FetchInfo(const FetchInfo &other);
    /// Copies \a other's fields.
    FetchInfo &operator=(const FetchInfo &other);
    ~FetchInfo();

    /// The address of what was fetched, after redirects.
    QUrl finalUrl() const;
    /// Sets finalUrl().
    void setFinalUrl(const QUrl &url);

    /// Where the feed has moved for good: the target of the last permanent redirect (301 or
    /// 308) in an unbroken run of them from the requested address. Empty when none moved it.
    QUrl permanentUrl() const;
    /// Sets permanentUrl().
    void setPermanentUrl(const QUrl &url);
    /// True when permanentUrl() is not empty: readers should fetch from there from now on.
    bool isPermanentlyMoved() const { return !permanentUrl().isEmpty(); }

    /// The HTTP status of the last answer; 0 when the source is not HTTP.
    int statusCode() const;
    /// Sets statusCode().
    void setStatusCode(int status);

    /// The source has not changed since the validators sent with the request (HTTP 304).
    /// The loader then reports NotModified, with no feed and nothing parsed.
    bool isNotModified() const;
    /// Sets isNotModified().
    void setNotModified(bool notModified);

    /// The validators, as the server sent them: hand them back with the next fetch.
    QByteArray etag() const;
    /// Sets etag().
    void setEtag(const QByteArray &etag);
    /// The Last-Modified header as sent; null when absent.
    QByteArray lastModified() const;
    /// Sets lastModified().
    void setLastModified(const QByteArray &lastModified);

    /// Cache-Control max-age in seconds; -1 when not given.
    qint64 maxAge() const;
    /// Sets maxAge(); -1 for none.
    void setMaxAge(qint64 seconds);
    /// Expires, in UTC; invalid when absent or unreadable.
    QDateTime expires() const;
    /// Sets expires().
    void setExpires(const QDateTime &expires);
    /// Retry-After as a point in time (a delay is counted from when the answer came), in UTC.
    QDateTime retryAfter() const;
    /// Sets retryAfter().
    void setRetryAfter(const QDateTime &retryAfter);

    /// The Content-Type as sent, parameters included.
    QByteArray contentType() const;
    /// Sets contentType().
    void setContentType(const QByteArray &contentType);
    /// The charset parameter of the Content-Type, lower case; null when there is none.
    QByteArray charset() const;

    /// The links of the HTTP Link headers (RFC 8288), targets as sent, in order; empty when
    /// there were none. Links::feedLinks() prefers them to the document's for hub and self.
    QList<Links::Link> links() const;
    /// Sets the links read from the Link headers.
    void setLinks(const QList<Links::Link> &links);
    /// Fetches of this source that failed in a row, this one included; 0 after a success.
    /// Retrievers leave it 0: the host keeps the count across fetches, for nextFetch().
    int failureCount() const;
    /// Sets the count of failed fetches in a row.
    void setFailureCount(int failures);

private:
    class FetchInfoPrivate;
    std::unique_ptr<FetchInfoPrivate> d;
};

/// \a document re-encoded as UTF-8 when it is XML that declares no encoding of its own (no
/// byte order mark, no encoding in its XML declaration) and \a charset names one this machine
/// knows; otherwise \a document unchanged. A charset from the transport decides only then.
ORVELLE_EXPORT QByteArray applyTransportCharset(const QByteArray &document, const QByteArray &charset);

} // namespace Orvelle
#endif
