#include <Orvelle/loader/loader.h>
#include <Orvelle/network/httpretriever.h>
#include "network/httpretriever_p.h"
#include <Orvelle/network/retrievererror.h>
#include "support/fixtures.h"

#include <QHash>
#include <QNetworkProxy>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;
using TestSupport::readTestData;
using Orvelle::HttpRetriever;

namespace {

struct Response
{
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int delay = 0; // ms before the response is written
    bool withLength = true; // else the body ends when the connection closes
    bool holdOpen = false; // write and keep the connection open
};

// A minimal HTTP/1.1 server on 127.0.0.1: one request per connection, then close.
class TestServer : public QObject
{
    Q_OBJECT
public:
    bool listen()
    {
        connect(&server, &QTcpServer::newConnection, this, &TestServer::accept);
        return server.listen(QHostAddress::LocalHost, 0);
    }
    QUrl url(const QString &path) const
    {
        return QUrl(u"http://127.0.0.1:%1%2"_s.arg(server.serverPort()).arg(path));
    }
    void route(const QByteArray &path, const Response &response) { routes.insert(path, response); }
    void redirect(const QByteArray &path, int status, const QByteArray &location)
    {
        Response r;
        r.status = status;
        r.headers = { { "Location", location } };
        r.body = "moved";
        routes.insert(path, r);
    }

    QList<QByteArray> requestHeads;

private:
    void accept()
    {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        }
    }
    void read(QTcpSocket *socket)
    {
        QByteArray head = socket->property("head").toByteArray() + socket->readAll();
        socket->setProperty("head", head);
        const qsizetype end = head.indexOf("\r\n\r\n");
        if (end < 0 || socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        head.truncate(end);
        requestHeads.append(head);
        const QByteArray path = head.split(' ').value(1);
        Response response;
        response.status = 404;
        response.body = "not found";
        response = routes.value(path, response);
        QTimer::singleShot(response.delay, socket, [socket, response] { write(socket, response); });
    }
    static void write(QTcpSocket *socket, const Response &r)
    {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + " Status\r\n";
        bool lengthGiven = false;
        for (const auto &[name, value] : r.headers) {
            out += name + ": " + value + "\r\n";
            lengthGiven |= name.compare("Content-Length", Qt::CaseInsensitive) == 0;
        }
        if (r.withLength && !lengthGiven)
            out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n" + r.body;
        socket->write(out);
        if (!r.holdOpen)
            socket->disconnectFromHost();
    }

    QTcpServer server;
    QHash<QByteArray, Response> routes;
};

} // namespace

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

private:
    TestServer server;
    QByteArray feed;
};

