/*
 * Runs HttpRetriever, and Loader on top of it, against real sockets on the loopback interface and
 * compares what dataRetrieved or loadingComplete reports with what the server was told to send.
 * TestServer answers from a table of Response values, TlsServer sends one body over TLS, and
 * FloodServer supplies answers that do not end. initTestCase() fills the shared server's routes
 * before the other tests run, and some of those add their own. TestServer and TlsServer live in
 * the test's own thread, so a test has to spin the event loop for an answer to be written. Rows
 * with a hostManager column repeat a case through a caller's QNetworkAccessManager.
 */
#include <Orvelle/loader/loader.h>
#include <Orvelle/network/httpretriever.h>
#include "network/httpretriever_p.h"
#include <Orvelle/network/retrievererror.h>
#include "support/fixtures.h"
#include "support/floodserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

#include <zlib.h>

using namespace Qt::StringLiterals;
using TestSupport::FloodServer;
using TestSupport::readTestData;
using TestSupport::statusField;
using TestSupport::zeroBlock;
using Orvelle::HttpRetriever;

namespace {

// One canned answer, looked up by path and copied for each request, so changing a Response after
// route() has no effect on the server. The defaults give a 200 with a Content-Length, written
// without delay, after which the connection closes. TestServer::read() tests credentials first,
// then etag, then raw, and a later match overrides an earlier one.
struct Response
{
    int status = 200;
    // A list rather than a map, because a name may come twice and the order matters:
    // conditionalGet() sends two Link headers. A Content-Length given here replaces the computed
    // one.
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int delay = 0; // ms before the response is written
    // Also switched off for chunked bodies, which carry their own framing inside body.
    bool withLength = true; // else the body ends when the connection closes
    bool holdOpen = false; // write and keep the connection open
    QByteArray etag; // answer 304 to a request that sends it back
    QByteArray credentials; // "user:password" a request must send as Basic authorization
    bool trickle = false; // one byte per turn of the event loop
    // Sent by read() itself, so status, headers, delay, trickle and keepAlive have no effect on
    // it.
    QByteArray raw; // written as the whole answer, as it is, then the connection closes
};

// A minimal HTTP/1.1 server on 127.0.0.1: one request per connection, then close; with
// keepAlive, any number of requests on each connection until the client closes it.
class TestServer : public QObject
{
    Q_OBJECT
public:
    // Port 0 lets the system pick a free port, which url() reads back, so listen() has to come
    // before url(). The backlog only counts if it is set before the socket starts to listen.
    bool listen(int backlog = 50)
    {
        connect(&server, &QTcpServer::newConnection, this, &TestServer::accept);
        server.setListenBacklogSize(backlog);
        return server.listen(QHostAddress::LocalHost, 0);
    }
    QUrl url(const QString &path) const
    {
        return QUrl(u"http://127.0.0.1:%1%2"_s.arg(server.serverPort()).arg(path));
    }
    // The path must match exactly. A second route() for the same path replaces the first, so a
    // test that runs once per data row can register its route again each time.
    void route(const QByteArray &path, const Response &response) { routes.insert(path, response); }
    // The location goes out exactly as given, so it may be relative, absolute or of another
    // scheme.
    void redirect(const QByteArray &path, int status, const QByteArray &location)
    {
        Response r;
        r.status = status;
        r.headers = { { "Location", location } };
        r.body = "moved";
        routes.insert(path, r);
    }

    // Accepted sockets are children of the QTcpServer, which is how they are found here. The count
    // in open falls only when a socket reports disconnected, so a caller has to wait for it to
    // reach 0.
    void closeConnections()
    {
        for (QTcpSocket *socket : server.findChildren<QTcpSocket *>())
            socket->disconnectFromHost();
    }

    // One head per request, in order of arrival, without the blank line that ends it. A request
    // answered with 401 is recorded too, so a password exchange adds two entries. Tests clear the
    // list before they count.
    QList<QByteArray> requestHeads;
    bool keepAlive = false;
    bool dropSecond = false; // with keepAlive: close, unanswered, a connection's second request
    int connections = 0; // accepted so far
    int open = 0; // open now
    // The highest value open has had. It is never lowered, so a moment with too many connections
    // still shows after they have closed.
    int peakOpen = 0;

private:
    // One newConnection signal may stand for several waiting connections, so the loop takes them
    // until none is left.
    void accept()
    {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            ++connections;
            // Raises open before comparing: when a third connection comes while two are open, open
            // becomes 3 and so does the peak.
            peakOpen = qMax(peakOpen, ++open);
            connect(socket, &QTcpSocket::disconnected, this, [this] { --open; });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        }
    }
    // Collects bytes until a request head is complete, then picks the answer. The state of a
    // connection lives in properties of its socket: head holds the bytes so far, served tells that
    // a request was taken, and answered stops further answers when the connection is to close
    // after one. Request bodies are not parsed, so this suits GET only.
    void read(QTcpSocket *socket)
    {
        // A head may arrive in pieces. With "GET /feed" first, no blank line is found and the
        // bytes wait in the property; the next readyRead joins the rest to them.
        QByteArray head = socket->property("head").toByteArray() + socket->readAll();
        socket->setProperty("head", head);
        const qsizetype end = head.indexOf("\r\n\r\n");
        if (end < 0 || socket->property("answered").toBool())
            return;
        // Hits the second request on a connection, since served is set by the first. abort()
        // closes at once, and because it comes before the head is recorded, the dropped request
        // does not appear in requestHeads.
        if (dropSecond && socket->property("served").toBool()) {
            socket->abort();
            return;
        }
        socket->setProperty("served", true);
        // No request comes before the last is answered: what follows its head is nothing.
        socket->setProperty("answered", !keepAlive);
        // The next request on a kept connection must start from an empty buffer, or the old head
        // would be found again.
        socket->setProperty("head", QByteArray());
        head.truncate(end);
        requestHeads.append(head);
        // The second word of the request line: "GET /feed.xml HTTP/1.1" gives "/feed.xml". A line
        // with a single word gives an empty path rather than an index error.
        const QByteArray path = head.split(' ').value(1);
        Response response;
        response.status = 404;
        response.body = "not found";
        // The 404 built above is the fallback for a path without a route.
        response = routes.value(path, response);
        // Looks for the encoded form of the whole credentials string, with the header name in
        // exactly this case. The challenge in the 401 is what lets a client hold its password back
        // until a second request.
        if (!response.credentials.isEmpty()
            && !head.contains("\r\nAuthorization: Basic " + response.credentials.toBase64())) {
            response.status = 401;
            response.headers = { { "WWW-Authenticate", "Basic realm=\"feeds\"" } };
            response.body = "who are you";
        }
        // Both sides are lowered, so the spelling of the header name does not matter. The 304
        // keeps the route's headers but loses its body, and therefore announces a length of 0.
        if (!response.etag.isEmpty()
            && head.toLower().contains("\r\nif-none-match: " + response.etag.toLower())) {
            response.status = 304;
            response.body.clear();
        }
        if (!response.raw.isEmpty()) {
            socket->write(response.raw);
            socket->disconnectFromHost();
            return;
        }
        // Copied here because the static write() cannot see the member and runs later.
        const bool persistent = keepAlive;
        // The socket is the timer's context, so the write is dropped if the client leaves and the
        // socket is deleted first. Even a delay of 0 writes from the event loop, not from inside
        // read().
        QTimer::singleShot(response.delay, socket,
            [socket, response, persistent] { write(socket, response, persistent); });
    }
    // Builds the whole answer in one buffer, then either trickles it or writes it in one go.
    // disconnectFromHost() lets pending bytes go out before it closes, so the body is not cut
    // short.
    static void write(QTcpSocket *socket, const Response &r, bool persistent)
    {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + " Status\r\n";
        bool lengthGiven = false;
        for (const auto &[name, value] : r.headers) {
            out += name + ": " + value + "\r\n";
            // A length from the route suppresses the computed one. That is how /declared-huge can
            // announce 10000000 bytes while it sends five.
            lengthGiven |= name.compare("Content-Length", Qt::CaseInsensitive) == 0;
        }
        if (r.withLength && !lengthGiven)
            out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
        // HTTP/1.1 connections persist unless told otherwise, so leaving the Connection header out
        // is what offers this one for reuse.
        out += (persistent ? "\r\n" : "Connection: close\r\n\r\n") + r.body;
        if (r.trickle) {
            // Switches off the gathering of small writes in the TCP stack, which would join the
            // single bytes into larger segments.
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            trickle(socket, out);
            return;
        }
        socket->write(out);
        if (!r.holdOpen && !persistent)
            socket->disconnectFromHost();
    }
    // Sends one byte and schedules itself for the rest, so the client may see a break at any
    // point: inside a header line, a chunk size or a CRLF pair. It closes the connection at the
    // end even when keepAlive is set.
    static void trickle(QTcpSocket *socket, const QByteArray &rest)
    {
        if (rest.isEmpty()) {
            socket->disconnectFromHost();
            return;
        }
        socket->write(rest.left(1));
        socket->flush();
        // Going through the event loop gives the client, which runs in the same thread, a turn
        // between bytes. With the socket as context the chain ends when the socket is deleted.
        QTimer::singleShot(0, socket, [socket, rest] { trickle(socket, rest.mid(1)); });
    }

