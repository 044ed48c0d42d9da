#include "network/httpexchange_p.h"

#include "network/httpconnectionpool_p.h"
#include <Orvelle/network/retrievererror.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#if QT_CONFIG(ssl)
#include <QSslError>
#include <QSslSocket>
#endif

#include <zlib.h>

using namespace Qt::StringLiterals;

namespace Orvelle {

namespace {

// A chunk-size line is a hexadecimal number and perhaps extensions: far less than this.
constexpr qsizetype maximumChunkLine = 4096;

// The end of the head: the first empty line, after CRLF or a bare LF. -1 when not yet seen.
// The search starts a few bytes before \a from, where the previous one ended.
qsizetype headEnd(const QByteArray &buffer, qsizetype from)
{
    // The four-byte terminator may be split between two reads: when "\r\n\r" has been searched
    // already, the "\n" that follows completes a match only if the search starts three bytes back.
    from = qMax<qsizetype>(0, from - 3);
    const qsizetype crlf = buffer.indexOf("\r\n\r\n", from);
    const qsizetype lf = buffer.indexOf("\n\n", from);
    // Whichever terminator comes first wins, so a blank line further on in the body is not taken
    // for the end of the head.
    if (crlf >= 0 && (lf < 0 || crlf + 1 < lf))
        return crlf + 4;
    return lf >= 0 ? lf + 2 : -1;
}

// Returns the line at *pos without its line ending and moves *pos to the start of the next one:
// "a\r\nb" read from 0 gives "a" and leaves *pos at 3. Without a newline, the rest of the buffer
// is the line.
QByteArray lineAt(const QByteArray &buffer, qsizetype *pos)
{
    const qsizetype end = buffer.indexOf('\n', *pos);
    QByteArray line = buffer.mid(*pos, (end < 0 ? buffer.size() : end) - *pos);
    *pos = end < 0 ? buffer.size() : end + 1;
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

QByteArray HttpHead::value(const QByteArray &name) const
{
    // The first header of that name wins; later ones with the same name are not looked at.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

qint64 HttpHead::contentLength() const
{
    qint64 length = -1;
    for (const auto &[key, value] : headers) {
        if (key.compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        // Repeated headers, or one with a list: the same number each time (RFC 9112 6.3).
        for (const QByteArray &item : value.split(',')) {
            bool ok = false;
            const qint64 n = item.trimmed().toLongLong(&ok);
            if (!ok || n < 0)
                return InvalidLength;
            if (length >= 0 && n != length)
                return ConflictingLengths;
            length = n;
        }
    }
    return length;
}

int tlsErrorCode(const QList<QSslError> &errors)
{
#if QT_CONFIG(ssl)
    const auto has = [&errors](std::initializer_list<QSslError::SslError> kinds) {
        for (const QSslError &e : errors) {
            if (std::find(kinds.begin(), kinds.end(), e.error()) != kinds.end())
                return true;
        }
        return false;
    };
    if (has({ QSslError::CertificateExpired, QSslError::CertificateNotYetValid }))
        return CertificateExpired;
    if (has({ QSslError::HostNameMismatch }))
        return CertificateHostMismatch;
    if (has({ QSslError::SelfSignedCertificate, QSslError::SelfSignedCertificateInChain,
            QSslError::UnableToGetLocalIssuerCertificate, QSslError::UnableToGetIssuerCertificate,
            QSslError::UnableToVerifyFirstCertificate, QSslError::CertificateUntrusted,
            QSslError::CertificateRejected, QSslError::InvalidCaCertificate }))
        return CertificateUntrusted;
#else
    Q_UNUSED(errors);
#endif
    return TlsFailed;
}

// The RetrieverError for a reply that failed without an HTTP answer to report.
static int replyErrorCode(QNetworkReply::NetworkError error, int tlsError)
{
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
        return tlsError ? tlsError : int(TlsFailed);
    case QNetworkReply::RemoteHostClosedError:
        return ConnectionClosed;
    case QNetworkReply::OperationCanceledError:
        // Cancelled after a refused certificate: that is the reason to give.
        return tlsError ? tlsError : int(NetworkError);
    case QNetworkReply::UnknownContentError:
        return DecodingFailed; // a body Qt could not read as it said
    default:
        return NetworkError;
    }
}

HttpExchange::HttpExchange(QObject *parent)
    : QObject(parent)
{
}

HttpExchange::~HttpExchange() = default;

// Content-Encoding gzip or deflate, decoded as it arrives.
class BodyDecoder::Private
{
public:
    ~Private()
    {
        if (started)
            inflateEnd(&stream);
    }

    z_stream stream {};
    QByteArray pending;
    bool gzip = true;
    bool started = false;
    bool finished = false;
    bool producedFull = false;
};

BodyDecoder::BodyDecoder(bool gzip)
    : d(new Private)
{
    d->gzip = gzip;
}

BodyDecoder::~BodyDecoder() = default;

std::unique_ptr<BodyDecoder> BodyDecoder::forEncoding(const QByteArray &contentEncoding, bool *ok)
{
    const QByteArray encoding = contentEncoding.trimmed().toLower();
    *ok = true;
    if (encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate")
        return std::unique_ptr<BodyDecoder>(new BodyDecoder(encoding != "deflate"));
    // We ask for gzip and deflate only.
    *ok = encoding.isEmpty() || encoding == "identity";
    return nullptr;
}

bool BodyDecoder::complete() const
{
    return d->finished;
}

bool BodyDecoder::feed(QByteArray input, const std::function<bool(const QByteArray &)> &out)
{
    if (!d->started) {
        d->pending += input;
        // "deflate" should be a zlib stream; some servers send it raw. Tell them apart by
        // the zlib header, which needs two bytes.
        if (!d->gzip && d->pending.size() < 2)
            return true;
        int windowBits = 15 + 16;
        if (!d->gzip) {
            const uchar b0 = uchar(d->pending.at(0));
            const uchar b1 = uchar(d->pending.at(1));
            windowBits = ((b0 & 0x0F) == 8 && ((b0 << 8) | b1) % 31 == 0) ? 15 : -15;
        }
        if (inflateInit2(&d->stream, windowBits) != Z_OK)
            return false;
        d->started = true;
        input = d->pending;
        d->pending.clear();
    }
    if (d->finished)
        return true; // bytes after the end of the stream are ignored
    d->stream.next_in = reinterpret_cast<Bytef *>(input.data());
    d->stream.avail_in = uInt(input.size());
    QByteArray output(64 * 1024, Qt::Uninitialized);
    while (d->stream.avail_in > 0 || d->producedFull) {
        d->stream.next_out = reinterpret_cast<Bytef *>(output.data());
        d->stream.avail_out = uInt(output.size());
        const int result = inflate(&d->stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            return false;
        const qsizetype produced = output.size() - qsizetype(d->stream.avail_out);
        d->producedFull = d->stream.avail_out == 0;
        if (produced > 0 && !out(output.left(produced)))
            return true;
        if (result == Z_STREAM_END) {
            // A gzip body may hold several members one after another.
            if (d->gzip && d->stream.avail_in > 0) {
                inflateReset(&d->stream);
                continue;
            }
            d->finished = true;
            return true;
        }
        if (result == Z_BUF_ERROR && !d->producedFull)
            return true; // needs more input
    }
    return true;
}

SocketExchange::SocketExchange(
    const QUrl &url, const HeaderList &headers, bool credentials, QObject *parent)
    : HttpExchange(parent)
    , url(url)
{
    const bool tls = url.scheme() == "https"_L1;
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    const int port = url.port(tls ? 443 : 80);
    if (port != (tls ? 443 : 80))
        host += ':' + QByteArray::number(port);
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();

    // HTTP/1.1 keeps the connection open unless one side says otherwise.
    request = "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto &[name, value] : headers)
        request += name + ": " + value + "\r\n";
    if (credentials && !url.userName().isEmpty()) {
        const QByteArray credentials = url.userName(QUrl::FullyDecoded).toUtf8() + ':'
            + url.password(QUrl::FullyDecoded).toUtf8();
        request += "Authorization: Basic " + credentials.toBase64() + "\r\n";
    }
    request += "Accept-Encoding: gzip, deflate\r\n\r\n";

    parser.onHead = [this](const HttpHead &head) {
        if (onHead)
            onHead(head);
    };
    parser.onData = [this](const QByteArray &part) { onData(part); };
    parser.onEnd = [this] {
        stopped = true;
        detach(parser.isReusable());
        if (onEnd)
            onEnd();
    };
    parser.onError = [this](int code) {
        stop();
        if (onError)
            onError(code);
    };

#if !QT_CONFIG(ssl)
    if (tls) {
        // Reported from the event loop, as every other outcome.
        QMetaObject::invokeMethod(this, [this] { fail(TlsFailed); }, Qt::QueuedConnection);
        return;
    }
#endif
    pool = HttpConnectionPool::current();
    ticket = pool->request(url, false, [this](QAbstractSocket *s, bool r) { attach(s, r); });
}

SocketExchange::~SocketExchange()
{
    stop();
}

void SocketExchange::attach(QAbstractSocket *s, bool wasUsed)
{
    ticket = 0;
    socket = s;
    reused = wasUsed;
    tlsError = 0;
    socket->setReadBufferSize(readBufferSize);
    connect(socket, &QIODevice::readyRead, this, &SocketExchange::readAvailable);
    connect(socket, &QAbstractSocket::disconnected, this, &SocketExchange::closed);
    connect(socket, &QAbstractSocket::errorOccurred, this,
        [this](QAbstractSocket::SocketError e) { socketError(e); });
    // The pool goes when its thread ends, and its connections with it.
    connect(socket, &QObject::destroyed, this, [this] {
        socket = nullptr;
        fail(NetworkError);
    });
    if (reused) {
        socket->write(request);
        return;
    }
    const bool tls = url.scheme() == "https"_L1;
    const quint16 port = quint16(url.port(tls ? 443 : 80));
#if QT_CONFIG(ssl)
    if (tls) {
        auto *ssl = static_cast<QSslSocket *>(socket);
        connect(ssl, &QSslSocket::encrypted, this, [this] { socket->write(request); });
        connect(ssl, &QSslSocket::sslErrors, this,
            [this](const QList<QSslError> &errors) { tlsError = tlsErrorCode(errors); });
        ssl->connectToHostEncrypted(url.host(), port);
        return;
    }
#endif
    connect(socket, &QAbstractSocket::connected, this, [this] { socket->write(request); });
    socket->connectToHost(url.host(), port);
}

// Hands the connection back to the pool, to carry the next exchange or to be closed.
void SocketExchange::detach(bool keep)
{
    if (ticket && pool)
        pool->cancel(ticket);
    ticket = 0;
    QAbstractSocket *s = socket;
    socket = nullptr;
    if (!s)
        return;
    disconnect(s, nullptr, this, nullptr);
    if (!pool)
        return;
    if (keep)
        pool->giveBack(s);
    else
        pool->discard(s);
}

void SocketExchange::stop()
{
    if (stopped && !socket && !ticket)
        return;
    stopped = true;
    parser.stop();
    detach(false);
}

void SocketExchange::readAvailable()
{
    while (!stopped && socket && socket->bytesAvailable() > 0)
        parser.feed(socket->read(readBufferSize));
}

void SocketExchange::closed()
{
    if (stopped || !socket)
        return;
    // Whatever is still buffered comes first.
    parser.feed(socket->readAll());
    if (stopped)
        return;
    if (tlsError) {
        fail(tlsError);
    } else if (reused && !parser.hasStarted()) {
        // The server closed an idle connection as we sent on it: a GET may go again.
        retry();
    } else {
        parser.close();
    }
}

void SocketExchange::socketError(int error)
{
    if (stopped)
        return;
    if (error == QAbstractSocket::RemoteHostClosedError) {
        closed();
    } else if (tlsError || error == QAbstractSocket::SslHandshakeFailedError) {
        fail(tlsError ? tlsError : int(TlsFailed));
    } else if (reused && !parser.hasStarted()) {
        retry();
    } else {
        fail(NetworkError);
    }
}

void SocketExchange::retry()
{
    detach(false);
    if (retried || !pool) {
        fail(ConnectionClosed);
        return;
    }
    retried = true;
    reused = false;
    ticket = pool->request(url, true, [this](QAbstractSocket *s, bool r) { attach(s, r); });
}

void SocketExchange::fail(int code)
{
    if (stopped)
        return;
    stop();
    if (onError)
        onError(code);
}

HttpResponseParser::HttpResponseParser() = default;

HttpResponseParser::~HttpResponseParser() = default;

void HttpResponseParser::feed(const QByteArray &bytes)
{
    if (stopped || bytes.isEmpty())
        return;
    started = true;
    buffer += bytes;
    process();
}

void HttpResponseParser::close()
{
    if (stopped)
        return;
    if (state == Body && untilClose)
        end();
    else
        fail(ConnectionClosed); // cut off before the answer was complete
}

void HttpResponseParser::process()
{
    // Each turn consumes what the current state can use and moves on; a return leaves the unused
    // bytes in the buffer for the next feed(). One call can thus pass through the head and several
    // chunks.
    while (!stopped) {
        switch (state) {
        case Head:
            if (!readHead())
                return;
            break;
        case Body:
        case Chunk: {
            if (buffer.isEmpty())
                return;
            if (untilClose) {
                deliver(buffer);
                buffer.clear();
                return;
            }
            // Takes no more than the body or chunk still owes: with 10 bytes remaining and 12
            // buffered, 10 are delivered and 2 stay for the next state.
            const qsizetype take = qsizetype(qMin(remaining, qint64(buffer.size())));
            const QByteArray part = buffer.left(take);
            buffer.remove(0, take);
            remaining -= take;
            if (remaining == 0)
                state = state == Body ? Done : ChunkEnd;
            deliver(part);
            // deliver() may have stopped the parser, through the receiver or a decoding failure,
            // and then no end may be reported.
            if (state == Done && !stopped)
                end();
            break;
        }
        case ChunkSize: {
            const qsizetype newline = buffer.indexOf('\n');
            if (newline < 0) {
                if (buffer.size() > maximumChunkLine)
                    fail(NetworkError);
                return;
            }
            qsizetype pos = 0;
            QByteArray line = lineAt(buffer, &pos);
            buffer.remove(0, pos);
            // Extensions after a semicolon are ignored and the number is hexadecimal: "1A;name=x"
            // announces 26 bytes.
            const qsizetype semicolon = line.indexOf(';');
            if (semicolon >= 0)
                line.truncate(semicolon);
            bool ok = false;
            const qint64 size = line.trimmed().toLongLong(&ok, 16);
            if (!ok || size < 0) {
                fail(NetworkError);
                return;
            }
            remaining = size;
            // A chunk of size 0 is the last one; only trailer lines and an empty line follow it.
            state = size == 0 ? Trailer : Chunk;
            break;
        }
        case ChunkEnd: {
            const qsizetype newline = buffer.indexOf('\n');
            if (newline < 0) {
                if (buffer.size() > 1)
                    fail(NetworkError);
                return;
            }
            // Only a line ending may follow the chunk's data: the newline is at index 0 for a bare
            // LF or at 1 after a CR. Anything else means the announced size did not match the
            // data.
            if (newline > 1 || (newline == 1 && buffer.at(0) != '\r')) {
                fail(NetworkError);
                return;
            }
            buffer.remove(0, newline + 1);
            state = ChunkSize;
            break;
        }
        case Trailer: {
            const qsizetype newline = buffer.indexOf('\n');
            if (newline < 0) {
                // Counts the trailer lines already consumed together with the unfinished one, so
                // neither many short lines nor one endless line gets past the limit.
                if (trailerSize + buffer.size() > HttpExchange::maximumHeadSize)
                    fail(HeaderTooLarge);
                return;
            }
            qsizetype pos = 0;
            const QByteArray line = lineAt(buffer, &pos);
            buffer.remove(0, pos);
            trailerSize += pos;
            if (line.isEmpty()) {
                state = Done;
                end();
            } else if (trailerSize > HttpExchange::maximumHeadSize) {
                fail(HeaderTooLarge);
            }
            break;
        }
        case Done:
            return;
        }
    }
}

// False when more bytes are needed or the exchange ended.
bool HttpResponseParser::readHead()
{
    // A head that trickles in byte by byte is searched once, not once per byte.
    const qsizetype headSize = headEnd(buffer, headScanned);
    headScanned = buffer.size();
    if (headSize < 0 || headSize > HttpExchange::maximumHeadSize) {
        // Refused as soon as the bound is passed, however slowly or fast the rest comes.
        if (headSize > HttpExchange::maximumHeadSize || buffer.size() > HttpExchange::maximumHeadSize)
            fail(HeaderTooLarge);
        return false;
    }
    const QByteArray headBytes = buffer.left(headSize);
    buffer.remove(0, headSize);
    headScanned = 0;

    qsizetype pos = 0;
    const QList<QByteArray> statusLine = lineAt(headBytes, &pos).split(' ');
    bool ok = false;
    HttpHead head;
    head.status = statusLine.value(1).toInt(&ok);
    if (!statusLine.value(0).startsWith("HTTP/1.") || !ok || head.status < 100
        || head.status > 999) {
        fail(NetworkError);
        return false;
    }
    while (pos < headBytes.size()) {
        const QByteArray line = lineAt(headBytes, &pos);
        if (line.isEmpty())
            break;
        if ((line.startsWith(' ') || line.startsWith('\t')) && !head.headers.isEmpty()) {
            head.headers.last().second += ' ' + line.trimmed(); // an obsolete folded line
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        head.headers.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
    }
    // Interim answers (100 Continue, 103 Early Hints) precede the real one.
    if (head.status < 200 && head.status != 101)
        return true;

    const QByteArray transfer = head.value("Transfer-Encoding").toLower();
    const bool chunked = transfer.contains("chunked");
    // With chunks the length says nothing (RFC 9112 6.3); without, it must be one number.
    const qint64 length = chunked ? -1 : head.contentLength();
    if (length == HttpHead::InvalidLength || length == HttpHead::ConflictingLengths) {
        // Two lengths that differ: whichever we chose, the next answer could be smuggled in.
        fail(length == HttpHead::ConflictingLengths ? ConflictingContentLength : NetworkError);
        return false;
    }
    if (head.status == 204 || head.status == 304 || head.status == 101) {
        remaining = 0;
    } else if (chunked) {
        remaining = -1;
    } else if (length >= 0) {
        remaining = length;
    } else {
        untilClose = true;
    }
    // A persistent connection: HTTP/1.1 unless it says close, framed by its length or by
    // chunks (with both the length is suspect), and never a protocol switch.
    const QByteArray connection = head.value("Connection").toLower();
    keepAlive = statusLine.value(0) == "HTTP/1.1" && !untilClose && head.status != 101
        && !connection.contains("close") && !(chunked && !head.value("Content-Length").isNull());

    bool known = false;
    inflater = BodyDecoder::forEncoding(head.value("Content-Encoding"), &known);
    if (!known) {
        fail(DecodingFailed);
        return false;
    }

    state = chunked ? ChunkSize : Body;
    if (onHead)
        onHead(head);
    if (stopped)
        return false;
    if (state == Body && remaining == 0 && !untilClose) {
        state = Done;
        end();
        return false;
    }
    return true;
}

void HttpResponseParser::deliver(const QByteArray &part)
{
    if (part.isEmpty() || stopped)
        return;
    if (!inflater) {
        onData(part);
        return;
    }
    // The lambda's result tells the inflater whether to go on, so a receiver that stops midway
    // also ends the decoding of the current part.
    const bool decoded = inflater->feed(part, [this](const QByteArray &out) {
        onData(out);
        return !stopped;
    });
    if (!decoded && !stopped)
        fail(DecodingFailed);
}

void HttpResponseParser::end()
{
    if (stopped)
        return;
    if (inflater && !inflater->complete()) {
        fail(DecodingFailed); // the compressed stream stops short
        return;
    }
    stopped = true;
    // Bytes after the answer were never asked for: the connection is out of step.
    reusable = keepAlive && buffer.isEmpty();
    if (onEnd)
        onEnd();
}

void HttpResponseParser::fail(int code)
{
    if (stopped)
        return;
    stopped = true;
    if (onError)
        onError(code);
}

ReplyExchange::ReplyExchange(QNetworkAccessManager *manager, const QUrl &url,
    const HeaderList &headers, QObject *parent)
    : HttpExchange(parent)
{
    QNetworkRequest request(url);
    // Redirects are followed by hand: Qt's own policies cannot refuse every scheme change.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // Asked for by us, the encoding is decoded by us too, in bounded parts: Qt's own decoder
    // reads a gzip bomb past any size cap and then stalls the reply.
    request.setRawHeader("Accept-Encoding", "gzip, deflate");
    reply = manager->get(request);
    reply->setReadBufferSize(readBufferSize);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { deliverHead(); });
    connect(reply, &QIODevice::readyRead, this, [this] {
        if (!deliverHead())
            return;
        while (!stopped && reply && reply->bytesAvailable() > 0)
            deliverData(reply->read(readBufferSize));
    });
#if QT_CONFIG(ssl)
    connect(reply, &QNetworkReply::sslErrors, this,
        [this](const QList<QSslError> &errors) { tlsError = tlsErrorCode(errors); });
#endif
    connect(reply, &QNetworkReply::finished, this, &ReplyExchange::finished);
    // The host may delete its manager, and with it the reply, at any time.
    connect(reply, &QObject::destroyed, this, [this] {
        if (!stopped) {
            stopped = true;
            if (onError)
                onError(NetworkError);
        }
    });
}

ReplyExchange::~ReplyExchange()
{
    stop();
}

void ReplyExchange::stop()
{
    stopped = true;
    if (QNetworkReply *r = reply) {
        reply = nullptr;
        // abort() emits finished() at once: cut the connections first.
        disconnect(r, nullptr, this, nullptr);
        r->abort();
        r->deleteLater();
    }
}

// The head goes out as soon as the status is known; false when the exchange ended.
bool ReplyExchange::deliverHead()
{
    if (stopped || !reply)
        return false;
    if (headDone)
        return true;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return false;
    headDone = true;
    HttpHead head;
    head.status = status.toInt();
    head.headers = reply->rawHeaderPairs();
    // Qt has read the whole head by now; refusing it still spares the body.
    qsizetype size = 0;
    for (const auto &[name, value] : std::as_const(head.headers))
        size += name.size() + value.size() + 4;
    int refused = size > HttpExchange::maximumHeadSize ? int(HeaderTooLarge) : 0;
    if (!refused && head.contentLength() == HttpHead::ConflictingLengths
        && head.value("Transfer-Encoding").isNull())
        refused = ConflictingContentLength;
    bool known = false;
    decoder = BodyDecoder::forEncoding(head.value("Content-Encoding"), &known);
    // Only the body of a success is read: an error page in an odd encoding is still an error.
    if (!refused && !known && head.status >= 200 && head.status < 300)
        refused = DecodingFailed;
    if (refused) {
        stop();
        if (onError)
            onError(refused);
        return false;
    }
    if (onHead)
        onHead(head);
    return !stopped;
}

void ReplyExchange::deliverData(const QByteArray &bytes)
{
    if (stopped || bytes.isEmpty())
        return;
    if (!decoder) {
        onData(bytes);
        return;
    }
    const bool decoded = decoder->feed(bytes, [this](const QByteArray &out) {
        onData(out);
        return !stopped;
    });
    if (!decoded && !stopped) {
        stop();
        if (onError)
            onError(DecodingFailed);
    }
}

void ReplyExchange::finished()
{
    if (stopped || !reply)
        return;
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::NoError || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        if (!deliverHead())
            return;
        while (!stopped && reply && reply->bytesAvailable() > 0)
            deliverData(reply->read(readBufferSize));
        if (stopped)
            return;
        if (error == QNetworkReply::NoError && decoder && !decoder->complete()) {
            stop();
            if (onError)
                onError(DecodingFailed); // the compressed stream stops short
            return;
        }
    }
    stopped = true;
    QNetworkReply *r = reply;
    reply = nullptr;
    disconnect(r, nullptr, this, nullptr);
    r->deleteLater();
    if (error == QNetworkReply::NoError) {
        if (onEnd)
            onEnd();
    } else if (onError) {
        onError(replyErrorCode(error, tlsError));
    }
}

} // namespace Orvelle
