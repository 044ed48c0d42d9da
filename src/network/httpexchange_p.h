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

class QAbstractSocket;
class QNetworkAccessManager;
class QNetworkReply;

namespace Orvelle {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

/// The status line and headers of one answer.
struct HttpHead
{
    int status = 0;
    HeaderList headers;
    /// The first value of the header \a name (case-insensitive); null when absent.
    QByteArray value(const QByteArray &name) const;
};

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

    std::function<void(const HttpHead &)> onHead;
    std::function<void(const QByteArray &)> onData;
    std::function<void()> onEnd;
    std::function<void(int)> onError;

private:
    class Inflater;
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
    Inflater *inflater = nullptr;
};

/// HTTP/1.1 over a socket of its own, read in this thread: the head is bounded and read
/// without waiting for the whole of it, and stop() closes the connection at once.
class SocketExchange : public HttpExchange
{
    Q_OBJECT
public:
    /// \a credentials: send the user information of \a url as Basic authorization.
    SocketExchange(const QUrl &url, const HeaderList &headers, bool credentials, QObject *parent);
    ~SocketExchange() override;
    void stop() override;

private:
    void readAvailable();
    void closed();
    void fail(int code);

    QAbstractSocket *socket = nullptr;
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
    void finished();

    QPointer<QNetworkReply> reply;
    bool headDone = false;
};

} // namespace Orvelle
#endif