    QTcpServer server;
    QHash<QByteArray, Response> routes;
};

// Answers one GET per connection over TLS with a fixed body, as a certificate for 127.0.0.1.
class TlsServer : public QTcpServer
{
public:
    // Set certificate, key and body before a client connects: the first two are read when a
    // connection comes in, the body when its request is answered.
    QSslCertificate certificate;
    QSslKey key;
    QByteArray body;

protected:
    // Takes the raw descriptor itself, because the base class would make a plain QTcpSocket of it.
    // The socket is never queued as a pending connection, so nextPendingConnection() does not
    // return it and all its handling has to be set up here.
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(certificate);
        socket->setPrivateKey(key);
        // readyRead announces decrypted bytes, so this runs only after the handshake has
        // succeeded. As in TestServer, the head may come in pieces and is gathered in a property.
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            QByteArray head = socket->property("head").toByteArray() + socket->readAll();
            socket->setProperty("head", head);
            if (!head.contains("\r\n\r\n") || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\nContent-Length: "
                + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        // A client that refuses the certificate breaks off the handshake, which can show up as an
        // error. Both signals may come for one socket; asking for deleteLater() twice does no
        // harm.
        connect(socket, &QSslSocket::errorOccurred, socket, &QObject::deleteLater);
        // Comes last, since the handshake needs the certificate and the key, and its outcome needs
        // the handlers above.
        socket->startServerEncryption();
    }
};

// Starts a new peak-memory measurement; false where the kernel cannot reset it.
bool resetPeakMemory()
{
    // Writing 5 here tells Linux to set the peak resident size, VmHWM, back to the present
    // resident size.
    QFile file(u"/proc/self/clear_refs"_s);
    return file.open(QIODevice::WriteOnly) && file.write("5") == 1;
}

// Linux lists each thread of the process as a directory here, so threads not started through
// QThread are counted as well.
int threadCount()
{
    return int(QDir(u"/proc/self/task"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Packs data into one gzip member with a single deflate() call. That is enough because
// deflateBound() gives a size the output cannot exceed, so Z_FINISH never runs out of room.
QByteArray gzip(const QByteArray &data)
{
    z_stream stream {};
    // 15 is the largest window, and the 16 added to it asks zlib for a gzip wrapper in place of
    // its own.
    deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // The buffer has the worst-case size; total_out is the number of bytes actually written.
    // Without the cut, uninitialized bytes would follow the stream.
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// The ten bytes that open a gzip member.
QByteArray gzipHeader()
{
    // The length is passed because the data contains zero bytes, and a plain C string would end at
    // the first of them.
    return QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
}

} // namespace

// QtTest runs initTestCase() first and then the slots in the order declared here. A slot with a
// partner ending in _data runs once for each row that partner adds, with new local objects each
// time but the same members.
class tst_HttpRetriever : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void fetch_data();
    void fetch();
    void requestHeaders();
    void unsupportedScheme_data();
    void unsupportedScheme();
    void connectionRefused();
    void redirectPolicy_data();
    void redirectPolicy();
    void abortStopsReport();
    void deleteDuringFetch();
    void secondFetchReplacesFirst();
    void loader_data();
    void loader();
    void loaderAbort();
    void hostileAnswers_data();
    void hostileAnswers();
    void deleteDuringEndlessHeader();
    void finalAddress_data();
    void finalAddress();
    void conditionalGet_data();
    void conditionalGet();
    void blankHeaders_data();
    void blankHeaders();
    void protocolFaults_data();
    void protocolFaults();
    void connectionReuse_data();
    void connectionReuse();
    void connectionsPerThread();
    void closedIdleConnectionRetried();
    void transportCharset_data();
    void transportCharset();
    void requestConfiguration_data();
    void requestConfiguration();
    void https_data();
    void https();

private:
    // Shared by the tests and started once. Routes stay from one test to the next, so a new test
    // should take a path of its own rather than change one that others expect.
    TestServer server;
    // The fixture as it was read from disk, and the body a successful fetch has to deliver. Gzip,
    // deflate and chunked routes must all decode to exactly these bytes.
    QByteArray feed;
};

void tst_HttpRetriever::initTestCase()
{
    // Whatever the environment says, the tests talk to 127.0.0.1 directly.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    // Has to come before the routes are made: /chain/0 redirects to an absolute address, which
    // needs the port.
    QVERIFY(server.listen());
    feed = readTestData(u"feed.xml"_s);
    QVERIFY(!feed.isEmpty());

    Response ok;
    ok.headers = { { "Content-Type", "application/rss+xml" } };
    ok.body = feed;
    server.route("/feed.xml", ok);

    // This local name hides the gzip() function, hence the ::gzip call further down.
    Response gzip = ok;
    gzip.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
    gzip.body = readTestData(u"feed.xml.gz"_s);
    QVERIFY(!gzip.body.isEmpty());
    server.route("/gzip", gzip);
    Response deflate = ok;
    deflate.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("deflate")));
    deflate.body = qCompress(feed).mid(4); // a zlib stream without Qt's length prefix
    server.route("/deflate", deflate);

    Response error;
    error.status = 500;
    error.body = "broken";
    server.route("/error", error);

    Response slow = ok;
    // Chosen to lie between other times in these tests: longer than the 300 ms timeout of one
    // fetch() row, and shorter than the 1000 ms that the abort and delete tests wait, so a late
    // answer would still come within their wait.
    slow.delay = 800;
    server.route("/slow", slow);

    // Announces ten million bytes, sends five and stays open. A client that waits for the rest
    // gets neither data nor a close, so it can decide only by the header.
    Response declared;
    declared.headers = { { "Content-Length", "10000000" } };
    declared.body = "<rss>";
    declared.holdOpen = true;
    server.route("/declared-huge", declared);
    // Neither a length nor chunks: only the close ends this body. The size limit therefore has to
    // act on the bytes as they are counted, here 5000 against a limit of 1000.
    Response streamed;
    streamed.body = QByteArray(5000, 'x');
    streamed.withLength = false;
    server.route("/streamed-huge", streamed);

    // Each step leads to the one below it, and /chain/0 leads to the feed, so starting at /chain/n
    // takes n + 1 redirects: /chain/4 takes five and /chain/5 six.
    for (int i = 1; i <= 6; ++i)
        server.redirect(
            "/chain/" + QByteArray::number(i), 302, "/chain/" + QByteArray::number(i - 1));
    server.redirect("/chain/0", 301, server.url(u"/feed.xml"_s).toEncoded());
    // Resolved against /dir/relative, this location gives /feed.xml.
    server.redirect("/dir/relative", 307, "../feed.xml");
    server.redirect("/loop", 302, "/loop");
    server.redirect("/to-ftp", 301, "ftp://127.0.0.1/feed.xml");
    server.redirect("/to-file", 302, "file:///etc/passwd");

    // Announces gzip but sends the plain feed, so decoding has to fail at the first bytes.
    Response falseEncoding = ok;
    falseEncoding.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
    server.route("/false-encoding", falseEncoding);
    Response truncated = gzip;
    // The last 20 bytes include gzip's 8-byte trailer and reach into the compressed data. What is
    // left is valid as far as it goes, so the error shows only when the input ends too early.
    truncated.body.chop(20);
    server.route("/truncated-gzip", truncated);
    Response bomb = gzip;
    bomb.body = ::gzip(QByteArray(64 * 1024 * 1024, '\0')); // 64 MiB from about 64 KiB
    server.route("/gzip-bomb", bomb);
    Response noLocation;
    noLocation.status = 302;
    noLocation.body = "moved somewhere";
    server.route("/no-location", noLocation);
    // Unlike the 302 above, a 300 without a Location is expected to come back as the plain status
    // 300, not as a broken redirect.
    Response multipleChoices;
    multipleChoices.status = 300;
    server.route("/multiple-choices", multipleChoices);
    Response chunked = ok;
    chunked.withLength = false;
    chunked.headers.append(qMakePair(QByteArray("Transfer-Encoding"), QByteArray("chunked")));
    chunked.body.clear();
    // Cuts the feed into chunks of 100 bytes, each behind its size in hexadecimal: 250 bytes would
    // give sizes 64, 64 and 32. The extension after each size and the trailer after the zero chunk
    // are there for the client to skip; neither may end up in the body.
    for (qsizetype at = 0; at < feed.size(); at += 100)
        chunked.body += QByteArray::number(qMin<qsizetype>(100, feed.size() - at), 16)
            + ";ext=1\r\n" + feed.mid(at, 100) + "\r\n";
    chunked.body += "0\r\nX-Trailer: yes\r\n\r\n";
    server.route("/chunked", chunked);
    Response trickled = chunked;
    trickled.trickle = true;
    server.route("/trickled", trickled);
    Response guarded = ok;
    guarded.credentials = "reader:s3cret";
    server.route("/guarded.xml", guarded);

    // The unclosed link and br elements are fine in HTML but not in XML, so the loader's parse
    // fails and it has to fall back on the link to a feed.
    Response page;
    page.headers = { { "Content-Type", "text/html" } };
    page.body = "<html><head><title>Blog</title>\n<link rel=\"alternate\" "
                "type=\"application/rss+xml\" title=\"Posts\" href=\"/feeds/posts.rss\">\n"
                "</head><body><p>Hello<br></body></html>";
    server.route("/blog/", page);
}