void tst_HttpRetriever::initTestCase()
{
    // Whatever the environment says, the tests talk to 127.0.0.1 directly.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY(server.listen());
    feed = readTestData(u"feed.xml"_s);
    QVERIFY(!feed.isEmpty());

    Response ok;
    ok.headers = { { "Content-Type", "application/rss+xml" } };
    ok.body = feed;
    server.route("/feed.xml", ok);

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
    slow.delay = 800;
    server.route("/slow", slow);

    Response declared;
    declared.headers = { { "Content-Length", "10000000" } };
    declared.body = "<rss>";
    declared.holdOpen = true;
    server.route("/declared-huge", declared);
    Response streamed;
    streamed.body = QByteArray(5000, 'x');
    streamed.withLength = false;
    server.route("/streamed-huge", streamed);

    for (int i = 1; i <= 6; ++i)
        server.redirect(
            "/chain/" + QByteArray::number(i), 302, "/chain/" + QByteArray::number(i - 1));
    server.redirect("/chain/0", 301, server.url(u"/feed.xml"_s).toEncoded());
    server.redirect("/dir/relative", 307, "../feed.xml");
    server.redirect("/loop", 302, "/loop");
    server.redirect("/to-ftp", 301, "ftp://127.0.0.1/feed.xml");
    server.redirect("/to-file", 302, "file:///etc/passwd");

    Response page;
    page.headers = { { "Content-Type", "text/html" } };
    page.body = "<html><head><title>Blog</title>\n<link rel=\"alternate\" "
                "type=\"application/rss+xml\" title=\"Posts\" href=\"/feeds/posts.rss\">\n"
                "</head><body><p>Hello<br></body></html>";
    server.route("/blog/", page);
}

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
    QTest::newRow("zero-timeout-means-none") << u"/slow"_s << cap << 0 << true << 0 << true;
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
}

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
    retriever.retrieveData(server.url(path));
    QCOMPARE(spy.size(), 0); // never from inside retrieveData()
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 1, 10000);
    QCOMPARE(spy.at(0).at(1).toBool(), success);
    QCOMPARE(retriever.errorCode(), code);
    QCOMPARE(spy.at(0).at(0).toByteArray(), feedBody ? feed : QByteArray());
}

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
    QTest::newRow("no-host") << QUrl(u"http:feed.xml"_s);
    QTest::newRow("empty") << QUrl();
}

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
    QTest::newRow("upper-case-scheme") << https << QUrl(u"HTTP://example.com/a"_s) << false;
    QTest::newRow("http-to-ftp") << http << QUrl(u"ftp://example.com/a"_s) << false;
    QTest::newRow("http-to-file") << http << QUrl(u"file:///etc/passwd"_s) << false;
    QTest::newRow("https-to-data") << https << QUrl(u"data:text/plain,x"_s) << false;
}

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
    QTRY_COMPARE(server.requestHeads.size(), 1);
    retriever.abort();
    QTest::qWait(1000); // past the server's delay: a late response must not be reported
    QCOMPARE(spy.size(), 0);

    // A failure already queued is dropped by abort() as well.
    retriever.retrieveData(QUrl(u"ftp://127.0.0.1/"_s));
    retriever.abort();
    QCoreApplication::processEvents();
    QCOMPARE(spy.size(), 0);

    // The retriever stays usable.
    retriever.retrieveData(server.url(u"/feed.xml"_s));
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toByteArray(), feed);
}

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
            reports.append({ success, retriever.errorCode() });
        });
    retriever.retrieveData(server.url(u"/slow"_s));
    retriever.retrieveData(server.url(u"/feed.xml"_s));
    QTRY_COMPARE(reports.size(), 2);
    QCOMPARE(reports.at(0), qMakePair(false, int(Orvelle::NetworkError)));
    QCOMPARE(reports.at(1), qMakePair(true, 0));
}

void tst_HttpRetriever::loader_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("retrieverError");
    QTest::addColumn<QString>("discovered");
    QTest::newRow("html-page-links-feed")
        << u"/blog/"_s << int(Orvelle::NotWellFormedXml) << 0 << u"/feeds/posts.rss"_s;
    QTest::newRow("feed") << u"/gzip"_s << int(Orvelle::Success) << 0 << QString();
    QTest::newRow("not-found") << u"/missing"_s << int(Orvelle::RetrieverFailed) << 404
                               << QString();
}

void tst_HttpRetriever::loader()
{
    QFETCH(QString, path);
    QFETCH(int, error);
    QFETCH(int, retrieverError);
    QFETCH(QString, discovered);

    Orvelle::Loader *loader = Orvelle::Loader::create();
    int calls = 0;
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
    QCOMPARE(found, discovered.isNull() ? QUrl() : server.url(discovered));
    if (error == Orvelle::Success)
        QCOMPARE(title, u"Served feed"_s);
    else
        QVERIFY(title.isNull());
}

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
    QVERIFY(loader.isNull());
    QVERIFY(retriever.isNull());
    QTest::qWait(1000);
}

QTEST_GUILESS_MAIN(tst_HttpRetriever)
#include "tst_httpretriever.moc"
