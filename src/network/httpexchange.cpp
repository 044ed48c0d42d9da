/*
 * Fetches one URL over HTTP and passes the answer on through callbacks: the head, parts of the
 * body, then an end or an error. SocketExchange writes its own GET request to a TCP or TLS socket
 * and feeds what it receives to HttpResponseParser, a state machine that separates head, body and
 * chunks and sends compressed bodies through Inflater. ReplyExchange leaves parsing and decoding
 * to QNetworkReply. Each keeps a stopped flag, tested again after callbacks because these may stop
 * the exchange. onData is called without a check, so it must be set before data arrives.
 */
#include "network/httpexchange_p.h"

#include <Orvelle/network/retrievererror.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#if QT_CONFIG(ssl)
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

HttpExchange::HttpExchange(QObject *parent)
    : QObject(parent)
{
}

HttpExchange::~HttpExchange() = default;

// Content-Encoding gzip or deflate, decoded as it arrives.
class HttpResponseParser::Inflater
{
public:
    explicit Inflater(bool gzip)
        : gzip(gzip)
    {
    }
    ~Inflater()
    {
        // inflateEnd() may only be called on a stream that inflateInit2() has set up.
        if (started)
            inflateEnd(&stream);
    }

    // Hands the decoded bytes to out in parts; false when the input does not decode.
    bool feed(QByteArray input, const std::function<bool(const QByteArray &)> &out)
    {
        if (!started) {
            pending += input;
            // "deflate" should be a zlib stream; some servers send it raw. Tell them apart by
            // the zlib header, which needs two bytes.
            if (!gzip && pending.size() < 2)
                return true;
            // 15 selects zlib's largest window, 32 KiB; the added 16 makes it expect a gzip
            // wrapper.
            int windowBits = 15 + 16;
            if (!gzip) {
                const uchar b0 = uchar(pending.at(0));
                const uchar b1 = uchar(pending.at(1));
                // A zlib header has 8 in its low four bits and, read as a 16-bit number, is a
                // multiple of 31. The bytes 0x78 0x9C give 30876 = 31 * 996, so 15 is used;
                // anything else is decoded as raw deflate with -15.
                windowBits = ((b0 & 0x0F) == 8 && ((b0 << 8) | b1) % 31 == 0) ? 15 : -15;
            }
            if (inflateInit2(&stream, windowBits) != Z_OK)
                return false;
            started = true;
            // The bytes held back for the header test belong to the stream, so decoding starts
            // with them.
            input = pending;
            pending.clear();
        }
        if (finished)
            return true; // bytes after the end of the stream are ignored
        stream.next_in = reinterpret_cast<Bytef *>(input.data());
        stream.avail_in = uInt(input.size());
        QByteArray output(64 * 1024, Qt::Uninitialized);
        // A full output buffer means zlib may still hold decoded bytes although the input is used
        // up, so the loop goes on until a call leaves room in the buffer.
        while (stream.avail_in > 0 || producedFull) {
            stream.next_out = reinterpret_cast<Bytef *>(output.data());
            stream.avail_out = uInt(output.size());
            const int result = inflate(&stream, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
                return false;
            const qsizetype produced = output.size() - qsizetype(stream.avail_out);
            producedFull = stream.avail_out == 0;
            // A false from out means that the receiver has stopped, not that the data is bad, so
            // this must not be reported as a decoding failure.
            if (produced > 0 && !out(output.left(produced)))
                return true;
            if (result == Z_STREAM_END) {
                // A gzip body may hold several members one after another.
                if (gzip && stream.avail_in > 0) {
                    inflateReset(&stream);
                    continue;
                }
                finished = true;
                return true;
            }
            if (result == Z_BUF_ERROR && !producedFull)
                return true; // needs more input
        }
        return true;
    }

    bool complete() const { return finished; }

private:
    z_stream stream {};
    // Input kept until the format is known; empty once the stream is started.
    QByteArray pending;
    bool gzip;
    bool started = false;
    bool finished = false;
    bool producedFull = false;
};

SocketExchange::SocketExchange(
    const QUrl &url, const HeaderList &headers, bool credentials, QObject *parent)
    : HttpExchange(parent)
{
    const bool tls = url.scheme() == "https"_L1;
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // An IPv6 address needs brackets in the Host header, or its colons could not be told from the
    // one before the port.
    if (host.contains(':'))
        host = '[' + host + ']';
    const int port = url.port(tls ? 443 : 80);
    // The port is named only when it is not the scheme's default: 8443 with https adds ":8443",
    // 443 adds nothing.
    if (port != (tls ? 443 : 80))
        host += ':' + QByteArray::number(port);
    // The request target is the path and query, still percent-encoded. An empty path becomes "/",
    // so a URL with only the query a=1 asks for "/?a=1". The fragment is not sent.
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();

    request = "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto &[name, value] : headers)
        request += name + ": " + value + "\r\n";
    // Basic authentication encodes the real user name and password, so the percent-encoding of the
    // URL is undone before the Base64 step.
    if (credentials && !url.userName().isEmpty()) {
        const QByteArray credentials = url.userName(QUrl::FullyDecoded).toUtf8() + ':'
            + url.password(QUrl::FullyDecoded).toUtf8();
        request += "Authorization: Basic " + credentials.toBase64() + "\r\n";
    }
    // Closing the connection after the answer gives a body without a stated length its end, and
    // each exchange has a socket of its own anyway. The empty line ends the request.
    request += "Accept-Encoding: gzip, deflate\r\nConnection: close\r\n\r\n";

    parser.onHead = [this](const HttpHead &head) {
        if (onHead)
            onHead(head);
    };
    parser.onData = [this](const QByteArray &part) { onData(part); };
    // The socket is shut down before the caller is told, so no socket signal can follow the final
    // callback.
    parser.onEnd = [this] {
        stop();
        if (onEnd)
            onEnd();
    };
    parser.onError = [this](int code) {
        stop();
        if (onError)
            onError(code);
    };

#if QT_CONFIG(ssl)
    if (tls) {
        auto *ssl = new QSslSocket(this);
        socket = ssl;
        // The request waits for the end of the TLS handshake; connected() would come before
        // encryption is in place.
        connect(ssl, &QSslSocket::encrypted, this, [this] { socket->write(request); });
    }
#endif
    if (!socket) {
        socket = new QTcpSocket(this);
        connect(socket, &QAbstractSocket::connected, this, [this] { socket->write(request); });
    }
    // Limits how much Qt buffers for the socket while the data waits to be read.
    socket->setReadBufferSize(readBufferSize);
    connect(socket, &QIODevice::readyRead, this, &SocketExchange::readAvailable);
    connect(socket, &QAbstractSocket::disconnected, this, &SocketExchange::closed);
    // A server that closes the connection is reported by Qt as an error, yet it may be the regular
    // end of the body. The parser decides that in closed(); other errors fail the exchange.
    connect(socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError)
            closed();
        else
            fail(NetworkError);
    });