// The timeout is in milliseconds. The expected code is 0 for success, the HTTP status where that
// is the reason for failure, or else one of Orvelle's own error values.
void tst_HttpRetriever::fetch_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("maximumSize");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<bool>("success");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("feedBody"); // the fixture feed, else an empty body

    const qint64 cap = 50 * 1024 * 1024;
    const int wait = 30000;
    QTest::newRow("feed-200") << u"/feed.xml"_s << cap << wait << true << 0 << true;
    QTest::newRow("not-found-404") << u"/missing"_s << cap << wait << false << 404 << false;
    QTest::newRow("server-error-500") << u"/error"_s << cap << wait << false << 500 << false;
    QTest::newRow("gzip-body") << u"/gzip"_s << cap << wait << true << 0 << true;
    QTest::newRow("deflate-body") << u"/deflate"_s << cap << wait << true << 0 << true;
    // Five redirects are the most that are followed. This row and the next stand on either side of
    // that limit.
    QTest::newRow("five-redirects") << u"/chain/4"_s << cap << wait << true << 0 << true;
    QTest::newRow("six-redirects")
        << u"/chain/5"_s << cap << wait << false << int(Orvelle::TooManyRedirects) << false;
    QTest::newRow("redirect-relative-location")
        << u"/dir/relative"_s << cap << wait << true << 0 << true;
    QTest::newRow("redirect-loop")
        << u"/loop"_s << cap << wait << false << int(Orvelle::TooManyRedirects) << false;
    QTest::newRow("redirect-to-ftp")
        << u"/to-ftp"_s << cap << wait << false << int(Orvelle::RedirectRefused) << false;
    QTest::newRow("redirect-to-file")
        << u"/to-file"_s << cap << wait << false << int(Orvelle::RedirectRefused) << false;
    QTest::newRow("slower-than-timeout")
        << u"/slow"_s << cap << 300 << false << int(Orvelle::Timeout) << false;
    // The same 800 ms answer as in the row above, which must arrive when the timeout is switched
    // off.
    QTest::newRow("zero-timeout-means-none") << u"/slow"_s << cap << 0 << true << 0 << true;
    // The limit is inclusive: a body of exactly that size passes, and in the next row a limit one
    // byte smaller refuses it.
    QTest::newRow("body-at-cap") << u"/feed.xml"_s << qint64(feed.size()) << wait << true << 0
                                 << true;
    QTest::newRow("body-over-cap") << u"/feed.xml"_s << qint64(feed.size() - 1) << wait << false
                                   << int(Orvelle::SizeLimitExceeded) << false;
    // Refused on the header alone: the server never sends the rest nor closes.
    QTest::newRow("declared-length-over-cap") << u"/declared-huge"_s << qint64(1000) << wait
                                              << false << int(Orvelle::SizeLimitExceeded) << false;
    QTest::newRow("streamed-body-over-cap") << u"/streamed-huge"_s << qint64(1000) << wait << false
                                            << int(Orvelle::SizeLimitExceeded) << false;
    // The cap applies to the decoded body, not to the compressed bytes on the wire.
    QTest::newRow("gzip-decoded-over-cap") << u"/gzip"_s << qint64(feed.size() - 1) << wait << false
                                           << int(Orvelle::SizeLimitExceeded) << false;
    // About 64 KiB on the wire unpack to 64 MiB, so the limit of 4 MiB has to stop the decoder
    // midway.
    QTest::newRow("gzip-bomb") << u"/gzip-bomb"_s << qint64(4 * 1024 * 1024) << wait << false
                               << int(Orvelle::SizeLimitExceeded) << false;
    QTest::newRow("false-content-encoding") << u"/false-encoding"_s << cap << wait << false
                                            << int(Orvelle::DecodingFailed) << false;
    QTest::newRow("truncated-gzip") << u"/truncated-gzip"_s << cap << wait << false
                                    << int(Orvelle::DecodingFailed) << false;
    QTest::newRow("redirect-without-location") << u"/no-location"_s << cap << wait << false
                                               << int(Orvelle::RedirectWithoutLocation) << false;
    QTest::newRow("status-300") << u"/multiple-choices"_s << cap << wait << false << 300 << false;
    QTest::newRow("chunked-with-trailer") << u"/chunked"_s << cap << wait << true << 0 << true;
    QTest::newRow("trickled-chunked") << u"/trickled"_s << cap << wait << true << 0 << true;
    QTest::newRow("basic-auth-needed") << u"/guarded.xml"_s << cap << wait << false << 401 << false;
    // The password goes out only once the server asks for it.
    QTest::newRow("basic-auth-given")
        << u"//reader:s3cret@/guarded.xml"_s << cap << wait << true << 0 << true;
    QTest::newRow("basic-auth-wrong")
        << u"//reader:wrong@/guarded.xml"_s << cap << wait << false << 401 << false;
}

// Fetches one address and checks the report: its success flag, the error code and the body. On
// failure the body must be empty even where the server sent one, such as the "not found" text of a
// 404.
void tst_HttpRetriever::fetch()
{
    QFETCH(QString, path);
    QFETCH(qint64, maximumSize);
    QFETCH(int, timeout);
    QFETCH(bool, success);
    QFETCH(int, code);
    QFETCH(bool, feedBody);

    HttpRetriever retriever;
    retriever.setMaximumSize(maximumSize);
    retriever.setTimeout(timeout);
    QSignalSpy spy(&retriever, &Orvelle::DataRetriever::dataRetrieved);
    QUrl url = server.url(path);
    if (path.startsWith(u"//"_s)) { // user information, then the path
        // For "//ab:cd@/x" the @ is at index 7, so five characters from index 2 give "ab:cd", and
        // what follows the @ is the path "/x". Neither part of the user information may contain an
        // @ of its own.
        const QString userInfo = path.mid(2, path.indexOf(u'@') - 2);
        url = server.url(path.mid(path.indexOf(u'@') + 1));
        url.setUserInfo(userInfo);
    }
    retriever.retrieveData(url);
    QCOMPARE(spy.size(), 0); // never from inside retrieveData()
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 10000);
    QCOMPARE(spy.at(0).at(1).toBool(), success);
    QCOMPARE(retriever.errorCode(), code);
    QCOMPARE(spy.at(0).at(0).toByteArray(), feedBody ? feed : QByteArray());
}

// Checks the headers of a request with no configuration. The head is lowered as a whole, because
// header names may be written in either case.
void tst_HttpRetriever::requestHeaders()
{
    QVERIFY(QRegularExpression(u"^Orvelle/\\d+\\.\\d+\\.\\d+$"_s)
                .match(QString::fromLatin1(HttpRetriever::userAgent()))
                .hasMatch());
    server.requestHeads.clear();
    HttpRetriever retriever;
    QSignalSpy spy(&retriever, &Orvelle::DataRetriever::dataRetrieved);
    retriever.retrieveData(server.url(u"/feed.xml"_s));
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(server.requestHeads.size(), 1);
    const QByteArray head = server.requestHeads.first().toLower();
    QVERIFY2(head.contains("\r\nuser-agent: " + HttpRetriever::userAgent().toLower() + "\r\n"),
        head.constData());
    // Excluding the carriage return keeps the match on this one header line, so gzip may stand at
    // any place in the list but not in another header.
    QVERIFY2(QRegularExpression(u"\r\naccept-encoding: [^\r]*gzip"_s)
                 .match(QString::fromLatin1(head))
                 .hasMatch(),
        head.constData());
}

