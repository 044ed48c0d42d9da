/*
 * Fetches one http or https document at a time and reports the outcome through the queued signal
 * dataRetrieved. retrieveData() resets the state of the fetch and calls start(), which opens one
 * exchange per request. onHead() judges the answer: it lets the body come in through onData(),
 * ends the fetch, or releases the exchange and has start() send another request for a redirect or
 * a Basic challenge. Success, failure and timeout all end in finish(), while abort() ends a fetch
 * without a report.
 */
#include <Orvelle/network/httpretriever.h>

#include <Orvelle/core/tools.h>
#include "network/httpconnectionpool_p.h"
#include "network/httpexchange_p.h"
#include "network/httpretriever_p.h"
#include <Orvelle/network/retrievererror.h>

#include <QDateTime>
#include <QLocale>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace Orvelle {

namespace {

constexpr int maximumRedirects = 5;

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

// Ports are compared with the scheme's default filled in: https without a port equals https on
// 443, while http on 8080 differs from http without a port.
bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host() == b.host()
        && a.port(a.scheme() == "https"_L1 ? 443 : 80) == b.port(b.scheme() == "https"_L1 ? 443 : 80);
}

bool carriesCredentials(const QByteArray &name)
{
    return name.compare("Authorization", Qt::CaseInsensitive) == 0
        || name.compare("Proxy-Authorization", Qt::CaseInsensitive) == 0
        || name.compare("Cookie", Qt::CaseInsensitive) == 0;
}

// A header value we put on the wire must not end the line early.
bool isSafeHeader(const QByteArray &name, const QByteArray &value)
{
    if (name.isEmpty())
        return false;
    for (const char c : name) {
        // Control characters, space, colon, DEL and non-ASCII bytes are refused: "X-Id" passes, "X
        // Id" and "X:Id" do not.
        if (uchar(c) <= ' ' || c == ':' || uchar(c) >= 0x7F)
            return false;
    }
    return !value.contains('\r') && !value.contains('\n') && !value.contains('\0');
}

QDateTime httpDate(const QByteArray &text)
{
    // A result of 0 is taken as "no date" and becomes an invalid QDateTime, not the epoch.
    const time_t seconds = parseRFCDate(QString::fromLatin1(text));
    return seconds ? QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC) : QDateTime();
}

} // namespace

bool isHttp(const QUrl &url)
{
    // QUrl gives the scheme in lower case, so "HTTP" passes too. A URL without a host, such as
    // "http:feed", does not.
    const QString scheme = url.scheme();
    return (scheme == "http"_L1 || scheme == "https"_L1) && !url.host().isEmpty();
}

// Judges a single hop. A chain may climb from http to https, but from then on a step back to http
// is refused.
bool redirectAllowed(const QUrl &from, const QUrl &to)
{
    // Never downgrade to plain http, never leave http(s).
    return isHttp(to) && (from.scheme() != "https"_L1 || to.scheme() == "https"_L1);
}

// A header sent with nothing in it tells nothing: it is absent, not an empty value.
static QByteArray headerValue(const HttpHead &head, const QByteArray &name)
{
    const QByteArray value = head.value(name).trimmed();
    // Trimming can leave an array that is empty but not null, and the Expires check in
    // fetchInfoFromHead() tests isNull().
    return value.isEmpty() ? QByteArray() : value;
}

