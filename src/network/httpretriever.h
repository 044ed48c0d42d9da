#ifndef ORVELLE_NETWORK_HTTPRETRIEVER_H
#define ORVELLE_NETWORK_HTTPRETRIEVER_H
#include <Orvelle/loader/dataretriever.h>
#include <Orvelle/network/orvellenetworkglobal.h>

#include <QByteArray>

#include <memory>

class QDateTime;
class QNetworkAccessManager;

namespace Orvelle {
/// Fetches an http: or https: URL. Follows up to five redirects, never from https to http
/// nor to another scheme. errorCode() is the HTTP status for an answer that is neither a
/// success, a redirect nor 304, a RetrieverError otherwise, 0 on success. Reports from the
/// event loop, never from inside retrieveData(), and never after abort() has returned.
///
/// A 304 answer to a conditional request is reported as success with no bytes, and
/// fetchInfo().isNotModified() set; the loader turns it into NotModified. A 304 to a request
/// without validators is a failure, UnexpectedNotModified.
///
/// On its own connection (no host manager) the retrievers of one thread share their
/// connections: kept open after a complete answer and reused by the next request to the same
/// origin, at most maximumConnectionsPerHost() to one origin, further requests waiting in turn.
class ORVELLE_NETWORK_EXPORT HttpRetriever : public DataRetriever
{
    Q_OBJECT
public:
    HttpRetriever();
    ~HttpRetriever() override;

    /// Starts fetching \a url; a scheme other than http and https fails with UnsupportedScheme.
    void retrieveData(const QUrl &url) override;
    int errorCode() const override;
    /// Stops the fetch: nothing is reported afterwards.
    void abort() override;
    /// The final address, the validators and caching hints of the last reported fetch.
    FetchInfo fetchInfo() const override;

    /// Time allowed for the whole fetch, redirects included; 30000 ms unless set, none when
    /// 0 or less.
    void setTimeout(int msecs);
    /// The limit set with setTimeout(), in milliseconds.
    int timeout() const;

    /// Larger bodies (after decompression) are refused with SizeLimitExceeded; 50 MiB unless set.
    void setMaximumSize(qint64 bytes);
    /// The limit set with setMaximumSize().
    qint64 maximumSize() const;

    /// Sent as User-Agent; userAgent() when empty.
    void setUserAgent(const QByteArray &agent);
    /// What is sent as User-Agent: the agent set with setUserAgent(), else userAgent().
    QByteArray effectiveUserAgent() const;

    /// An extra request header, sent on every request of a fetch; an empty value removes it.
    /// Authorization, Cookie and Proxy-Authorization are not sent on after a redirect to
    /// another origin.
    void setRawHeader(const QByteArray &name, const QByteArray &value);

    /// Validators of an earlier fetch (FetchInfo::etag() and lastModified()), sent as
    /// If-None-Match and If-Modified-Since; empty to send none.
    void setIfNoneMatch(const QByteArray &etag);
    /// The Last-Modified value of an earlier fetch, sent as written; empty to send none.
    void setIfModifiedSince(const QByteArray &httpDate);
    /// \a time sent in HTTP date format; an invalid time sends none.
    void setIfModifiedSince(const QDateTime &time);

    /// Fetch through the host's manager (its proxies, cookies, authentication, cache and
    /// connection reuse) instead of the retriever's own connection. Not owned; null for the
    /// retriever's own one, the default.
    void setNetworkAccessManager(QNetworkAccessManager *manager);
    /// The manager set with setNetworkAccessManager(); null for the retriever's own connection.
    QNetworkAccessManager *networkAccessManager() const;

    /// The connections the retrievers of one thread open at most to one origin (scheme, host
    /// and port) on their own connection; 6 unless set. Applies to every thread from the next
    /// connection on; less than 1 restores 6.
    static void setMaximumConnectionsPerHost(int connections);
    /// The limit set with setMaximumConnectionsPerHost(); 6 unless set.
    static int maximumConnectionsPerHost();

    static QByteArray userAgent(); ///< "Orvelle/" and the library version

private:
    class HttpRetrieverPrivate;
    std::unique_ptr<HttpRetrieverPrivate> d;
};
} // namespace Orvelle
#endif