void tst_HttpRetriever::unsupportedScheme_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::newRow("ftp") << QUrl(u"ftp://127.0.0.1/feed.xml"_s);
    QTest::newRow("file") << QUrl::fromLocalFile(u"/etc/hostname"_s);
    // The scheme is fine here, but QUrl reads the rest as a path and leaves the host empty. The
    // scheme alone is therefore not enough to accept an address.
    QTest::newRow("no-host") << QUrl(u"http:feed.xml"_s);
    QTest::newRow("empty") << QUrl();
}

// An address that cannot be fetched is still reported through the event loop: there is nothing
// right after the call, and one failure once the loop has turned. Callers may thus rely on the
// same order as for a real fetch.
void tst_HttpRetriever::unsupportedScheme()
{
    QFETCH(QUrl, url);
    HttpRetriever retriever;
    QSignalSpy spy(&retriever, &Orvelle::DataRetriever::dataRetrieved);
    retriever.retrieveData(url);
    QCOMPARE(spy.size(), 0);
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(1).toBool(), false);
    QCOMPARE(retriever.errorCode(), int(Orvelle::UnsupportedScheme));
}

void tst_HttpRetriever::connectionRefused()
{
    // Listens only to learn a free port, then closes it, so that the connection attempt meets a
    // port where this server no longer listens.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const QUrl url(u"http://127.0.0.1:%1/feed.xml"_s.arg(closed.serverPort()));
    closed.close();
    HttpRetriever retriever;
    QSignalSpy spy(&retriever, &Orvelle::DataRetriever::dataRetrieved);
    retriever.retrieveData(url);
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 10000);
    QCOMPARE(spy.at(0).at(1).toBool(), false);
    QCOMPARE(retriever.errorCode(), int(Orvelle::NetworkError));
}

// A change of host is allowed in these cases; the scheme decides. Going from https down to http is
// refused even on the same host.
void tst_HttpRetriever::redirectPolicy_data()
{
    QTest::addColumn<QUrl>("from");
    QTest::addColumn<QUrl>("to");
    QTest::addColumn<bool>("allowed");
    const QUrl http(u"http://example.com/a"_s);
    const QUrl https(u"https://example.com/a"_s);
    QTest::newRow("http-to-http") << http << QUrl(u"http://other.org/b"_s) << true;
    QTest::newRow("http-to-https") << http << QUrl(u"https://example.com/b"_s) << true;
    QTest::newRow("https-to-https") << https << QUrl(u"https://other.org/b"_s) << true;
    QTest::newRow("https-to-http") << https << QUrl(u"http://example.com/a"_s) << false;
    // QUrl stores the scheme in lower case, so this has to be refused just like the row above.
    QTest::newRow("upper-case-scheme") << https << QUrl(u"HTTP://example.com/a"_s) << false;
    QTest::newRow("http-to-ftp") << http << QUrl(u"ftp://example.com/a"_s) << false;
    QTest::newRow("http-to-file") << http << QUrl(u"file:///etc/passwd"_s) << false;
    QTest::newRow("https-to-data") << https << QUrl(u"data:text/plain,x"_s) << false;
}

// Calls the rule directly, without a retriever, so the example hosts are never contacted.
void tst_HttpRetriever::redirectPolicy()
{
    QFETCH(QUrl, from);
    QFETCH(QUrl, to);
    QFETCH(bool, allowed);
    QCOMPARE(Orvelle::redirectAllowed(from, to), allowed);
}

void tst_HttpRetriever::abortStopsReport()
{
    server.requestHeads.clear();
    HttpRetriever retriever;
    QSignalSpy spy(&retriever, &Orvelle::DataRetriever::dataRetrieved);
    retriever.retrieveData(server.url(u"/slow"_s));
    // Waits until the server holds the request, so that abort() meets a running fetch and not one
    // that has yet to be sent.
    QTRY_COMPARE(server.requestHeads.size(), 1);
    retriever.abort();
    QTest::qWait(1000); // past the server's delay: a late response must not be reported
    QCOMPARE(spy.size(), 0);

    // A failure already queued is dropped by abort() as well.
    retriever.retrieveData(QUrl(u"ftp://127.0.0.1/"_s));
    // The refusal of ftp is waiting in the event queue at this point; processEvents() would
    // deliver it if abort() left it there.
    retriever.abort();
    QCoreApplication::processEvents();
    QCOMPARE(spy.size(), 0);

    // The retriever stays usable.
    retriever.retrieveData(server.url(u"/feed.xml"_s));
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toByteArray(), feed);
}

// There is nothing to compare: the test passes if deleting the retriever in mid-fetch crashes
// neither at once nor during the wait, when anything still queued for it would run.
void tst_HttpRetriever::deleteDuringFetch()
{
    server.requestHeads.clear();
    auto *retriever = new HttpRetriever;
    retriever->retrieveData(server.url(u"/slow"_s));
    QTRY_COMPARE(server.requestHeads.size(), 1);
    delete retriever;
    QTest::qWait(1000); // the server answers into a closed connection
}

void tst_HttpRetriever::secondFetchReplacesFirst()
{
    // One fetch at a time, and still one report per retrieveData(), each with its own code.
    HttpRetriever retriever;
    QList<QPair<bool, int>> reports;
    connect(&retriever, &Orvelle::DataRetriever::dataRetrieved, this,
        [&](const QByteArray &, bool success) {
            // errorCode() is read inside the handler because the retriever holds one code at a
            // time. After the second report the code of the first would be gone.
            reports.append({ success, retriever.errorCode() });
        });
    retriever.retrieveData(server.url(u"/slow"_s));
    retriever.retrieveData(server.url(u"/feed.xml"_s));
    QTRY_COMPARE(reports.size(), 2);
    // The replaced fetch is reported first, as a failure with NetworkError, and only then comes
    // the result of the new one.
    QCOMPARE(reports.at(0), qMakePair(false, int(Orvelle::NetworkError)));
    QCOMPARE(reports.at(1), qMakePair(true, 0));
}

void tst_HttpRetriever::loader_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("retrieverError");
    QTest::addColumn<QString>("discovered");
    // The transfer itself succeeds, so the retriever's code is 0 while the loader reports that the
    // page is not XML. A null string in the last column means no feed address is expected.
    QTest::newRow("html-page-links-feed")
        << u"/blog/"_s << int(Orvelle::NotWellFormedXml) << 0 << u"/feeds/posts.rss"_s;
    QTest::newRow("feed") << u"/gzip"_s << int(Orvelle::Success) << 0 << QString();
    QTest::newRow("not-found") << u"/missing"_s << int(Orvelle::RetrieverFailed) << 404
                               << QString();
}

// Runs a retriever under a Loader and checks that the loader's result, the retriever's code and
// the discovered address fit together. The slot copies what it needs, since the loader is not
// touched again after loadingComplete.
void tst_HttpRetriever::loader()
{
    QFETCH(QString, path);
    QFETCH(int, error);
    QFETCH(int, retrieverError);
    QFETCH(QString, discovered);

    Orvelle::Loader *loader = Orvelle::Loader::create();
    int calls = 0;
    // The start values of reported and code appear in no row, so a slot that did not set them
    // would be noticed.
    int reported = -1;
    int code = -100;
    QUrl found;
    QString title;
    connect(loader, &Orvelle::Loader::loadingComplete, this,
        [&](Orvelle::Loader *l, const Orvelle::FeedPtr &feed, Orvelle::ErrorCode e) {
            ++calls;
            title = feed ? feed->title() : QString();
            reported = e;
            code = l->retrieverError();
            found = l->discoveredFeedURL();
        });
    loader->loadFrom(server.url(path), new HttpRetriever);
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
    QCOMPARE(reported, error);
    QCOMPARE(code, retrieverError);
    // A null string has to be handled apart: server.url() would make the server's bare address of
    // it, not an empty QUrl.
    QCOMPARE(found, discovered.isNull() ? QUrl() : server.url(discovered));
    if (error == Orvelle::Success)
        QCOMPARE(title, u"Served feed"_s);
    else
        QVERIFY(title.isNull());
}

// Unlike a retriever, which falls silent on abort(), a loader reports Aborted before the call
// returns. It then deletes itself through the event loop, and the guarded pointers show when the
// objects are gone.
void tst_HttpRetriever::loaderAbort()
{
    server.requestHeads.clear();
    QPointer<Orvelle::Loader> loader = Orvelle::Loader::create();
    QSignalSpy spy(loader.data(), &Orvelle::Loader::loadingComplete);
    QPointer<HttpRetriever> retriever = new HttpRetriever;
    loader->loadFrom(server.url(u"/slow"_s), retriever);
    QTRY_COMPARE(server.requestHeads.size(), 1);
    loader->abort();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(2).value<Orvelle::ErrorCode>(), Orvelle::Aborted);
    QTRY_VERIFY(loader.isNull()); // deleted once the event loop runs
    // loadFrom() hands the retriever over to the loader, so it must not outlive it. The test does
    // not delete it.
    QVERIFY(retriever.isNull());
    QTest::qWait(1000);
}