static FetchInfo fetchInfoFromHead(const HttpHead &head, const QDateTime &received)
{
    FetchInfo info;
    info.setStatusCode(head.status);
    info.setEtag(headerValue(head, "ETag"));
    info.setLastModified(headerValue(head, "Last-Modified"));
    info.setContentType(headerValue(head, "Content-Type"));
    const QByteArray expires = headerValue(head, "Expires");
    if (!expires.isNull())
        info.setExpires(httpDate(expires));
    QList<Links::Link> links;
    // value() gives only the first header of a name, so the whole list is walked for names that
    // may occur several times. Links add up; of several valid max-age values the last one wins.
    for (const auto &[name, value] : head.headers) {
        if (name.compare("Link", Qt::CaseInsensitive) == 0)
            links += Links::parseLinkHeader(value);
        if (name.compare("Cache-Control", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &directive : value.split(',')) {
            const QByteArray d = directive.trimmed();
            if (!d.toLower().startsWith("max-age="))
                continue;
            bool ok = false;
            // 8 is the length of "max-age=". The quotes are dropped, so max-age="600" gives 600,
            // while "max-age=-1" and "max-age=x" set nothing.
            const qint64 seconds = d.mid(8).replace('"', QByteArray()).trimmed().toLongLong(&ok);
            if (ok && seconds >= 0)
                info.setMaxAge(seconds);
        }
    }
    info.setLinks(links);
    const QByteArray retry = head.value("Retry-After").trimmed();
    if (!retry.isEmpty()) {
        // Either a number of seconds or a date, stored as a point in time in both cases: "120"
        // becomes two minutes after the head was received.
        bool ok = false;
        const qint64 seconds = retry.toLongLong(&ok);
        if (ok && seconds >= 0)
            info.setRetryAfter(received.addSecs(seconds));
        else
            info.setRetryAfter(httpDate(retry));
    }
    return info;
}

// Holds three kinds of state: settings, which outlast a fetch; the state of one fetch, reset by
// retrieveData(); and the state of one request, reset by start(). A new field has to be reset at
// the right one of these places.
class HttpRetriever::HttpRetrieverPrivate
{
public:
    explicit HttpRetrieverPrivate(HttpRetriever *q)
        : q(q)
    {
    }

    void start(const QUrl &url);
    void onHead(const HttpHead &head);
    void onData(const QByteArray &part);
    void followRedirect(const QUrl &target, bool permanent);
    void release();
    void finish(QByteArray data, int code);
    void fail(int code) { finish(QByteArray(), code); }
    HeaderList requestHeaders(const QUrl &url) const;

    HttpRetriever *q;
    QPointer<QNetworkAccessManager> manager; // the host's; null: our own connection
    bool hostManager = false;
    // Not null exactly while a request is under way; retrieveData() relies on this to notice a
    // running fetch.
    HttpExchange *exchange = nullptr;
    QTimer timer; // bounds the whole fetch, redirects included
    // The URL the caller gave. It stays the same through redirects and decides which hosts may see
    // credentials.
    QUrl requested;
    // The URL of the request in progress, against which a relative Location is resolved.
    QUrl current;
    QByteArray body;
    int redirects = 0;
    bool permanentSoFar = true; // every redirect until now was permanent
    bool withCredentials = false; // the URL's user information goes with the request
    bool sentValidator = false; // the request in progress may be answered with 304
    QUrl permanentUrl;
    FetchInfo info; // of the fetch in progress
    FetchInfo reportedInfo; // of the fetch last reported
    int timeout = 30000;
    qint64 maximumSize = 50 * 1024 * 1024;
    QByteArray agent;
    HeaderList extraHeaders;
    QByteArray ifNoneMatch;
    QByteArray ifModifiedSince;
    int error = NoError;
    quint64 generation = 0; // a queued report only goes out while this is unchanged
};

HeaderList HttpRetriever::HttpRetrieverPrivate::requestHeaders(const QUrl &url) const
{
    HeaderList headers;
    const auto add = [&headers](const QByteArray &name, const QByteArray &value) {
        headers.append(qMakePair(name, value));
    };
    add("User-Agent", agent.isEmpty() ? HttpRetriever::userAgent() : agent);
    add("Accept",
        "application/rss+xml, application/atom+xml, application/rdf+xml, "
        "application/xml;q=0.9, text/xml;q=0.9, text/html;q=0.8, */*;q=0.5");
    if (!ifNoneMatch.isEmpty())
        add("If-None-Match", ifNoneMatch);
    if (!ifModifiedSince.isEmpty())
        add("If-Modified-Since", ifModifiedSince);
    // Compared with the URL first requested, not with the previous hop: after a redirect from A to
    // B and back to A, the credentials are left out for B and sent to A again.
    const bool crossOrigin = !sameOrigin(url, requested);
    for (const auto &header : extraHeaders) {
        if (crossOrigin && carriesCredentials(header.first))
            continue;
        // The host's value replaces ours of the same name.
        headers.removeIf([&](const QPair<QByteArray, QByteArray> &h) {
            return h.first.compare(header.first, Qt::CaseInsensitive) == 0;
        });
        headers.append(header);
    }
    return headers;
}

// Sends one request of a fetch: the first, one after a redirect, or the repeat with credentials.
// The timer, the redirect count and permanentUrl are left alone, since they belong to the whole
// fetch. Any earlier exchange must be released first, because the pointer is overwritten here.
void HttpRetriever::HttpRetrieverPrivate::start(const QUrl &url)
{
    current = url;
    body.clear();
    info = FetchInfo();
    info.setFinalUrl(url);
    info.setPermanentUrl(permanentUrl);
    if (hostManager && !manager) {
        // The host's manager is gone: report from the event loop like any failure.
        fail(NetworkError);
        return;
    }
    const HeaderList headers = requestHeaders(url);
    // Read from the finished list rather than from ifNoneMatch and ifModifiedSince, because the
    // host can also set these headers through setRawHeader().
    sentValidator = false;
    for (const auto &[name, value] : headers) {
        sentValidator |= name.compare("If-None-Match", Qt::CaseInsensitive) == 0
            || name.compare("If-Modified-Since", Qt::CaseInsensitive) == 0;
    }
    if (hostManager)
        exchange = new ReplyExchange(manager, url, headers, q);
    else
        exchange = new SocketExchange(url, headers, withCredentials, q);
    // HttpExchange promises to run its callbacks from the event loop, so setting them after
    // construction is early enough.
    exchange->onHead = [this](const HttpHead &head) { onHead(head); };
    exchange->onData = [this](const QByteArray &part) { onData(part); };
    exchange->onEnd = [this] { finish(body, NoError); };
    exchange->onError = [this](int code) { fail(code); };
}

// Each branch that ends or restarts the fetch must return at once, as the exchange is released by
// then. Only a successful status within the size limit leaves the exchange running to deliver its
// body.
void HttpRetriever::HttpRetrieverPrivate::onHead(const HttpHead &head)
{
    info = fetchInfoFromHead(head, QDateTime::currentDateTimeUtc());
    info.setFinalUrl(current);
    info.setPermanentUrl(permanentUrl);
    const int status = head.status;
    // Decided on the head alone: the bodies of redirects and error pages are never read.
    if (isRedirect(status)) {
        const QByteArray location = head.value("Location").trimmed();
        if (location.isEmpty()) {
            fail(RedirectWithoutLocation);
            return;
        }
        // Location may be relative: "b.xml" received for /feeds/a.xml leads to /feeds/b.xml.
        const QUrl target = current.resolved(QUrl::fromEncoded(location));
        release();
        followRedirect(target, status == 301 || status == 308);
        return;
    }
    // The URL's password goes out only when the server asks for it, as Qt's manager does.
    if (status == 401 && !hostManager && !withCredentials && !current.userName().isEmpty()
        && head.value("WWW-Authenticate").trimmed().toLower().startsWith("basic")) {
        // Set before the repeat so that it happens once: a second 401 fails the condition above
        // and is reported as error 401.
        withCredentials = true;
        release();
        start(current);
        return;
    }
    if (status == 304) {
        // Not modified since what? Without a validator of ours the server is confused, and
        // an empty success would lose the feed.
        if (!sentValidator) {
            fail(UnexpectedNotModified);
            return;
        }
        info.setNotModified(true);
        finish(QByteArray(), NoError);
        return;
    }
    if (!isSuccess(status)) {
        // The HTTP status itself serves as the error code, so a missing page makes errorCode()
        // return 404.
        fail(status);
        return;
    }
    // Refuse early when the server announces too much; the running total catches the rest.
    // With a Content-Encoding the length is that of the encoded body, which decodes larger.
    bool known = false;
    const qint64 length = head.value("Content-Length").trimmed().toLongLong(&known);
    if (known && length > maximumSize)
        fail(SizeLimitExceeded);
}

// Counts decoded bytes and checks before appending, so the body never grows past the limit: with a
// limit of 100 and 90 bytes held, a part of 10 fits and one of 11 fails the fetch.
void HttpRetriever::HttpRetrieverPrivate::onData(const QByteArray &part)
{
    if (body.size() + part.size() > maximumSize) {
        fail(SizeLimitExceeded);
        return;
    }
    body += part;
}

void HttpRetriever::HttpRetrieverPrivate::followRedirect(const QUrl &target, bool permanent)
{
    if (!redirectAllowed(current, target)) {
        fail(RedirectRefused);
        return;
    }
    // The count is of redirects already followed: five are followed, the sixth fails.
    if (redirects == maximumRedirects) {
        fail(TooManyRedirects);
        return;
    }
    ++redirects;
    // permanentUrl stops at the first temporary hop. For 301, 302, 301 it stays at the target of
    // the first 301, because the 302 clears permanentSoFar for the rest of the fetch.
    if (permanent && permanentSoFar)
        permanentUrl = target;
    else
        permanentSoFar = false;
    start(target);
}

// Does nothing when no exchange is left, so finish() can call it after onHead() has already done
// so.
void HttpRetriever::HttpRetrieverPrivate::release()
{
    if (!exchange)
        return;
    HttpExchange *e = exchange;
    exchange = nullptr;
    e->stop();
    // We may be inside one of its callbacks.
    e->deleteLater();
}

// Takes the data by value because the caller may pass body, which is cleared here before the
// report goes out.
void HttpRetriever::HttpRetrieverPrivate::finish(QByteArray data, int code)
{
    timer.stop();
    release();
    body.clear();
    const quint64 expected = generation;
    const FetchInfo fetched = info;
    // Queued, so that receivers never run inside retrieveData() or a callback of the exchange.
    // Info is copied because the next fetch may overwrite it before the report is delivered, and
    // with q as context Qt drops the report if q is destroyed first.
    QMetaObject::invokeMethod(
        q,
        [this, expected, data, code, fetched] {
            if (expected != generation)
                return;
            // Set only now, so that errorCode() and fetchInfo() change together with the signal
            // they belong to.
            error = code;
            reportedInfo = fetched;
            Q_EMIT q->dataRetrieved(data, code == NoError); // may delete q
        },
        Qt::QueuedConnection);
}

HttpRetriever::HttpRetriever()
    : d(new HttpRetrieverPrivate(this))
{
    d->timer.setSingleShot(true);
    connect(&d->timer, &QTimer::timeout, this, [this] { d->fail(Timeout); });
}

HttpRetriever::~HttpRetriever()
{
    // The callbacks point into the private object, so the exchange is stopped and deleted here,
    // while that object still exists, and not left to deleteLater().
    if (d->exchange) {
        d->exchange->stop();
        delete d->exchange;
        d->exchange = nullptr;
    }
}

// The failure of a fetch that gives way is queued before the new one starts, so two calls in a row
// lead to two signals, the failure first.
void HttpRetriever::retrieveData(const QUrl &url)
{
    // One fetch at a time: a fetch still running reports failure and gives way.
    if (d->exchange)
        d->fail(NetworkError);
    d->redirects = 0;
    d->permanentSoFar = true;
    d->withCredentials = false;
    d->permanentUrl = QUrl();
    d->requested = url;
    // Remembered for the whole fetch, so that start() can tell a manager that has vanished from
    // one never set, and does not switch to our own connection halfway.
    d->hostManager = !d->manager.isNull();
    // start() does this too, but an unsupported scheme fails before reaching it and would
    // otherwise report the info of the previous fetch.
    d->info = FetchInfo();
    d->info.setFinalUrl(url);
    if (!isHttp(url)) {
        d->fail(UnsupportedScheme);
        return;
    }
    // Zero or a negative value means no time limit.
    if (d->timeout > 0)
        d->timer.start(d->timeout);
    d->start(url);
}

int HttpRetriever::errorCode() const
{
    return d->error;
}

void HttpRetriever::abort()
{
    // Also discards reports that are already queued, since they carry the old number.
    ++d->generation;
    d->timer.stop();
    d->release();
    d->body.clear();
}

FetchInfo HttpRetriever::fetchInfo() const
{
    return d->reportedInfo;
}

void HttpRetriever::setTimeout(int msecs)
{
    d->timeout = msecs;
}

int HttpRetriever::timeout() const
{
    return d->timeout;
}

// Zero is no exemption: it refuses any body that is not empty. The limit is read as data arrives,
// so a change also affects a fetch in progress.
void HttpRetriever::setMaximumSize(qint64 bytes)
{
    d->maximumSize = bytes;
}

qint64 HttpRetriever::maximumSize() const
{
    return d->maximumSize;
}

void HttpRetriever::setUserAgent(const QByteArray &agent)
{
    d->agent = isSafeHeader("User-Agent", agent) ? agent : QByteArray();
}

QByteArray HttpRetriever::effectiveUserAgent() const
{
    return d->agent.isEmpty() ? userAgent() : d->agent;
}

void HttpRetriever::setRawHeader(const QByteArray &name, const QByteArray &value)
{
    // The old entry goes first in any case, so an empty or unacceptable value removes the header.
    // This also keeps each name in the list once.
    d->extraHeaders.removeIf([&](const QPair<QByteArray, QByteArray> &h) {
        return h.first.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (!value.isEmpty() && isSafeHeader(name, value))
        d->extraHeaders.append({ name, value });
}

void HttpRetriever::setIfNoneMatch(const QByteArray &etag)
{
    // An unacceptable value clears the validator instead of keeping the previous one, which might
    // belong to another document.
    d->ifNoneMatch = isSafeHeader("If-None-Match", etag) ? etag : QByteArray();
}

void HttpRetriever::setIfModifiedSince(const QByteArray &httpDate)
{
    d->ifModifiedSince = isSafeHeader("If-Modified-Since", httpDate) ? httpDate : QByteArray();
}

void HttpRetriever::setIfModifiedSince(const QDateTime &time)
{
    if (!time.isValid()) {
        d->ifModifiedSince.clear();
        return;
    }
    // An HTTP date: always English, always GMT.
    d->ifModifiedSince = QLocale::c()
                             .toString(time.toUTC(), u"ddd, dd MMM yyyy hh:mm:ss 'GMT'"_s)
                             .toLatin1();
}

void HttpRetriever::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    // A fetch in progress keeps to the kind of connection it began with; a change between two
    // managers takes effect at its next request.
    d->manager = manager;
}

QNetworkAccessManager *HttpRetriever::networkAccessManager() const
{
    return d->manager;
}

void HttpRetriever::setMaximumConnectionsPerHost(int connections)
{
    // The limit is set on the pool class, not on one retriever, so it is shared by all of them.
    HttpConnectionPool::setMaximumPerHost(connections);
}

int HttpRetriever::maximumConnectionsPerHost()
{
    return HttpConnectionPool::maximumPerHost();
}

QByteArray HttpRetriever::userAgent()
{
    return QByteArrayLiteral("Orvelle/" ORVELLE_VERSION_STRING);
}

} // namespace Orvelle