#if QT_CONFIG(ssl)
    if (tls) {
        static_cast<QSslSocket *>(socket)->connectToHostEncrypted(url.host(), quint16(port));
        return;
    }
#else
    if (tls) {
        // Reported from the event loop, as every other outcome.
        QMetaObject::invokeMethod(this, [this] { fail(NetworkError); }, Qt::QueuedConnection);
        return;
    }
#endif
    socket->connectToHost(url.host(), quint16(port));
}

SocketExchange::~SocketExchange()
{
    stop();
}

// Safe to call repeatedly, from callbacks and from the destructor. The connections are cut before
// abort(), whose disconnected() signal would otherwise lead back into closed().
void SocketExchange::stop()
{
    if (stopped)
        return;
    stopped = true;
    parser.stop();
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
}

void SocketExchange::readAvailable()
{
    // A callback run by feed() may stop the exchange, so the flag is tested before each read. For
    // the same reason a callback must not delete the exchange directly: this loop still uses it
    // afterwards.
    while (!stopped && socket->bytesAvailable() > 0)
        parser.feed(socket->read(readBufferSize));
}

// May be reached twice for one closed connection, through errorOccurred() and disconnected(). The
// first call ends the parser and with it the exchange, so the second returns at once.
void SocketExchange::closed()
{
    if (stopped)
        return;
    // Whatever is still buffered comes first.
    parser.feed(socket->readAll());
    if (!stopped)
        parser.close();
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

HttpResponseParser::~HttpResponseParser()
{
    // The parser owns the inflater, which readHead() creates only for a compressed body; otherwise
    // the pointer is null.
    delete inflater;
}

void HttpResponseParser::feed(const QByteArray &bytes)
{
    if (stopped || bytes.isEmpty())
        return;
    buffer += bytes;
    process();
}

void HttpResponseParser::close()
{
    if (stopped)
        return;
    // Only a body with neither a length nor chunks may end with the connection. In other states
    // the close means that something is still owed.
    if (state == Body && untilClose)
        end();
    else
        fail(NetworkError); // cut off before the answer was complete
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
    // Another head may follow an interim answer, and its search must start at the beginning of the
    // shortened buffer.
    headScanned = 0;

    qsizetype pos = 0;
    const QList<QByteArray> statusLine = lineAt(headBytes, &pos).split(' ');
    bool ok = false;
    HttpHead head;
    // value() gives an empty string for a missing part, so a status line without a code fails the
    // number check instead of reading past the list.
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
        // A line without a colon, or with nothing before it, names no header and is skipped.
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        head.headers.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
    }
    // Interim answers (100 Continue, 103 Early Hints) precede the real one.
    if (head.status < 200 && head.status != 101)
        return true;

    const QByteArray transfer = head.value("Transfer-Encoding").toLower();
    const QByteArray length = head.value("Content-Length");
    // These answers have no body, whatever length they state. Otherwise chunked encoding takes
    // precedence over Content-Length, and with neither of them the body runs until the connection
    // closes.
    if (head.status == 204 || head.status == 304 || head.status == 101) {
        remaining = 0;
    } else if (transfer.contains("chunked")) {
        remaining = -1;
    } else if (!length.isNull()) {
        remaining = length.trimmed().toLongLong(&ok);
        if (!ok || remaining < 0) {
            fail(NetworkError);
            return false;
        }
    } else {
        untilClose = true;
    }

    const QByteArray encoding = head.value("Content-Encoding").trimmed().toLower();
    if (encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate") {
        inflater = new Inflater(encoding != "deflate");
    } else if (!encoding.isEmpty() && encoding != "identity") {
        // We asked for gzip and deflate only.
        fail(DecodingFailed);
        return false;
    }

    state = transfer.contains("chunked") ? ChunkSize : Body;
    if (onHead)
        onHead(head);
    if (stopped)
        return false;
    // An empty body has to end here: the Body state waits for bytes before it does anything, and
    // none will come.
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
    // Set before the callback, so that a call back into the parser from there does nothing.
    stopped = true;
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
    // No Accept-Encoding of our own: Qt then offers gzip and deflate and decodes the body.
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    reply = manager->get(request);
    reply->setReadBufferSize(readBufferSize);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { deliverHead(); });
    // Body bytes may be signalled before the head has been passed on, so the head goes out first.
    // Its callback may stop the exchange and clear reply, hence the second test.
    connect(reply, &QIODevice::readyRead, this, [this] {
        if (deliverHead() && reply && reply->bytesAvailable() > 0)
            onData(reply->readAll());
    });
    connect(reply, &QNetworkReply::finished, this, &ReplyExchange::finished);
    // The host may delete its manager, and with it the reply, at any time.
    connect(reply, &QObject::destroyed, this, [this] {
        // stop() and finished() cut this connection before they dispose of the reply, so it fires
        // only when something else deletes the reply.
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
    // Called from several signals; the head is delivered on the first call that finds a status,
    // and later calls only report that it is done.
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
    // The 4 stands for the colon, space and line ending of each header: a 12-byte name with an
    // 8-byte value counts as 24.
    for (const auto &[name, value] : std::as_const(head.headers))
        size += name.size() + value.size() + 4;
    if (size > HttpExchange::maximumHeadSize) {
        stop();
        if (onError)
            onError(HeaderTooLarge);
        return false;
    }
    if (onHead)
        onHead(head);
    return !stopped;
}

void ReplyExchange::finished()
{
    if (stopped || !reply)
        return;
    const QNetworkReply::NetworkError error = reply->error();
    // Qt reports a status such as 404 as an error too, but a valid status shows that an answer
    // arrived, so its head and remaining body are still delivered.
    if (error == QNetworkReply::NoError || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        if (!deliverHead())
            return;
        if (reply->bytesAvailable() > 0)
            onData(reply->readAll());
        if (stopped)
            return;
    }
    // The reply is detached and scheduled for deletion before the last callback, so the caller
    // finds the exchange already finished. deleteLater() is needed because this runs inside one of
    // the reply's own signals.
    stopped = true;
    QNetworkReply *r = reply;
    reply = nullptr;
    disconnect(r, nullptr, this, nullptr);
    r->deleteLater();
    if (error == QNetworkReply::NoError) {
        if (onEnd)
            onEnd();
    } else if (onError) {
        // Qt says UnknownContentError when the body does not decode (or decodes to far more
        // than its compressed size).
        onError(error == QNetworkReply::UnknownContentError ? DecodingFailed : NetworkError);
    }
}

} // namespace Orvelle