// The preamble opens an answer and the filler keeps it going, so waiting for the end would last
// forever. The expected code names what has to stop the retriever: the size of the head, the size
// of the body, or the status line and headers alone.
void tst_HttpRetriever::hostileAnswers_data()
{
    QTest::addColumn<QByteArray>("preamble");
    QTest::addColumn<QByteArray>("filler");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("hostManager");

    struct Case
    {
        const char *name;
        QByteArray preamble;
        QByteArray filler;
        int code;
        bool head; // the head itself is endless: only the own connection can stop it
    };
    // The chunk size 1000 is hexadecimal for the 4096 bytes that follow it, so the chunked flood
    // stays well formed and only the size limit can end it. In the 500 and redirect cases the head
    // already decides, and the body must not be waited for.
    const Case cases[] = {
        { "endless-header-line", "HTTP/1.1 200 OK\r\nX-Long: ", "a", Orvelle::HeaderTooLarge, true },
        { "endless-header-list", "HTTP/1.1 200 OK\r\n", "X-Some: thing\r\n", Orvelle::HeaderTooLarge,
            true },
        { "endless-200-body", "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n\r\n<rss>", "<x/>",
            Orvelle::SizeLimitExceeded, false },
        { "endless-chunked-body", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
            "1000\r\n" + QByteArray(4096, 'x') + "\r\n", Orvelle::SizeLimitExceeded, false },
        { "endless-500-body", "HTTP/1.1 500 Broken\r\n\r\n", "error ", 500, false },
        // Qt's own decoder would read this past the cap and stall the reply.
        { "issue-24-endless-gzip-body",
            "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + gzipHeader(), zeroBlock(),
            Orvelle::SizeLimitExceeded, false },
        { "endless-redirect-body", "HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1/\r\n\r\n",
            "moved ", Orvelle::RedirectRefused, false },
    };
    // Each case runs on the retriever's own connection; those whose head comes to an end run
    // through a host manager as well.
    for (const Case &c : cases) {
        QTest::newRow(c.name) << c.preamble << c.filler << c.code << false;
        if (!c.head)
            QTest::addRow("%s-host-manager", c.name) << c.preamble << c.filler << c.code << true;
    }
}

void tst_HttpRetriever::hostileAnswers()
{
    QFETCH(QByteArray, preamble);
    QFETCH(QByteArray, filler);
    QFETCH(int, code);
    QFETCH(bool, hostManager);

    const qint64 cap = 8 * 1024 * 1024;
    // Declared before the retriever and so destroyed after it, which keeps the manager alive for
    // as long as the retriever may use it.
    QNetworkAccessManager manager;
    const bool measured = resetPeakMemory();
    // The resident size in bytes that the peak is compared with at the end. A negative value leads
    // to the skip below.
    const qint64 before = statusField("VmRSS:");
    FloodServer flood(preamble, filler);
    HttpRetriever retriever;
    retriever.setMaximumSize(cap);
    if (hostManager)
        retriever.setNetworkAccessManager(&manager);
    QSignalSpy spy(&retriever, &Orvelle::DataRetriever::dataRetrieved);
    retriever.retrieveData(flood.url());
    // A guard against a retriever that waits for the end, not a measure: decided in at most
    // about a second here (bench/network_bench has the figures), so 15 s is a hang.
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 15000);
    QCOMPARE(spy.at(0).at(1).toBool(), false);
    QCOMPARE(retriever.errorCode(), code);
    // The connection is closed: the server's writes fail.
    QTRY_VERIFY_WITH_TIMEOUT(flood.peerGone, 5000);

    // The memory check comes last, so the result, the code and the closed connection are still
    // tested on a machine where memory cannot be measured.
    if (qEnvironmentVariableIsSet("ORVELLE_SANITIZED"))
        QSKIP("ASan's quarantine keeps freed buffers resident: peak memory is not measured");
    if (!measured || before < 0)
        QSKIP("this kernel cannot reset the peak memory of a process");
    // A runaway guard, ten times the most measured (24 MiB through a host manager with an
    // 8 MiB cap; bench/network_bench): the flood itself is unbounded.
    const qint64 peak = statusField("VmHWM:");
    QVERIFY2(peak - before < 256 * 1024 * 1024,
        qPrintable(u"peak grew by %1 MiB while the server sent %2 MiB"_s.arg(
            (peak - before) >> 20).arg(flood.sent.load() >> 20)));
}

void tst_HttpRetriever::deleteDuringEndlessHeader()
{
    // Taken before the FloodServer exists. The count has to come back to this or less once the
    // server's thread, and any thread that read for the retriever, has ended.
    const int threads = threadCount();
    // Bytes come for as long as the client reads: a header without end.
    FloodServer flood(QByteArray("HTTP/1.1 200 OK\r\nX-Long: "), QByteArray("a"));
    auto *retriever = new HttpRetriever;
    retriever->retrieveData(flood.url());
    // Makes sure that bytes are flowing, so the delete below hits a transfer in progress.
    QTRY_VERIFY(flood.sent > 0);
    QElapsedTimer clock;
    clock.start();
    delete retriever;
    // A hang guard: deleting takes microseconds.
    QVERIFY2(clock.elapsed() < 2000, QByteArray::number(clock.elapsed()).constData());
    QTRY_VERIFY_WITH_TIMEOUT(flood.peerGone, 5000);
    // Nothing is left reading once the server's own thread has ended.
    QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= threads, 5000);
}

void tst_HttpRetriever::finalAddress_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("finalPath");
    QTest::addColumn<QString>("permanentPath"); // null: not moved for good
    QTest::addColumn<QString>("discovered");

    QTest::newRow("no-redirect") << u"/new/dir/"_s << u"/new/dir/"_s << QString()
                                 << u"/new/dir/feed.xml"_s;
    QTest::newRow("moved-permanently") << u"/old"_s << u"/new/dir/"_s << u"/new/dir/"_s
                                       << u"/new/dir/feed.xml"_s;
    QTest::newRow("permanent-run") << u"/older"_s << u"/new/dir/"_s << u"/new/dir/"_s
                                   << u"/new/dir/feed.xml"_s;
    // A temporary hop breaks the run: the first permanent target is where the feed moved.
    QTest::newRow("permanent-then-temporary") << u"/perm-then-temp"_s << u"/new/dir/"_s
                                              << u"/temp"_s << u"/new/dir/feed.xml"_s;
    // The run of permanent hops has to begin at the address asked for. Here the first hop is
    // temporary, so the permanent one behind it does not move the feed for good.
    QTest::newRow("temporary-then-permanent") << u"/temp-then-perm"_s << u"/new/dir/"_s
                                              << QString() << u"/new/dir/feed.xml"_s;
}

// Checks three addresses after redirects: where the answer came from, where the feed has moved for
// good, and the feed the page links to. Registering the routes again for each row just replaces
// them with the same ones.
void tst_HttpRetriever::finalAddress()
{
    QFETCH(QString, path);
    QFETCH(QString, finalPath);
    QFETCH(QString, permanentPath);
    QFETCH(QString, discovered);

    Response page;
    page.headers = { { "Content-Type", "text/html" } };
    // The link is relative, so it shows which address serves as the base: against the final
    // /new/dir/ it gives /new/dir/feed.xml, whereas against the requested /old it would give
    // /feed.xml.
    page.body = "<html><head><link rel=\"alternate\" type=\"application/rss+xml\" "
                "href=\"feed.xml\"></head></html>";
    server.route("/new/dir/", page);
    server.redirect("/old", 301, "/new/dir/");
    // Two permanent hops in a row, 308 and then 301, must be followed to the end: /older has moved
    // to /new/dir/, not to /old.
    server.redirect("/older", 308, "/old");
    server.redirect("/temp", 302, "/new/dir/");
    server.redirect("/perm-then-temp", 301, "/temp");
    server.redirect("/temp-then-perm", 307, "/old");

    Orvelle::Loader *loader = Orvelle::Loader::create();
    Orvelle::FetchInfo info;
    QUrl found;
    int calls = 0;
    connect(loader, &Orvelle::Loader::loadingComplete, this,
        [&](Orvelle::Loader *l, const Orvelle::FeedPtr &, Orvelle::ErrorCode) {
            ++calls;
            info = l->fetchInfo();
            found = l->discoveredFeedURL();
        });
    loader->loadFrom(server.url(path), new HttpRetriever);
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
    QCOMPARE(info.finalUrl(), server.url(finalPath));
    QCOMPARE(info.isPermanentlyMoved(), !permanentPath.isNull());
    QCOMPARE(info.permanentUrl(), permanentPath.isNull() ? QUrl() : server.url(permanentPath));
    QCOMPARE(found, server.url(discovered));
}

