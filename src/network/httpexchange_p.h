#ifndef ORVELLE_NETWORK_HTTPEXCHANGE_P_H
#define ORVELLE_NETWORK_HTTPEXCHANGE_P_H
//
//  W A R N I N G: not API. Internal to the OrvelleNetwork library.
//
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

class QAbstractSocket;
class QNetworkAccessManager;
class QNetworkReply;
class QSslError;

namespace Orvelle {

class HttpConnectionPool;

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

/// The status line and headers of one answer.
struct HttpHead
{
    int status = 0;
    HeaderList headers;
    /// The first value of the header \a name (case-insensitive); null when absent.
    QByteArray value(const QByteArray &name) const;
    enum { InvalidLength = -2, ConflictingLengths = -3 };
    /// The body length the head declares: -1 when it declares none, InvalidLength when it is
    /// not a number, ConflictingLengths when several Content-Length values differ.
    qint64 contentLength() const;
};

/// A gzip or deflate body decoded as it arrives, in bounded parts.
class BodyDecoder
{
public:
    /// Null for identity (or no encoding); \a ok false for an encoding we did not ask for.
    static std::unique_ptr<BodyDecoder> forEncoding(const QByteArray &contentEncoding, bool *ok);
    ~BodyDecoder();

    /// Hands the decoded bytes to \a out in parts, until \a out returns false; false when the
    /// input does not decode.
    bool feed(QByteArray input, const std::function<bool(const QByteArray &)> &out);
    /// The compressed stream has ended.
    bool complete() const;

private:
    explicit BodyDecoder(bool gzip);
    class Private;
    std::unique_ptr<Private> d;
};

/// The RetrieverError for a refused TLS certificate: what a reader most needs to know first,
/// an expired certificate, then one for another host, then one nobody vouches for.
int tlsErrorCode(const QList<QSslError> &errors);

/// One request and its answer. The callbacks run from the event loop; after stop(), or after
/// onEnd or onError, none runs any more. A callback may call stop().
class HttpExchange : public QObject
{
    Q_OBJECT
public:
    /// Status line and headers together may not pass this.
    static constexpr qsizetype maximumHeadSize = 64 * 1024;
    /// What Qt may buffer for us at a time: memory stays near the size cap, not the link speed.
    static constexpr qint64 readBufferSize = 64 * 1024;

    ~HttpExchange() override;

    /// Ends the exchange at once: the connection is closed, no callback runs any more.
    virtual void stop() = 0;

    std::function<void(const HttpHead &)> onHead; ///< once, before any data
    std::function<void(const QByteArray &)> onData; ///< the decoded body, in parts
    std::function<void()> onEnd;
    std::function<void(int)> onError; ///< a RetrieverError

protected:
    explicit HttpExchange(QObject *parent);
    bool stopped = false;
};

/// Reads one HTTP/1.1 answer from the bytes handed to it: the head, bounded by
/// HttpExchange::maximumHeadSize, then a body with a length, in chunks or up to the close,
/// decoded from gzip or deflate. The callbacks are those of HttpExchange; after onEnd, onError
/// or stop() none runs any more.
class HttpResponseParser
{
public:
    HttpResponseParser();
    ~HttpResponseParser();

    void feed(const QByteArray &bytes);
    /// The peer closed the connection: the end of a body read up to the close, else an error.
    void close();
    void stop() { stopped = true; }
    bool isStopped() const { return stopped; }
    /// Some bytes of an answer came.
    bool hasStarted() const { return started; }
    /// The answer ended where its framing says, and its connection may carry the next one.
    bool isReusable() const { return reusable; }

    std::function<void(const HttpHead &)> onHead;
    std::function<void(const QByteArray &)> onData;
    std::function<void()> onEnd;
    std::function<void(int)> onError;

private:
    enum State { Head, Body, ChunkSize, Chunk, ChunkEnd, Trailer, Done };

    void process();
    bool readHead();
    void deliver(const QByteArray &part);
    void end();
    void fail(int code);

    QByteArray buffer; // received, not yet parsed
    State state = Head;
    qint64 remaining = -1; // of a body with a length, or of a chunk
    bool untilClose = false;
    bool stopped = false;
    qsizetype trailerSize = 0;
    qsizetype headScanned = 0; // bytes of the buffer already searched for the end of the head
    bool started = false;
    bool keepAlive = false; // the head lets the connection stay open
    bool reusable = false;
    std::unique_ptr<BodyDecoder> inflater;
};

/// HTTP/1.1 on a connection of the thread's HttpConnectionPool, read in this thread: the
/// head is bounded and read without waiting for the whole of it, and stop() closes the
/// connection at once. A connection that carried the answer to its end goes back to the pool.
class SocketExchange : public HttpExchange
{
    Q_OBJECT
public:
    /// \a credentials: send the user information of \a url as Basic authorization.
    SocketExchange(const QUrl &url, const HeaderList &headers, bool credentials, QObject *parent);
    ~SocketExchange() override;
    void stop() override;

private:
    void attach(QAbstractSocket *socket, bool reused);
    void detach(bool keep);
    void readAvailable();
    void closed();
    void socketError(int error);
    void retry();
    void fail(int code);

    QUrl url;
    QPointer<HttpConnectionPool> pool;
    quint64 ticket = 0; // of a request the pool has not answered yet
    QAbstractSocket *socket = nullptr;
    bool reused = false; // the connection carried an earlier exchange
    bool retried = false;
    int tlsError = 0; // a RetrieverError from the certificate check
    QByteArray request;
    HttpResponseParser parser;
};

/// A request through a QNetworkAccessManager that the host supplies.
class ReplyExchange : public HttpExchange
{
    Q_OBJECT
public:
    ReplyExchange(QNetworkAccessManager *manager, const QUrl &url, const HeaderList &headers,
        QObject *parent);
    ~ReplyExchange() override;
    void stop() override;

private:
    bool deliverHead();
    void deliverData(const QByteArray &bytes);
    void finished();

    QPointer<QNetworkReply> reply;
    bool headDone = false;
    int tlsError = 0; // a RetrieverError from the certificate check
    std::unique_ptr<BodyDecoder> decoder;
};

} // namespace Orvelle
#endif
