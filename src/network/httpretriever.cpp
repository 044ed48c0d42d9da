#include <Orvelle/network/httpretriever.h>

#include "network/httpretriever_p.h"
#include <Orvelle/network/retrievererror.h>

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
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

} // namespace

bool isHttp(const QUrl &url)
{
    const QString scheme = url.scheme();
    return (scheme == "http"_L1 || scheme == "https"_L1) && !url.host().isEmpty();
}

bool redirectAllowed(const QUrl &from, const QUrl &to)
{
    // Never downgrade to plain http, never leave http(s).
    return isHttp(to) && (from.scheme() != "https"_L1 || to.scheme() == "https"_L1);
}

class HttpRetriever::HttpRetrieverPrivate
{
public:
    explicit HttpRetrieverPrivate(HttpRetriever *q)
        : q(q)
    {
    }

    void start(const QUrl &url);
    void onMetaDataChanged();
    void onReadyRead();
    void onFinished();
    void followRedirect(const QUrl &target);
    void release();
    void finish(QByteArray data, int code);
    void fail(int code) { finish(QByteArray(), code); }
    int status() const
    {
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

    HttpRetriever *q;
    QNetworkAccessManager *manager = nullptr; // child of q, made on the first fetch
    QNetworkReply *reply = nullptr;
    QTimer timer; // bounds the whole fetch, redirects included
    QUrl current;
    QByteArray body;
    int redirects = 0;
    int timeout = 30000;
    qint64 maximumSize = 50 * 1024 * 1024;
    int error = NoError;
    quint64 generation = 0; // a queued report only goes out while this is unchanged
};

void HttpRetriever::HttpRetrieverPrivate::start(const QUrl &url)
{
    current = url;
    body.clear();
    QNetworkRequest request(url);
    // Redirects are followed by hand: Qt's own policies cannot refuse every scheme change.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, HttpRetriever::userAgent());
    request.setRawHeader("Accept",
        "application/rss+xml, application/atom+xml, application/rdf+xml, "
        "application/xml;q=0.9, text/xml;q=0.9, text/html;q=0.8, */*;q=0.5");
    // No Accept-Encoding of our own: Qt then offers gzip and deflate and decodes the body.
    reply = manager->get(request);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, q, [this] { onMetaDataChanged(); });
    QObject::connect(reply, &QIODevice::readyRead, q, [this] { onReadyRead(); });
    QObject::connect(reply, &QNetworkReply::finished, q, [this] { onFinished(); });
}

void HttpRetriever::HttpRetrieverPrivate::onMetaDataChanged()
{
    if (!isSuccess(status()))
        return;
    // Refuse early when the server announces too much; the running total catches the rest.
    bool known = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && length > maximumSize)
        fail(SizeLimitExceeded);
}

void HttpRetriever::HttpRetrieverPrivate::onReadyRead()
{
    const QByteArray part = reply->readAll();
    if (!isSuccess(status()))
        return; // bodies of redirects and error pages are not wanted
    if (body.size() + part.size() > maximumSize) {
        fail(SizeLimitExceeded);
        return;
    }
    body += part;
}

void HttpRetriever::HttpRetrieverPrivate::onFinished()
{
    const int code = status();
    if (isRedirect(code) && reply->hasRawHeader("Location")) {
        const QUrl target = current.resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
        release();
        followRedirect(target);
        return;
    }
    if (code >= 400) {
        fail(code);
        return;
    }
    if (reply->error() != QNetworkReply::NoError || !isSuccess(code)) {
        fail(NetworkError);
        return;
    }
    onReadyRead();
    if (reply)
        finish(body, NoError);
}

void HttpRetriever::HttpRetrieverPrivate::followRedirect(const QUrl &target)
{
    if (!redirectAllowed(current, target)) {
        fail(RedirectRefused);
        return;
    }
    if (redirects == maximumRedirects) {
        fail(TooManyRedirects);
        return;
    }
    ++redirects;
    start(target);
}

void HttpRetriever::HttpRetrieverPrivate::release()
{
    if (!reply)
        return;
    QNetworkReply *r = reply;
    reply = nullptr;
    // abort() emits finished() at once: cut the connections first.
    QObject::disconnect(r, nullptr, q, nullptr);
    r->abort();
    r->deleteLater();
}

void HttpRetriever::HttpRetrieverPrivate::finish(QByteArray data, int code)
{
    timer.stop();
    release();
    body.clear();
    const quint64 expected = generation;
    QMetaObject::invokeMethod(
        q,
        [this, expected, data, code] {
            if (expected != generation)
                return;
            error = code;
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
    d->release();
    // The manager's replies must go while the record their connections use still exists.
    delete d->manager;
}

void HttpRetriever::retrieveData(const QUrl &url)
{
    // One fetch at a time: a fetch still running reports failure and gives way.
    if (d->reply)
        d->fail(NetworkError);
    d->redirects = 0;
    if (!isHttp(url)) {
        d->fail(UnsupportedScheme);
        return;
    }
    if (!d->manager)
        d->manager = new QNetworkAccessManager(this);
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
    ++d->generation;
    d->timer.stop();
    d->release();
    d->body.clear();
}

void HttpRetriever::setTimeout(int msecs)
{
    d->timeout = msecs;
}

int HttpRetriever::timeout() const
{
    return d->timeout;
}

void HttpRetriever::setMaximumSize(qint64 bytes)
{
    d->maximumSize = bytes;
}

qint64 HttpRetriever::maximumSize() const
{
    return d->maximumSize;
}

QByteArray HttpRetriever::userAgent()
{
    return QByteArrayLiteral("Orvelle/" ORVELLE_VERSION_STRING);
}

} // namespace Orvelle