void tst_HttpRetriever::conditionalGet_data()
{
    QTest::addColumn<bool>("hostManager");
    QTest::newRow("own-connection") << false;
    QTest::newRow("host-manager") << true;
}

// Loads one address three times: without validators, with those of the first answer, and with an
// outdated tag. The server decides by the tag alone; the date is only checked for having been
// sent.
void tst_HttpRetriever::conditionalGet()
{
    QFETCH(bool, hostManager);
    Response cached;
    // The first Link header holds two links separated by a comma and the second holds one, so
    // three links are expected, in this order.
    cached.headers = { { "Content-Type", "application/rss+xml; charset=utf-8" },
        { "ETag", "\"v1\"" }, { "Last-Modified", "Tue, 15 Nov 1994 12:45:26 GMT" },
        { "Cache-Control", "public, max-age=600" }, { "Expires", "Thu, 01 Dec 1994 16:00:00 GMT" },
        { "Retry-After", "Fri, 31 Dec 1999 23:59:59 GMT" },
        { "Link", "<https://hub.example.com/>; rel=\"hub\", </cached.xml>; rel=self" },
        { "Link", "<https://hub2.example.com/>; rel=hub" } };
    cached.body = feed;
    // Must be the same text as the ETag header, quotes included, because the second load sends
    // back what the first one read from that header.
    cached.etag = "\"v1\"";
    server.route("/cached.xml", cached);
    QNetworkAccessManager manager;

    // A copy of what the loader knows at completion, taken in the slot so that it can be examined
    // after the loader is done. The value -100 marks a field that was never set.
    struct Outcome
    {
        int error = -100;
        bool feed = false;
        int retrieverError = -100;
        QUrl discovered;
        Orvelle::FetchInfo info;
    };
    // Makes a new retriever and a new loader for each load, because loadFrom() takes the retriever
    // over.
    const auto load = [&](const QByteArray &etag, const QByteArray &since) {
        auto *retriever = new HttpRetriever;
        if (hostManager)
            retriever->setNetworkAccessManager(&manager);
        retriever->setIfNoneMatch(etag);
        retriever->setIfModifiedSince(since);
        Outcome outcome;
        bool done = false;
        Orvelle::Loader *loader = Orvelle::Loader::create();
        connect(loader, &Orvelle::Loader::loadingComplete, this,
            [&](Orvelle::Loader *l, const Orvelle::FeedPtr &f, Orvelle::ErrorCode e) {
                outcome = { int(e), !f.isNull(), l->retrieverError(), l->discoveredFeedURL(),
                    l->fetchInfo() };
                done = true;
            });
        loader->loadFrom(server.url(u"/cached.xml"_s), retriever);
        // The QTRY macros leave the function with a plain return, which a lambda that returns a
        // value cannot do. A timeout is therefore passed on as -200, which fails the caller's
        // comparison of the error.
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            outcome.error = -200;
        return outcome;
    };

    server.requestHeads.clear();
    const Outcome first = load(QByteArray(), QByteArray());
    QCOMPARE(first.error, int(Orvelle::Success));
    QVERIFY(first.feed);
    QVERIFY(!first.info.isNotModified());
    QCOMPARE(first.info.statusCode(), 200);
    QCOMPARE(first.info.finalUrl(), server.url(u"/cached.xml"_s));
    QCOMPARE(first.info.etag(), QByteArray("\"v1\""));
    QCOMPARE(first.info.lastModified(), QByteArray("Tue, 15 Nov 1994 12:45:26 GMT"));
    QCOMPARE(first.info.maxAge(), qint64(600));
    QCOMPARE(first.info.expires(), QDateTime(QDate(1994, 12, 1), QTime(16, 0), Qt::UTC));
    QCOMPARE(first.info.retryAfter(), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59), Qt::UTC));
    QCOMPARE(first.info.contentType(), QByteArray("application/rss+xml; charset=utf-8"));
    QCOMPARE(first.info.charset(), QByteArray("utf-8"));
    const QList<Orvelle::Links::Link> links = first.info.links();
    QCOMPARE(links.size(), 3);
    QCOMPARE(links.at(0).href(), u"https://hub.example.com/"_s);
    QCOMPARE(links.at(0).rel(), u"hub"_s);
    QCOMPARE(links.at(1).href(), u"/cached.xml"_s);
    QCOMPARE(links.at(1).rel(), u"self"_s);
    QCOMPARE(links.at(2).href(), u"https://hub2.example.com/"_s);
    // The last recorded head belongs to the load just made. An empty tag must leave the header out
    // rather than send it with no value.
    QVERIFY(!server.requestHeads.constLast().toLower().contains("if-none-match"));

    const Outcome second = load(first.info.etag(), first.info.lastModified());
    // NotModified is the loader's result; to the retriever a 304 that was asked for is a success
    // with code 0. protocolFaults() covers the 304 that nobody asked for.
    QCOMPARE(second.error, int(Orvelle::NotModified));
    QVERIFY(!second.feed);
    QCOMPARE(second.retrieverError, 0);
    QVERIFY(second.discovered.isEmpty());
    QVERIFY(second.info.isNotModified());
    QCOMPARE(second.info.statusCode(), 304);
    const QByteArray head = server.requestHeads.constLast().toLower();
    QVERIFY2(head.contains("\r\nif-none-match: \"v1\""), head.constData());
    QVERIFY2(head.contains("\r\nif-modified-since: tue, 15 nov 1994 12:45:26 gmt"), head.constData());

    // A stale validator gets the whole feed again.
    const Outcome stale = load("\"v0\"", QByteArray());
    QCOMPARE(stale.error, int(Orvelle::Success));
    QVERIFY(stale.feed);
}

void tst_HttpRetriever::blankHeaders_data()
{
    QTest::addColumn<bool>("hostManager");
    QTest::newRow("issue-25-own-connection") << false;
    QTest::newRow("issue-25-host-manager") << true;
}

// A header with an empty or blank value must count as absent. The checks use isNull() because an
// empty but non-null value would still tell a caller that the header was there.
void tst_HttpRetriever::blankHeaders()
{
    QFETCH(bool, hostManager);
    Response blank;
    blank.headers = { { "ETag", "" }, { "Last-Modified", " " }, { "Content-Type", "" },
        { "Expires", "" } };
    blank.body = feed;
    server.route("/blank-headers.xml", blank);
    QNetworkAccessManager manager;
    HttpRetriever retriever;
    if (hostManager)
        retriever.setNetworkAccessManager(&manager);
    QSignalSpy spy(&retriever, &Orvelle::DataRetriever::dataRetrieved);
    retriever.retrieveData(server.url(u"/blank-headers.xml"_s));
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 10000);
    QCOMPARE(spy.at(0).at(1).toBool(), true);
    const Orvelle::FetchInfo info = retriever.fetchInfo();
    QVERIFY(info.etag().isNull());
    QVERIFY(info.lastModified().isNull());
    QVERIFY(info.contentType().isNull());
    QVERIFY(!info.expires().isValid());
}

void tst_HttpRetriever::protocolFaults_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("hostManager");

    const QByteArray ok = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n";
    struct Case
    {
        const char *name;
        QByteArray answer;
        int code;
    };
    // The body <rss/> has six bytes. In the two conflicting cases the first length therefore fits,
    // and only the disagreement with the 5 is wrong; the same length given twice is accepted. In
    // the cases cut short, five bytes arrive of 1000, and five of a chunk of 100, which is
    // hexadecimal for 256.
    const Case cases[] = {
        { "issue-24-closed-mid-body", ok + "Content-Length: 1000\r\n\r\n<rss>",
            Orvelle::ConnectionClosed },
        { "issue-24-closed-mid-chunk", ok + "Transfer-Encoding: chunked\r\n\r\n100\r\n<rss>",
            Orvelle::ConnectionClosed },
        { "issue-24-two-lengths", ok + "Content-Length: 6\r\nContent-Length: 5\r\n\r\n<rss/>",
            Orvelle::ConflictingContentLength },
        { "issue-24-length-list", ok + "Content-Length: 6, 5\r\n\r\n<rss/>",
            Orvelle::ConflictingContentLength },
        { "same-length-twice", ok + "Content-Length: 6\r\nContent-Length: 6\r\n\r\n<rss/>", 0 },
        { "issue-24-unrequested-304", "HTTP/1.1 304 Not Modified\r\n\r\n",
            Orvelle::UnexpectedNotModified },
    };
    for (const Case &c : cases) {
        QTest::newRow(c.name) << c.answer << c.code << false;
        QTest::addRow("%s-host-manager", c.name) << c.answer << c.code << true;
    }
}

// Sends the answer byte for byte through raw, so that write() adds no headers of its own. What had
// arrived before the fault must not be handed out: a failure comes with an empty body.
void tst_HttpRetriever::protocolFaults()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, code);
    QFETCH(bool, hostManager);
    Response raw;
    raw.raw = answer;
    server.route("/raw", raw);
    QNetworkAccessManager manager;
    HttpRetriever retriever;
    if (hostManager)
        retriever.setNetworkAccessManager(&manager);
    QSignalSpy spy(&retriever, &Orvelle::DataRetriever::dataRetrieved);
    retriever.retrieveData(server.url(u"/raw"_s));
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 10000);
    QCOMPARE(retriever.errorCode(), code);
    QCOMPARE(spy.at(0).at(1).toBool(), code == 0);
    QCOMPARE(spy.at(0).at(0).toByteArray(), code == 0 ? QByteArray("<rss/>") : QByteArray());
}

void tst_HttpRetriever::connectionReuse_data()
{
    QTest::addColumn<int>("limit"); // 0: the default
    QTest::addColumn<int>("expected");
    QTest::newRow("issue-24-default-six") << 0 << 6;
    QTest::newRow("issue-24-configured-two") << 2 << 2;
}

void tst_HttpRetriever::connectionReuse()
{
    QFETCH(int, limit);
    QFETCH(int, expected);
    // A backlog this small drops most of 200 connections attempted at once.
    TestServer keeping;
    keeping.keepAlive = true;
    QVERIFY(keeping.listen(8));
    // Each route marks the end of its body by a length or by chunks. A body that ended with the
    // close could not leave its connection open for another request.
    Response ok;
    ok.body = feed;
    keeping.route("/feed.xml", ok);
    Response gzipped = ok;
    gzipped.headers = { { "Content-Encoding", "gzip" } };
    gzipped.body = readTestData(u"feed.xml.gz"_s);
    keeping.route("/gzip", gzipped);
    Response chunked;
    chunked.withLength = false;
    chunked.headers = { { "Transfer-Encoding", "chunked" } };
    chunked.body = QByteArray::number(feed.size(), 16) + "\r\n" + feed + "\r\n0\r\n\r\n";
    keeping.route("/chunked", chunked);

    // The limit is static and thus shared by all retrievers. The guard on the next line puts the
    // default back even when a failed check leaves the test early.
    HttpRetriever::setMaximumConnectionsPerHost(limit);
    const auto restore = qScopeGuard([] { HttpRetriever::setMaximumConnectionsPerHost(0); });
    QCOMPARE(HttpRetriever::maximumConnectionsPerHost(), expected);

    constexpr int count = 200;
    // Taken in turn, the 200 requests split into 67, 67 and 66. A connection may thus serve plain,
    // gzip and chunked bodies one after another, and bytes left over from one would spoil the
    // next.
    const QString paths[] = { u"/feed.xml"_s, u"/gzip"_s, u"/chunked"_s };
    std::vector<std::unique_ptr<HttpRetriever>> retrievers;
    int succeeded = 0;
    int reported = 0;
    for (int i = 0; i < count; ++i) {
        retrievers.push_back(std::make_unique<HttpRetriever>());
        HttpRetriever *retriever = retrievers.back().get();
        connect(retriever, &Orvelle::DataRetriever::dataRetrieved, this,
            [&](const QByteArray &data, bool success) {
                ++reported;
                succeeded += success && data == feed;
            });
        // Nothing is sent from inside this call's loop, so all 200 fetches are under way before
        // the event loop turns and must share the few connections allowed.
        retriever->retrieveData(keeping.url(paths[i % 3]));
    }
    QTRY_COMPARE_WITH_TIMEOUT(reported, count, 30000);
    QCOMPARE(succeeded, count);
    // Exactly as many requests as fetches: none was lost and none was sent twice.
    QCOMPARE(keeping.requestHeads.size(), count);
    QVERIFY2(keeping.peakOpen <= expected, QByteArray::number(keeping.peakOpen).constData());
    // Says more than the peak does: the total over all 200 requests stays within the limit, so
    // connections were really reused and not closed and opened again.
    QVERIFY2(keeping.connections <= expected, QByteArray::number(keeping.connections).constData());

    // An idle connection the server closes is not used again; the next request opens one.
    const int before = keeping.connections;
    keeping.closeConnections();
    QTRY_COMPARE(keeping.open, 0);
    QSignalSpy spy(retrievers.front().get(), &Orvelle::DataRetriever::dataRetrieved);
    retrievers.front()->retrieveData(keeping.url(u"/feed.xml"_s));
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 10000);
    QCOMPARE(spy.at(0).at(1).toBool(), true);
    QCOMPARE(keeping.connections, before + 1);
}

// Starts 20 fetches in each of two threads and counts connections at the server, which stays in
// the test's thread.
void tst_HttpRetriever::connectionsPerThread()
{
    // Each thread has its own connections; they go when the thread ends.
    TestServer keeping;
    keeping.keepAlive = true;
    QVERIFY(keeping.listen());
    Response ok;
    ok.body = feed;
    keeping.route("/feed.xml", ok);
    const QUrl url = keeping.url(u"/feed.xml"_s);

    // Both threads add to this, so it has to be atomic. The reported counter inside each thread is
    // touched by that thread alone.
    std::atomic<int> succeeded { 0 };
    QList<QThread *> threads;
    for (int t = 0; t < 2; ++t) {
        // The address is copied into the thread, while succeeded is shared by reference and must
        // outlive both threads.
        QThread *thread = QThread::create([url, &succeeded] {
            QEventLoop loop;
            int reported = 0;
            std::vector<std::unique_ptr<HttpRetriever>> retrievers;
            for (int i = 0; i < 20; ++i) {
                retrievers.push_back(std::make_unique<HttpRetriever>());
                // The loop object was made in this thread, so using it as context makes the
                // handler run here. The twentieth report, successful or not, ends the loop.
                QObject::connect(retrievers.back().get(), &Orvelle::DataRetriever::dataRetrieved,
                    &loop, [&](const QByteArray &, bool success) {
                        succeeded += success;
                        if (++reported == 20)
                            loop.quit();
                    });
                retrievers.back()->retrieveData(url);
            }
            loop.exec();
        });
        threads.append(thread);
        thread->start();
    }
    // The server lives in this thread: its loop must turn while the others fetch.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(threads.cbegin(), threads.cend(),
                                 [](QThread *t) { return t->isFinished(); }),
        30000);
    qDeleteAll(threads);
    QCOMPARE(succeeded.load(), 40);
    // The limit holds for each thread separately: with the default of 6, two threads may open up
    // to 12 connections.
    QVERIFY2(keeping.connections <= 2 * HttpRetriever::maximumConnectionsPerHost(),
        QByteArray::number(keeping.connections).constData());
    // The threads have ended, and their connections with them. The server learns of this only
    // through its event loop, hence the retrying check.
    QTRY_COMPARE(keeping.open, 0);
}

void tst_HttpRetriever::closedIdleConnectionRetried()
{
    // The server drops an idle connection just as the next request goes out on it: that
    // request goes again, once, on a new connection.
    TestServer keeping;
    keeping.keepAlive = true;
    keeping.dropSecond = true;
    QVERIFY(keeping.listen());
    Response ok;
    ok.body = feed;
    keeping.route("/feed.xml", ok);
    HttpRetriever retriever;
    QSignalSpy spy(&retriever, &Orvelle::DataRetriever::dataRetrieved);
    // The first fetch opens connection 1. The second goes out on it, is dropped, and is sent again
    // as the first request on connection 2. The third meets the same on connection 2 and ends on
    // connection 3, so after fetch i there have been i connections, and each fetch still delivers
    // the feed.
    for (int i = 1; i <= 3; ++i) {
        retriever.retrieveData(keeping.url(u"/feed.xml"_s));
        QTRY_COMPARE_WITH_TIMEOUT(spy.size(), i, 10000);
        QCOMPARE(spy.at(i - 1).at(1).toBool(), true);
        QCOMPARE(spy.at(i - 1).at(0).toByteArray(), feed);
        QCOMPARE(keeping.connections, i);
    }
}

void tst_HttpRetriever::transportCharset_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("title");

    // The accented letters are single bytes that are not valid UTF-8, and the document names no
    // encoding. The title can only be read correctly if the charset of the Content-Type reaches
    // the parser.
    const QByteArray latin1 = "<rss version=\"2.0\"><channel><title>Caf\xe9 cr\xe8me</title>"
                              "<link>http://example.org/</link><description>d</description>"
                              "</channel></rss>";
    QTest::newRow("latin1-by-charset")
        << QByteArray("application/rss+xml; charset=ISO-8859-1") << latin1 << u"Café crème"_s;
    QTest::newRow("latin1-quoted-charset")
        << QByteArray("text/xml;charset=\"iso-8859-1\"") << "<?xml version=\"1.0\"?>" + latin1
        << u"Café crème"_s;
    // The document's own declaration wins over the transport.
    const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                            "<rss version=\"2.0\"><channel><title>Caf\xc3\xa9</title>"
                            "<link>http://example.org/</link><description>d</description>"
                            "</channel></rss>";
    QTest::newRow("declaration-wins")
        << QByteArray("application/xml; charset=iso-8859-1") << utf8 << u"Café"_s;
    // A charset that nobody knows must not make the load fail: the document's own declaration
    // still settles the encoding.
    QTest::newRow("unknown-charset")
        << QByteArray("application/xml; charset=x-no-such") << utf8 << u"Café"_s;
}

void tst_HttpRetriever::transportCharset()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, document);
    QFETCH(QString, title);
    Response response;
    response.headers = { { "Content-Type", contentType } };
    response.body = document;
    server.route("/charset.xml", response);

    Orvelle::Loader *loader = Orvelle::Loader::create();
    int calls = 0;
    int error = -1;
    QString read;
    connect(loader, &Orvelle::Loader::loadingComplete, this,
        [&](Orvelle::Loader *, const Orvelle::FeedPtr &f, Orvelle::ErrorCode e) {
            ++calls;
            error = e;
            read = f ? f->title() : QString();
        });
    loader->loadFrom(server.url(u"/charset.xml"_s), new HttpRetriever);
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
    QCOMPARE(error, int(Orvelle::Success));
    QCOMPARE(read, title);
}

void tst_HttpRetriever::requestConfiguration_data()
{
    QTest::addColumn<bool>("hostManager");
    QTest::newRow("own-connection") << false;
    QTest::newRow("host-manager") << true;
}

// Sets a user agent and extra headers, then follows a redirect from one server to another to see
// which of them travel along. The heads the two servers recorded are the evidence.
void tst_HttpRetriever::requestConfiguration()
{
    QFETCH(bool, hostManager);
    QNetworkAccessManager manager;
    // The host is the same and only the port differs, which is enough to make it another origin.
    TestServer other; // another origin
    QVERIFY(other.listen());
    Response ok;
    ok.body = feed;
    other.route("/elsewhere.xml", ok);
    server.redirect("/to-other", 302, other.url(u"/elsewhere.xml"_s).toEncoded());

    server.requestHeads.clear();
    HttpRetriever retriever;
    if (hostManager)
        retriever.setNetworkAccessManager(&manager);
    QCOMPARE(retriever.networkAccessManager(), hostManager ? &manager : nullptr);
    retriever.setUserAgent("FeedReader/2.0 (+http://example.org/bot)");
    QCOMPARE(retriever.effectiveUserAgent(), QByteArray("FeedReader/2.0 (+http://example.org/bot)"));
    retriever.setRawHeader("X-Reader", "one");
    retriever.setRawHeader("X-Reader", "two"); // replaces
    retriever.setRawHeader("Authorization", "Bearer secret-token");
    retriever.setRawHeader("Cookie", "session=cookie-secret");
    retriever.setRawHeader("Proxy-Authorization", "Basic cHWpzNugv8AfixO1");
    retriever.setRawHeader("X-Injected", "a\r\nX-Evil: b"); // refused: it would end the line
    QSignalSpy spy(&retriever, &Orvelle::DataRetriever::dataRetrieved);
    retriever.retrieveData(server.url(u"/to-other"_s));
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 10000);
    QCOMPARE(spy.at(0).at(1).toBool(), true);
    QCOMPARE(retriever.fetchInfo().finalUrl(), other.url(u"/elsewhere.xml"_s));

    QCOMPARE(server.requestHeads.size(), 1);
    // The head is lowered before the comparison, so the expected values are written in lower case
    // here although they were set with capitals.
    const QByteArray first = server.requestHeads.first().toLower();
    QVERIFY2(first.contains("\r\nuser-agent: feedreader/2.0 (+http://example.org/bot)"), first.constData());
    QVERIFY2(first.contains("\r\nx-reader: two"), first.constData());
    QVERIFY2(!first.contains("x-reader: one"), first.constData());
    QVERIFY2(first.contains("\r\nauthorization: bearer secret-token"), first.constData());
    QVERIFY2(first.contains("\r\ncookie: session=cookie-secret"), first.constData());
    QVERIFY2(first.contains("\r\nproxy-authorization: basic chjvehktc2vjcmv0"), first.constData());
    QVERIFY2(!first.contains("x-evil"), first.constData());
    // After a redirect to another origin the credentials stay behind; the rest goes on.
    QCOMPARE(other.requestHeads.size(), 1);
    const QByteArray second = other.requestHeads.first().toLower();
    QVERIFY2(second.contains("\r\nx-reader: two"), second.constData());
    // This also covers Proxy-Authorization, whose name contains the same word.
    QVERIFY2(!second.contains("authorization"), second.constData());
    QVERIFY2(!second.contains("secret-token"), second.constData());
    QVERIFY2(!second.contains("cookie"), second.constData());
    QVERIFY2(!second.contains("proxy-authorization"), second.constData());
    QVERIFY2(!second.contains("cookie-secret") && !second.contains("cHWpzNugv8AfixO1"),
        second.constData());
}

// The expired certificate and the one for another host are both added to the trusted authorities,
// so that a single thing is wrong with each and the code reported has to name exactly that.
void tst_HttpRetriever::https_data()
{
    QTest::addColumn<QString>("certificate"); // data/<name>.crt and .key, made for 127.0.0.1
    QTest::addColumn<bool>("trusted"); // the certificate is added to the trusted authorities
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("hostManager");

    struct Case
    {
        const char *name;
        const char *certificate;
        bool trusted;
        int code;
    };
    const Case cases[] = {
        { "trusted", "localhost", true, 0 },
        // The peer is verified, and a refusal says why.
        { "issue-24-untrusted", "localhost", false, Orvelle::CertificateUntrusted },
        { "issue-24-expired", "expired", true, Orvelle::CertificateExpired },
        { "issue-24-other-host", "otherhost", true, Orvelle::CertificateHostMismatch },
    };
    for (const Case &c : cases) {
        QTest::newRow(c.name) << QString::fromLatin1(c.certificate) << c.trusted << c.code
                              << false;
        QTest::addRow("%s-host-manager", c.name)
            << QString::fromLatin1(c.certificate) << c.trusted << c.code << true;
    }
}

void tst_HttpRetriever::https()
{
    QFETCH(QString, certificate);
    QFETCH(bool, trusted);
    QFETCH(int, code);
    QFETCH(bool, hostManager);
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend on this machine");
    TlsServer tls;
    tls.certificate = QSslCertificate(readTestData(certificate + u".crt"_s));
    tls.key = QSslKey(readTestData(certificate + u".key"_s), QSsl::Rsa);
    tls.body = feed;
    // A missing or unreadable fixture would give a null certificate or key. Stopping here keeps
    // that from looking like a failed handshake.
    QVERIFY(!tls.certificate.isNull() && !tls.key.isNull());
    QVERIFY(tls.listen(QHostAddress::LocalHost, 0));

    // The default configuration is shared by the whole process, so it is kept here and put back
    // before the results are checked.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    if (trusted) {
        QSslConfiguration configuration = saved;
        // Must be in place before the retriever starts, so that the connection it makes finds the
        // certificate among the trusted authorities.
        configuration.addCaCertificate(tls.certificate);
        QSslConfiguration::setDefaultConfiguration(configuration);
    }
    QNetworkAccessManager manager;
    HttpRetriever retriever;
    if (hostManager)
        retriever.setNetworkAccessManager(&manager);
    QSignalSpy spy(&retriever, &Orvelle::DataRetriever::dataRetrieved);
    const QUrl url(u"https://127.0.0.1:%1/feed.xml"_s.arg(tls.serverPort()));
    retriever.retrieveData(url);
    // Waits without a QTRY macro, because that would leave the function on a timeout and skip the
    // next line; the changed configuration would then stay in force for later rows.
    const bool reported = QTest::qWaitFor([&] { return spy.size() == 1; }, 10000);
    QSslConfiguration::setDefaultConfiguration(saved);
    QVERIFY(reported);
    // A code of 0 goes with success, the full feed and the unchanged address. Any other code must
    // come with an empty body, since the certificate is judged before data is accepted.
    QCOMPARE(retriever.errorCode(), code);
    QCOMPARE(spy.at(0).at(1).toBool(), code == 0);
    QCOMPARE(spy.at(0).at(0).toByteArray(), code == 0 ? feed : QByteArray());
    if (code == 0)
        QCOMPARE(retriever.fetchInfo().finalUrl(), url);
}

// Runs on QCoreApplication, so no display is needed. The moc output is included below because the
// classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_HttpRetriever)
#include "tst_httpretriever.moc"
