// End-to-end tests: run the built orvelle tool as a process and check what it prints and
// how it exits.
#include "support/fixtures.h"
#include "support/process.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using TestSupport::readTestData;

namespace {

using Run = TestSupport::ProcessRun;

// The tool's stderr: exactly one line, prefixed with the program name.
bool isOneMessage(const QByteArray &err)
{
    // The three conditions work together: the text ends in a newline and holds exactly one, so
    // that newline must be the last byte. Empty output fails on the prefix, and "orvelle: a\nb\n"
    // fails on the count of 2.
    return err.startsWith("orvelle: ") && err.endsWith('\n') && err.count('\n') == 1;
}

// A tiny HTTP/1.1 server on 127.0.0.1: answers each request from a table of paths and closes
// the connection. A route marked hang never answers.
class HttpServer
{
public:
    struct Route
    {
        // The routes below are written as brace lists, so the order of these fields is part of
        // their meaning: status, type, body, hang, declared length.
        int status = 200;
        QByteArray type = "application/xml";
        QByteArray body;
        // The request is still logged before the server goes quiet, so a test can see that it
        // arrived.
        bool hang = false;
        // Any negative value means the real body size is sent. A larger number than the body makes
        // the reply look cut off when the connection closes.
        qint64 declaredLength = -1; // Content-Length to send in place of the body's
    };
    // More header lines (each ending in CRLF) for a route, and an ETag for which a request
    // that sends it back gets a 304.
    struct Extra
    {
        // Pasted unchanged between the Content-Length and Connection lines, which is why a missing
        // CRLF at the end would glue two headers together.
        QByteArray headers;
        // Used just for the comparison with If-None-Match. It is not sent by itself, so a route
        // that should announce the tag has to repeat it in headers.
        QByteArray etag;
    };

    // Port 0 lets the system pick a free port, so parallel test runs do not collide. The number is
    // known only once listen() has succeeded, so url() must not be called before this.
    bool start()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { accept(); });
        return m_server.listen(QHostAddress::LocalHost, 0);
    }

    // The path has to bring its own leading slash. It is filled in by the second arg() call, so
    // percent signs in it are not taken for markers. With port 40123, "/feed.xml" becomes the
    // server's address followed by ":40123/feed.xml", and an empty path gives the bare origin,
    // which listFeeds() relies on.
    QString url(const QString &path) const
    {
        return u"http://127.0.0.1:%1%2"_s.arg(m_server.serverPort()).arg(path);
    }

    // A second call for the same path replaces the first answer. Tests may therefore add routes
    // while the server is already running, and such routes stay for the tests that follow.
    void route(const QByteArray &path, const Route &route) { m_routes.insert(path, route); }
    // Looked up separately from the route, so a path may have a route without extras. The extra
    // headers are added whatever the status of the reply is.
    void extra(const QByteArray &path, const Extra &extra) { m_extras.insert(path, extra); }

    // Grows across tests, with unknown and hanging paths included. A test that compares the whole
    // list has to clear it first.
    QList<QByteArray> requests; // paths in the order they were asked for
    // Lower case makes header names comparable however the client writes them, but it changes the
    // values too, so expected values must be written in lower case as well.
    QList<QByteArray> heads; // the request heads, in lower case

private:
    // One signal may stand for several waiting connections, so the loop takes them until
    // nextPendingConnection() returns null.
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(&m_server);
            // The socket is also the context object of the connection, so the lambda cannot run
            // after the socket is gone.
            QObject::connect(
                socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
            // Deletion is put off to the event loop because the signal comes from inside the
            // socket's own code.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    // May run several times for one request, since the head can arrive in pieces. Nothing is
    // answered until the blank line that ends the head is there, and a request body is not looked
    // at.
    void read(QTcpSocket *socket)
    {
        // This reference points into the hash and is valid until the entry is removed below.
        // Whatever is needed from the buffer is copied out before that.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        // For "GET /feed.xml HTTP/1.1" this gives three parts, with the path at index 1.
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        heads.append(buffer.left(buffer.indexOf("\r\n\r\n")).toLower());
        // Dropped as soon as the head is complete: the key is a pointer, and a later socket could
        // be given the same address and would then inherit old bytes.
        m_buffers.remove(socket);
        // value() yields an empty path for a malformed request line, where at() would assert. The
        // empty path then ends up as a 404 unless it has a route.
        const QByteArray path = requestLine.value(1);
        requests.append(path);
        const auto it = m_routes.constFind(path);
        // A copy on purpose: the validator checks below change the status and clear the body, and
        // the table must keep the full answer for the next request.
        Route route;
        if (it == m_routes.constEnd()) {
            route.status = 404;
            route.type = "text/plain";
            route.body = "not found";
        } else {
            route = *it;
        }
        // The connection stays open with nothing written, so the client has to give up through its
        // own timeout.
        if (route.hang)
            return;
        const Extra extra = m_extras.value(path);
        // The leading CRLF ties the match to the start of a header line. The last entry of heads
        // is the request being answered, as it was appended above in this same call.
        if (!extra.etag.isEmpty()
            && heads.constLast().contains("\r\nif-none-match: " + extra.etag.toLower())) {
            route.status = 304;
            route.body.clear();
        }
        // If-Modified-Since is compared as text with the route's own Last-Modified value, not as a
        // date. A later date would therefore still get the full answer, and a client must send
        // back exactly the same spelling, apart from upper and lower case.
        const QByteArray since = "\r\nif-modified-since: ";
        if (extra.headers.toLower().contains("last-modified: ")
            && heads.constLast().contains(since)) {
            const QByteArray headers = extra.headers.toLower();
            // 15 is the length of "last-modified: ", so at points to the first character of the
            // value, which runs up to the next CRLF.
            const qsizetype at = headers.indexOf("last-modified: ") + 15;
            const QByteArray modified = headers.mid(at, headers.indexOf("\r\n", at) - at);
            if (heads.constLast().contains(since + modified)) {
                route.status = 304;
                route.body.clear();
            }
        }
        // Every status other than 200 gets the phrase "Error", redirects and 304 included, so
        // tests must go by the number. Extra headers come after the server's own Content-Length,
        // which is how a route can send that header twice.
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(route.status)
            + (route.status == 200 ? " OK" : " Error") + "\r\nContent-Type: " + route.type
            + "\r\nContent-Length: "
            + QByteArray::number(
                route.declaredLength >= 0 ? route.declaredLength : route.body.size())
            + "\r\n"
            + extra.headers + "Connection: close\r\n\r\n" + route.body;
        socket->write(reply);
        // Qt closes the socket after the pending bytes are written, so the reply is not cut off by
        // calling this straight after write().
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, Route> m_routes;
    QHash<QByteArray, Extra> m_extras;
    // Request heads that are still incomplete, one entry per connection that has sent something.
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// Sorted so that two key lists can be compared as a whole. Such a comparison fails both for a key
// that is absent and for one too many.
QStringList keysOf(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

// Takes its argument by value so that a brace list written in the call can be sorted and returned.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, after initTestCase(). A slot
// ending in _data fills the table of rows for the test of the same name, which then runs once per
// row and reads its columns with QFETCH. The rows share one temporary directory and one server, so
// files, routes and request logs made by one test are still there for the next.
class tst_Tool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void outputs_data();
    void outputs();
    void relativeLinksAfterRedirect_data();
    void relativeLinksAfterRedirect();
    void jsonShape_data();
    void jsonShape();
    void jsonValues();
    void vocabularies_data();
    void vocabularies();
    void jsonWideValues();
    void standardInput_data();
    void standardInput();
    void preferredFormat_data();
    void preferredFormat();
    void preferJson();
    void severalSources_data();
    void severalSources();
    void helpAndVersion();
    void outputNotWritable();

    void usageErrors_data();
    void usageErrors();
    void loadErrors_data();
    void loadErrors();
    void standardInputErrors_data();
    void standardInputErrors();
    void unreadableFile();
    void fileNameNotUtf8();

    void http_data();
    void http();
    void follow_data();
    void follow();
    void followFromLocalPage();
    void advice_data();
    void advice();
    void conditional_data();
    void conditional();
    void conditionalSeveral_data();
    void conditionalSeveral();
    void httpJson();
    void userAgent();
    void passwordNeverShown_data();
    void passwordNeverShown();
    void refusedCertificate();
    void listFeeds_data();
    void listFeeds();
    void sanitizeOption();

private:
    // Runs the tool without blocking the event loop, so the test's HTTP server can answer.
    Run run(const QStringList &arguments, const QByteArray &input = QByteArray(),
        const QStringList &wrapper = QStringList());
    // Full path of a file in this test's data directory.
    QString data(const QString &name);

    // Deleted with its contents when the test object goes, so tests need not remove the files they
    // put here.
    QTemporaryDir m_temp;
    // Lives in the test's own thread, so it answers only while that thread's event loop runs.
    HttpServer m_server;
};

// Sets up what the later tests take for granted. If a check fails here, Qt Test does not run the
// test functions at all, so a tool that was not built shows up once and not as a long list of
// failures.
void tst_Tool::initTestCase()
{
    QVERIFY(QFile::exists(QStringLiteral(ORVELLE_TOOL_PATH)));
    QVERIFY(m_temp.isValid());
    QVERIFY(m_server.start());

    const QDir dir(m_temp.path());
    // Opening for writing is enough to create a file of zero bytes.
    QFile empty(dir.filePath(u"empty.xml"_s));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();

    QFile junk(dir.filePath(u"junk.bin"_s));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    // The fixed seed gives the same 4096 bytes on every run, so a failure with them can be
    // repeated.
    QRandomGenerator random(42);
    QByteArray bytes(4096, Qt::Uninitialized);
    // bounded(256) gives 0 to 255, so every byte value can occur, NUL included.
    for (char &c : bytes)
        c = char(random.bounded(256));
    junk.write(bytes);
    junk.close();

    // A directory given where a feed file is expected, for loadErrors().
    QVERIFY(dir.mkdir(u"a-directory"_s));

    QFile notAFeed(dir.filePath(u"not-a-feed.json"_s));
    QVERIFY(notAFeed.open(QIODevice::WriteOnly));
    // Valid JSON that looks somewhat like a feed. The tool must report that no parser accepted it,
    // not that the JSON is broken.
    notAFeed.write(R"({"version": "1.1", "items": []})");
    notAFeed.close();

    m_server.route("/feed.xml", { 200, "application/rss+xml", readTestData(u"rss2.xml"_s), false });
    m_server.route(
        "/page.html", { 200, "text/html", readTestData(u"page-with-feed-link.html"_s), false });
    // A page whose feed link leads to another page.
    m_server.route("/hop/page.html",
        { 200, "text/html",
            "<html><head><link rel=\"alternate\" type=\"application/"
            "rss+xml\" href=\"feed.xml\"></head></html>",
            false });
    // Named like a feed but served as HTML that links to a feed in turn. It lets follow() prove
    // that the tool stops after one step.
    m_server.route(
        "/hop/feed.xml", { 200, "text/html", readTestData(u"page-with-feed-link.html"_s), false });
    m_server.route("/slow.xml", { 200, "application/xml", QByteArray(), true });
    // The same bytes as /feed.xml under another path. It counts as too big just because the test
    // sets a limit of 200 bytes.
    m_server.route("/big.xml", { 200, "application/xml", readTestData(u"rss2.xml"_s), false });
    // A redirect status with no extra headers, so the client gets no address to go to.
    m_server.route("/no-location", { 302, "text/plain", "moved", false });
    m_server.route("/false-encoding.xml", { 200, "application/xml", readTestData(u"rss2.xml"_s), false });
    // The body is plain XML although the header says gzip, so decoding it has to fail.
    m_server.extra("/false-encoding.xml", { "Content-Encoding: gzip\r\n", QByteArray() });
    m_server.route("/cached.xml", { 200, "application/rss+xml", readTestData(u"rss2.xml"_s), false });
    // The ETag appears twice: in the header text for the client, and as the second field for the
    // server's own comparison. If one is changed without the other, the matching rows of
    // conditional() no longer get a 304.
    m_server.extra("/cached.xml",
        { "ETag: \"v7\"\r\nLast-Modified: Tue, 15 Nov 1994 12:45:26 GMT\r\n"
          "Cache-Control: max-age=300\r\nExpires: Thu, 01 Dec 1994 16:00:00 GMT\r\n",
            "\"v7\"" });
    // 100 bytes are sent and 100000 are promised, after which the connection closes.
    m_server.route("/cut-short.xml",
        { 200, "application/xml", readTestData(u"rss2.xml"_s).left(100), false, 100000 });
    m_server.route("/two-lengths.xml", { 200, "application/xml", "<rss/>", false });
    // The server's own header says 6, the size of "<rss/>", and this one adds 5. The two disagree
    // in the same answer.
    m_server.extra("/two-lengths.xml", { "Content-Length: 5\r\n", QByteArray() });
    // Answers 304 to everybody, even to a request that carries no validator.
    m_server.route("/unasked-304.xml", { 304, "application/xml", QByteArray(), false });
    m_server.route("/moved.xml", { 301, "text/plain", "moved", false });
    // Leads to the route with the caching headers, so httpJson() can check the redirect and the
    // headers in one request.
    m_server.extra("/moved.xml", { "Location: /cached.xml\r\n", QByteArray() });
    // The two addresses test two kinds of relative reference: "p/1" depends on the directory of
    // the feed, while "/m.mp3" depends on the host alone.
    m_server.route("/hop/relative.xml",
        { 200, "application/rss+xml",
          "<rss version=\"2.0\"><channel><title>R</title><item><title>I</title>"
          "<link>p/1</link><enclosure url=\"/m.mp3\"/></item></channel></rss>",
          false });
    // Lies outside /hop/ on purpose. Resolved against this address "p/1" would become /p/1, and
    // against the final one it becomes /hop/p/1, so a wrong base is visible.
    m_server.route("/moved-feed.xml", { 301, "text/plain", "moved", false });
    m_server.extra("/moved-feed.xml", { "Location: /hop/relative.xml\r\n", QByteArray() });
    // The same idea for a page: its link "feed.xml" must come out as /hop/feed.xml, not as
    // /feed.xml.
    m_server.route("/moved-page", { 301, "text/plain", "moved", false });
    m_server.extra("/moved-page", { "Location: /hop/page.html\r\n", QByteArray() });
}

// QFINDTESTDATA looks in several places, among them the source directory, so the test does not
// depend on where it is started. It gives an empty string when the file is not found.
QString tst_Tool::data(const QString &name)
{
    return QFINDTESTDATA(u"data/"_s + name);
}

// The wrapper is a command that comes before the path of the tool, with the arguments after it.
// unreadableFile() uses it to change the user and fileNameNotUtf8() to go through a shell.
Run tst_Tool::run(const QStringList &arguments, const QByteArray &input, const QStringList &wrapper)
{
    return TestSupport::runProcess(QStringLiteral(ORVELLE_TOOL_PATH), arguments, input, wrapper);
}

// Builds the product of four feeds and three outputs, 12 rows with names such as "rss2-dump". A
// new fixture therefore needs one entry here and is tested in each output.
void tst_Tool::outputs_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("title");

    const struct
    {
        // The file, the name the tool reports as "format", and the title that must appear in the
        // output.
        const char *fixture;
        const char *format;
        const char *title;
    } feeds[] = { { "rss2.xml", "rss2", "Harbour Notes" }, { "atom.xml", "atom", "Lighthouse Log" },
        { "rdf.xml", "rdf", "Ferry Timetable" }, { "feed.json", "json", "Buoy Readings" } };
    for (const auto &feed : feeds) {
        for (const char *output : { "dump", "specific", "json" }) {
            QTest::addRow("%s-%s", feed.format, output)
                << QString::fromLatin1(feed.fixture) << QString::fromLatin1(output)
                << QString::fromLatin1(feed.format) << QString::fromUtf8(feed.title);
        }
    }
}

void tst_Tool::outputs()
{
    QFETCH(QString, fixture);
    QFETCH(QString, output);
    QFETCH(QString, format);
    QFETCH(QString, title);

    const Run result = run({ u"--format"_s, output, data(fixture) });
    // Compared before the status so that a failing run shows the tool's own message in the test
    // log, which says more than a wrong number.
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.status, 0);
    const QString text = QString::fromUtf8(result.out);
    if (output == u"dump"_s) {
        QVERIFY2(text.startsWith(u"# Feed begin ###"_s), qPrintable(text.left(80)));
        QVERIFY(text.endsWith(u"# Feed end ########################\n"_s));
        // The dump puts values between # signs, so the closing sign and the newline make this a
        // match for the whole title and not just its beginning.
        QVERIFY2(text.contains(u"title: #"_s + title + u"#\n"_s), qPrintable(text));
        QVERIFY(text.contains(u"# Item begin ###"_s));
    } else if (output == u"specific"_s) {
        // The format's own dump, not the abstract one.
        QVERIFY2(text.startsWith(u"### "_s), qPrintable(text.left(80)));
        QVERIFY(!text.contains(u"# Feed begin"_s));
        QVERIFY2(text.contains(title), qPrintable(text));
    } else {
        // fromJson() also rejects trailing text after the document, so this check shows that
        // nothing but one JSON value was printed.
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(result.out, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(document.isObject());
        QCOMPARE(document.object().value(u"format"_s).toString(), format);
        QCOMPARE(document.object().value(u"title"_s).toString(), title);
    }
}

void tst_Tool::jsonShape_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("rss2") << u"rss2.xml"_s;
    QTest::newRow("atom") << u"atom.xml"_s;
    QTest::newRow("rdf") << u"rdf.xml"_s;
    QTest::newRow("json") << u"feed.json"_s;
}

// Relative URLs in a fetched feed are relative to where it came from in the end, whichever
// way the tool parses it.
void tst_Tool::relativeLinksAfterRedirect_data()
{
    // Options are placed before the common arguments. An empty list stands for a plain call.
    QTest::addColumn<QStringList>("options");
    QTest::newRow("loader") << QStringList();
    QTest::newRow("preferred-format") << QStringList { u"--prefer"_s, u"rss2"_s };
    QTest::newRow("recover") << QStringList { u"--recover"_s };
}

// The tool asks for /moved-feed.xml and is sent on to /hop/relative.xml. The item's "p/1" must
// then be /hop/p/1 and the enclosure /m.mp3, both on this server.
void tst_Tool::relativeLinksAfterRedirect()
{
    QFETCH(QStringList, options);
    const Run result = run(
        options + QStringList { u"--format"_s, u"json"_s, m_server.url(u"/moved-feed.xml"_s) });
    QCOMPARE(result.status, 0);
    // Each step of this chain yields an empty value when something is absent, so a wrong document
    // fails in the comparisons below and does not crash the test.
    const QJsonObject item
        = QJsonDocument::fromJson(result.out).object().value("items"_L1).toArray().at(0).toObject();
    QCOMPARE(item.value("link"_L1).toString(), m_server.url(u"/hop/p/1"_s));
    QCOMPARE(item.value("enclosures"_L1).toArray().at(0).toObject().value("url"_L1).toString(),
             m_server.url(u"/m.mp3"_s));
}

// Every object carries exactly its keys, and each value has the right JSON type.
void tst_Tool::jsonShape()
{
    QFETCH(QString, fixture);
    const Run result = run({ u"--format"_s, u"json"_s, data(fixture) });
    QCOMPARE(result.status, 0);
    const QJsonObject feed = QJsonDocument::fromJson(result.out).object();

    // These keys are present even when the feed has no such value. They then hold null.
    const QStringList textKeys
        = { u"title"_s, u"link"_s, u"description"_s, u"language"_s, u"copyright"_s };
    // An exact comparison: a key added to the tool's output for plain feeds has to be added here
    // too.
    QCOMPARE(keysOf(feed),
        sorted(textKeys
            + QStringList {
                u"format"_s, u"authors"_s, u"categories"_s, u"image"_s, u"icon"_s, u"items"_s }));
    for (const QString &key : textKeys)
        QVERIFY2(feed.value(key).isString() || feed.value(key).isNull(), qPrintable(key));

    // QVERIFY and QCOMPARE return from the function they stand in, here the lambda. A failure
    // inside marks the test as failed, but the code after the call still runs.
    const auto checkPersons = [](const QJsonValue &value) {
        QVERIFY(value.isArray());
        for (const QJsonValue &person : value.toArray()) {
            QCOMPARE(keysOf(person.toObject()), sorted({ u"name"_s, u"uri"_s, u"email"_s }));
        }
    };
    const auto checkCategories = [](const QJsonValue &value) {
        QVERIFY(value.isArray());
        for (const QJsonValue &category : value.toArray()) {
            QCOMPARE(keysOf(category.toObject()), sorted({ u"term"_s, u"scheme"_s, u"label"_s }));
        }
    };
    checkPersons(feed.value(u"authors"_s));
    checkCategories(feed.value(u"categories"_s));
    // Image and icon share one shape: null, or an object with six keys in which width and height
    // are numbers even if the other values are null.
    for (const QString &key : { u"image"_s, u"icon"_s }) {
        const QJsonValue image = feed.value(key);
        QVERIFY2(image.isNull() || image.isObject(), qPrintable(key));
        if (image.isObject()) {
            QCOMPARE(keysOf(image.toObject()),
                sorted({ u"url"_s, u"title"_s, u"link"_s, u"description"_s, u"width"_s,
                    u"height"_s }));
            // QJsonValue calls every JSON number a double, whole numbers included, so this tells
            // numbers from strings and null.
            QVERIFY(image[u"width"_s].isDouble());
            QVERIFY(image[u"height"_s].isDouble());
        }
    }

    const QJsonArray items = feed.value(u"items"_s).toArray();
    // Without this an empty list would pass, as the loop below would check nothing.
    QVERIFY(!items.isEmpty());
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        // The same fifteen keys for each item of every format, whether or not the format can
        // express them.
        QCOMPARE(keysOf(item),
            sorted({ u"id"_s, u"title"_s, u"link"_s, u"description"_s, u"content"_s,
                u"datePublished"_s, u"dateUpdated"_s, u"authors"_s, u"categories"_s,
                u"enclosures"_s, u"commentsCount"_s, u"commentsLink"_s, u"commentsFeed"_s,
                u"commentPostUri"_s, u"language"_s }));
        QVERIFY(item[u"commentsCount"_s].isDouble());
        for (const QString &key : { u"datePublished"_s, u"dateUpdated"_s }) {
            const QJsonValue date = item[key];
            // An absent date must be null. An empty or badly formed string does not parse and
            // fails here.
            QVERIFY2(date.isNull() || QDateTime::fromString(date.toString(), Qt::ISODate).isValid(),
                qPrintable(key));
        }
        checkPersons(item[u"authors"_s]);
        checkCategories(item[u"categories"_s]);
        QVERIFY(item[u"enclosures"_s].isArray());
        for (const QJsonValue &enclosure : item[u"enclosures"_s].toArray()) {
            QCOMPARE(keysOf(enclosure.toObject()),
                sorted({ u"url"_s, u"title"_s, u"type"_s, u"length"_s, u"duration"_s }));
            // Both are numbers for every enclosure, so a reader of the JSON needs no null check
            // for them.
            QVERIFY(enclosure[u"length"_s].isDouble());
            QVERIFY(enclosure[u"duration"_s].isDouble());
        }
    }
}

// Each row is a base name that stands for a pair of files, for example video-channel.xml as input
// and video-channel.json as the expected result.
void tst_Tool::vocabularies_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("podcast-every-tag") << u"podcast-every-tag"_s;
    QTest::newRow("video-channel") << u"video-channel"_s;
    QTest::newRow("image-thumbnails") << u"image-thumbnails"_s;
    QTest::newRow("atom-threading-paging") << u"atom-threading-paging"_s;
}

// The vocabulary objects ("itunes", "podcast", "media", "links") against the expected JSON
// kept beside the extension fixtures; --format specific dumps them after the document.
void tst_Tool::vocabularies()
{
    QFETCH(QString, fixture);
    const QString input = QFINDTESTDATA(u"../extensions/data/"_s + fixture + u".xml"_s);
    QFile expectedFile(QFINDTESTDATA(u"../extensions/data/"_s + fixture + u".json"_s));
    // Checked because an unread file would give an empty expected object, and the loop over its
    // keys would then compare nothing.
    QVERIFY(expectedFile.open(QIODevice::ReadOnly));
    const QJsonObject expected = QJsonDocument::fromJson(expectedFile.readAll()).object();
    const Run json = run({ u"--format"_s, u"json"_s, input });
    QCOMPARE(json.status, 0);
    const QJsonObject actual = QJsonDocument::fromJson(json.out).object();
    // Going key by key names the one that differs in the test log. Keys the tool prints beyond the
    // expected ones pass this loop and are caught by the comparison of the key lists after it.
    for (const QString &key : expected.keys())
        QVERIFY2(actual.value(key) == expected.value(key), qPrintable(key));
    QCOMPARE(keysOf(actual), keysOf(expected));
    const Run specific = run({ u"--format"_s, u"specific"_s, input });
    QCOMPARE(specific.status, 0);
    // One of the three headings is enough, since the fixtures do not use the same vocabularies.
    QVERIFY(specific.out.contains("### Media ") || specific.out.contains("### iTunes ")
            || specific.out.contains("### FeedLinks"));
}

// Values, nulls and dates come through as the model gives them.
void tst_Tool::jsonValues()
{
    // Three runs, one per XML format, with the results compared to fixed values from the fixtures.
    // Changing a fixture means changing the numbers and texts here.
    Run result = run({ u"--format"_s, u"json"_s, data(u"rss2.xml"_s) });
    QCOMPARE(result.status, 0);
    QJsonObject feed = QJsonDocument::fromJson(result.out).object();
    QCOMPARE(feed[u"copyright"_s].toString(), u"Copyright 2003 Harbour Notes"_s);
    // An absent object is null, neither an empty object nor a dropped key.
    QVERIFY(feed[u"icon"_s].isNull());
    const QJsonObject image = feed[u"image"_s].toObject();
    QCOMPARE(image[u"url"_s].toString(), u"http://harbour.example.org/logo.png"_s);
    QCOMPARE(image[u"width"_s].toInt(), 88);
    QCOMPARE(image[u"height"_s].toInt(), 31);

    const QJsonArray items = feed[u"items"_s].toArray();
    QCOMPARE(items.size(), 2);
    const QJsonObject first = items[0].toObject();
    // Dates are printed in ISO form and in UTC, shown by the final Z.
    QCOMPARE(first[u"datePublished"_s].toString(), u"2003-12-13T18:30:02Z"_s);
    QCOMPARE(first[u"id"_s].toString(), u"http://harbour.example.org/2003/12/spring-tide"_s);
    QCOMPARE(first[u"commentsCount"_s].toInt(), 4);
    const QJsonObject enclosure = first[u"enclosures"_s].toArray().first().toObject();
    QCOMPARE(enclosure[u"url"_s].toString(), u"http://harbour.example.org/audio/tide.mp3"_s);
    QCOMPARE(enclosure[u"length"_s].toInt(), 12345);
    // The duration is 0 here and not null, in line with the number that jsonShape() asks for.
    QCOMPARE(enclosure[u"duration"_s].toInt(), 0);
    QCOMPARE(enclosure[u"type"_s].toString(), u"audio/mpeg"_s);
    const QJsonObject author = first[u"authors"_s].toArray().first().toObject();
    QCOMPARE(author[u"email"_s].toString(), u"harbourmaster@harbour.example.org"_s);
    QCOMPARE(author[u"name"_s].toString(), u"Ann Wheeler"_s);
    QVERIFY(author[u"uri"_s].isNull());

    // Shows how absent values look: null for the date, the content and the link, but -1 for the
    // number of comments. That count has to stay a number, and 0 would claim that there are no
    // comments.
    const QJsonObject second = items[1].toObject();
    QVERIFY(second[u"datePublished"_s].isNull());
    QVERIFY(second[u"content"_s].isNull());
    QVERIFY(second[u"link"_s].isNull());
    QCOMPARE(second[u"commentsCount"_s].toInt(), -1);
    QCOMPARE(second[u"id"_s].toString(), u"quay-2003-12-14"_s);

    result = run({ u"--format"_s, u"json"_s, data(u"atom.xml"_s) });
    QCOMPARE(result.status, 0);
    feed = QJsonDocument::fromJson(result.out).object();
    const QJsonObject person = feed[u"authors"_s].toArray().first().toObject();
    QCOMPARE(person[u"name"_s].toString(), u"Jo Keeper"_s);
    QCOMPARE(person[u"uri"_s].toString(), u"http://lighthouse.example.org/jo"_s);
    QCOMPARE(person[u"email"_s].toString(), u"jo@lighthouse.example.org"_s);
    const QJsonObject entry = feed[u"items"_s].toArray().first().toObject();
    // The two dates of the entry differ by more than a day, so the test would notice if one were
    // printed in place of the other.
    QCOMPARE(entry[u"dateUpdated"_s].toString(), u"2003-12-13T18:30:02Z"_s);
    QCOMPARE(entry[u"datePublished"_s].toString(), u"2003-12-12T08:00:00Z"_s);
    QCOMPARE(entry[u"id"_s].toString(), u"urn:uuid:3b7e9c1a-6a1f-4d2e-8f2b-0c9d5e7a4b22"_s);

    result = run({ u"--format"_s, u"json"_s, data(u"rdf.xml"_s) });
    QCOMPARE(result.status, 0);
    feed = QJsonDocument::fromJson(result.out).object();
    QCOMPARE(feed[u"language"_s].toString(), u"en"_s);
    QVERIFY(feed[u"copyright"_s].isNull());
    QVERIFY(feed[u"image"_s].isNull());
    const QJsonObject item = feed[u"items"_s].toArray().first().toObject();
    QCOMPARE(item[u"id"_s].toString(), u"http://ferry.example.org/winter"_s);
    QCOMPARE(item[u"datePublished"_s].toString(), u"2003-12-13T18:30:02Z"_s);
}

// Values past 32 bits reach the JSON whole: a 4.5 GB enclosure, a date before 1970.
void tst_Tool::jsonWideValues()
{
    // No file is needed, as the document goes in through standard input, named by "-". The date
    // lies more than 2147483648 seconds before 1970, which is beyond a signed 32-bit count.
    const Run result = run({ u"--format"_s, u"json"_s, u"-"_s },
        "<rss version=\"2.0\"><channel><title>t</title><link>http://example.org/</link><item>"
        "<title>i</title><pubDate>Mon, 01 Jan 1900 12:00:00 GMT</pubDate>"
        "<enclosure url=\"http://example.org/v.mp4\" length=\"4500000000\" type=\"video/mp4\"/>"
        "</item></channel></rss>");
    QCOMPARE(result.status, 0);
    const QJsonObject item
        = QJsonDocument::fromJson(result.out).object()[u"items"_s].toArray().first().toObject();
    QCOMPARE(item[u"datePublished"_s].toString(), u"1900-01-01T12:00:00Z"_s);
    const QJsonValue length = item[u"enclosures"_s].toArray().first()[u"length"_s];
    // toInteger() reads 64 bits, while toInt() would give its default for a number this large. A
    // value cut to 32 bits would show up as 205032704.
    QCOMPARE(length.toInteger(), Q_INT64_C(4500000000));
}

// Not the full product of formats and outputs: each row pairs another format with another output,
// which covers both without nine runs.
void tst_Tool::standardInput_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("output");
    QTest::newRow("rss2-dump") << u"rss2.xml"_s << u"dump"_s;
    QTest::newRow("atom-json") << u"atom.xml"_s << u"json"_s;
    QTest::newRow("rdf-specific") << u"rdf.xml"_s << u"specific"_s;
}

// "-" reads the same bytes from standard input and prints the same result.
void tst_Tool::standardInput()
{
    QFETCH(QString, fixture);
    QFETCH(QString, output);
    const Run fromFile = run({ u"--format"_s, output, data(fixture) });
    const Run fromStdin = run({ u"--format"_s, output, u"-"_s }, readTestData(fixture));
    QCOMPARE(fromStdin.err, QByteArray());
    QCOMPARE(fromStdin.status, 0);
    // Two empty outputs would be equal, so the comparison below means something only if there is
    // output.
    QVERIFY(!fromStdin.out.isEmpty());
    QCOMPARE(fromStdin.out, fromFile.out);
}

// The fixture has a root element that more than one parser accepts, so the result depends on which
// one is asked first. A format is expected only in rows with status 0.
void tst_Tool::preferredFormat_data()
{
    QTest::addColumn<QStringList>("prefer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("format");
    QTest::newRow("no-preference-first-accepting-parser") << QStringList() << 0 << u"rss2"_s;
    QTest::newRow("prefer-rss2") << QStringList { u"--prefer"_s, u"rss2"_s } << 0 << u"rss2"_s;
    // The RDF parser accepts the root but cannot read the document, and wins when preferred.
    QTest::newRow("prefer-rdf-invalid")
        << QStringList { u"--prefer"_s, u"rdf"_s } << 4 << QString();
    // A preferred parser that does not accept the document leaves the usual order.
    QTest::newRow("prefer-atom-not-accepting")
        << QStringList { u"--prefer"_s, u"atom"_s } << 0 << u"rss2"_s;
}

void tst_Tool::preferredFormat()
{
    QFETCH(QStringList, prefer);
    QFETCH(int, status);
    QFETCH(QString, format);
    const Run result = run(prefer
        + QStringList { u"--format"_s, u"json"_s, data(u"rss-root-in-rdf-namespace.xml"_s) });
    // The status column decides which checks follow: the format on success, the error message
    // otherwise.
    QCOMPARE(result.status, status);
    if (status == 0) {
        QCOMPARE(QJsonDocument::fromJson(result.out).object()[u"format"_s].toString(), format);
    } else {
        // A preferred parser that accepts the document and then fails ends the matter. The tool
        // does not fall back to the RSS 2 parser, which could have read this file.
        QVERIFY(result.out.isEmpty());
        QVERIFY2(isOneMessage(result.err), result.err.constData());
        QVERIFY2(result.err.contains("InvalidDocument"), result.err.constData());
    }
}

// JSON documents are read whatever the preference; XML ones are not taken by the JSON parser.
void tst_Tool::preferJson()
{
    // The preference is JSON in both rounds, but the second document is XML and must still come
    // out as rss2.
    for (const auto &[fixture, format] : { std::pair { "feed.json", "json" }, { "rss2.xml", "rss2" } }) {
        const Run result = run({ u"--prefer"_s, u"json"_s, u"--format"_s, u"json"_s,
            data(QString::fromLatin1(fixture)) });
        QCOMPARE(result.status, 0);
        QCOMPARE(QJsonDocument::fromJson(result.out).object()[u"format"_s].toString(),
            QString::fromLatin1(format));
    }
    // The other way round: RSS is preferred and the document is JSON. No output format is given,
    // so the check looks for a line of the dump.
    const Run result = run({ u"--prefer"_s, u"rss2"_s, data(u"feed.json"_s) });
    QCOMPARE(result.status, 0);
    QVERIFY(result.out.contains("title: #Buoy Readings#"));
}

// The three rows must give the same output, since the number of jobs may change the speed but not
// the order. The null string in the last row means that --jobs is left out, so the tool chooses
// the number itself.
void tst_Tool::severalSources_data()
{
    QTest::addColumn<QString>("jobs");
    QTest::newRow("one-job") << u"1"_s;
    QTest::newRow("more-jobs-than-sources") << u"16"_s;
    QTest::newRow("core-count") << QString();
}

// Five sources are given: three feeds, a path that does not exist (3) and a page that is no feed
// (4). The run must end with 4, the worse of the two, and still print the three feeds.
void tst_Tool::severalSources()
{
    QFETCH(QString, jobs);
    // Failures of both kinds between feeds of every format: the worst code is the status.
    const QString missing = QFileInfo(data(u"rss2.xml"_s)).absolutePath() + u"/missing.xml"_s;
    const QStringList sources = { data(u"rss2.xml"_s), missing, data(u"atom.xml"_s),
        data(u"xhtml-page.xml"_s), data(u"rdf.xml"_s) };
    QStringList arguments = { u"--format"_s, u"json"_s };
    // Asks for null and not for empty, because the null string is the sign in the table for
    // leaving the option out.
    if (!jobs.isNull())
        arguments << u"--jobs"_s << jobs;
    const Run result = run(arguments + sources);
    QCOMPARE(result.status, 4);

    // One JSON object per line, in the order given, each the one a call of its own prints.
    const QList<QByteArray> lines = result.out.split('\n');
    // Three objects, each ended by a newline, split into four pieces of which the last is empty.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines.last().isEmpty());
    const QStringList feeds = { sources.at(0), sources.at(2), sources.at(4) };
    for (qsizetype i = 0; i < feeds.size(); ++i) {
        // Compared as parsed objects, so the layout of a single run may differ from the one-line
        // form used for several sources.
        const Run alone = run({ u"--format"_s, u"json"_s, feeds.at(i) });
        QCOMPARE(alone.status, 0);
        QCOMPARE(QJsonDocument::fromJson(lines.at(i)).object(),
            QJsonDocument::fromJson(alone.out).object());
    }
    // The failures, one line each, in the same order.
    const QList<QByteArray> messages = result.err.split('\n');
    // Two messages and the empty piece after the last newline.
    QCOMPARE(messages.size(), 3);
    QVERIFY2(messages.at(0).startsWith("orvelle: cannot load ")
            && messages.at(0).contains("missing.xml"),
        result.err.constData());
    QVERIFY2(messages.at(1).contains("xhtml-page.xml is not a feed"), result.err.constData());

    // The feed lists too, each source's lines in their place.
    QStringList listing = { u"--list-feeds"_s };
    if (!jobs.isNull())
        listing << u"--jobs"_s << jobs;
    // The feed lists itself, the second page has no feed to list, and the third links to one. That
    // makes two lines of output, one message and status 4.
    const Run lists = run(listing
        + QStringList { sources.at(0), sources.at(3), data(u"page-with-feed-link.html"_s) });
    QCOMPARE(lists.status, 4);
    const QList<QByteArray> found = lists.out.split('\n');
    QCOMPARE(found.size(), 3);
    // The tab shows that the address ends there, as the type follows it in the next column.
    QVERIFY2(found.at(0).contains("rss2.xml\t"), lists.out.constData());
    QVERIFY2(found.at(1).contains("feed.xml\t"), lists.out.constData());
    // Exactly one message, so the two sources that could be listed left nothing on stderr.
    QVERIFY(isOneMessage(lists.err));
}

void tst_Tool::helpAndVersion()
{
    Run result = run({ u"--help"_s });
    QCOMPARE(result.status, 0);
    QVERIFY(result.err.isEmpty());
    // Asks just for the names, so the wording of the help can change freely. An option that is
    // renamed or dropped is noticed.
    for (const char *option :
        { "--format", "--prefer", "--follow", "--timeout", "--max-size", "--version", "SOURCE" })
        QVERIFY2(result.out.contains(option), option);

    result = run({ u"--version"_s });
    QCOMPARE(result.status, 0);
    // The version macro is a string literal that the compiler joins to its neighbours, and the
    // whole output must match, newline included.
    QCOMPARE(result.out, QByteArray("orvelle " ORVELLE_VERSION "\n"));
}

// A full disk must not pass for success.
void tst_Tool::outputNotWritable()
{
    // On Linux each write to this device fails as if the disk were full. Other systems may not
    // have it, so the test is skipped there.
    if (!QFile::exists(u"/dev/full"_s))
        QSKIP("no /dev/full here");
    // Started directly and not through run(), because standard output has to go to the device.
    // Blocking in waitForFinished() does no harm here, as the source is a local file and the
    // test's server is not needed.
    QProcess process;
    process.setStandardOutputFile(u"/dev/full"_s);
    process.start(QStringLiteral(ORVELLE_TOOL_PATH), { data(u"rss2.xml"_s) });
    QVERIFY(process.waitForFinished(60000));
    // The exit code has a meaning only after a normal exit, so a crash is ruled out first.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // Status 1 is for output that cannot be written, apart from 2 for usage, 3 for loading, 4 for
    // the document and 5 for not modified.
    QCOMPARE(process.exitCode(), 1);
    const QByteArray err = process.readAllStandardError();
    QVERIFY2(isOneMessage(err), err.constData());
    QVERIFY2(err.contains("cannot write"), err.constData());
}

// The second column is a piece of text that has to be in the message, mostly the offending option
// or value, so that the user can see what was wrong.
void tst_Tool::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // A readable feed, so that a row can fail through its arguments alone and not because loading
    // went wrong.
    const QString feed = QFINDTESTDATA("data/rss2.xml");
    QTest::newRow("no-source") << QStringList() << u"no SOURCE"_s;
    // Standard input can be read to its end a single time, so naming it twice is refused even with
    // another source in between.
    QTest::newRow("stdin-twice") << QStringList { u"-"_s, feed, u"-"_s } << u"once"_s;
    // The first source is fine, yet nothing may be printed for it: the sources are checked before
    // any of them is loaded.
    QTest::newRow("second-source-unsupported")
        << QStringList { feed, u"ftp://example.org/feed.xml"_s } << u"ftp"_s;
    QTest::newRow("jobs-zero") << QStringList { u"--jobs"_s, u"0"_s, feed, feed } << u"--jobs"_s;
    QTest::newRow("empty-source") << QStringList { QString() } << u"empty"_s;
    QTest::newRow("unknown-option") << QStringList { u"--colour"_s, feed } << u"colour"_s;
    // The option comes last so that no argument is left to serve as its value.
    QTest::newRow("format-missing-value") << QStringList { feed, u"--format"_s } << u"format"_s;
    QTest::newRow("format-unknown") << QStringList { u"--format"_s, u"xml"_s, feed } << u"xml"_s;
    QTest::newRow("prefer-unknown") << QStringList { u"--prefer"_s, u"rss3"_s, feed } << u"rss3"_s;
    QTest::newRow("timeout-text") << QStringList { u"--timeout"_s, u"soon"_s, feed } << u"soon"_s;
    QTest::newRow("timeout-zero") << QStringList { u"--timeout"_s, u"0"_s, feed } << u"--timeout"_s;
    // Joined with an equals sign, so that "-3" cannot be read as an option of its own.
    QTest::newRow("timeout-negative") << QStringList { u"--timeout=-3"_s, feed } << u"--timeout"_s;
    QTest::newRow("max-size-negative") << QStringList { u"--max-size=-5"_s, feed } << u"-5"_s;
    QTest::newRow("max-size-fraction")
        << QStringList { u"--max-size"_s, u"1.5"_s, feed } << u"1.5"_s;
    QTest::newRow("unsupported-scheme")
        << QStringList { u"ftp://example.org/feed.xml"_s } << u"ftp"_s;
    QTest::newRow("http-without-host") << QStringList { u"http://"_s } << u"http://"_s;
    // The list has its own layout, so asking for an output format as well is refused rather than
    // ignored.
    QTest::newRow("list-feeds-with-format")
        << QStringList { u"--list-feeds"_s, u"--format"_s, u"json"_s, feed } << u"--format"_s;
}

void tst_Tool::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run result = run(arguments);
    QCOMPARE(result.status, 2);
    // No output at all, which shows that the arguments are judged before any feed is printed.
    QVERIFY(result.out.isEmpty());
    QVERIFY2(isOneMessage(result.err), result.err.constData());
    QVERIFY2(result.err.contains(message.toUtf8()), result.err.constData());
}

// Status 3 means the bytes could not be had, 4 that they came but are no usable feed. All texts in
// the last column must appear in the message, error numbers included where they are listed.
void tst_Tool::loadErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("message");
    // Qt Test calls this after initTestCase(), so the empty file, the junk, the directory and the
    // JSON file are already in place. The path in the first row is never created.
    const QDir temp(m_temp.path());
    QTest::newRow("missing-file") << QStringList { temp.filePath(u"nothing-here.xml"_s) } << 3
                                  << QStringList { u"no such file"_s, u"-7"_s };
    // Names that look like argument markers are printed as they are.
    const QString marked = temp.filePath(u"no-%2-%1.xml"_s);
    QTest::newRow("missing-file-percent-name")
        << QStringList { marked } << 3 << QStringList { u"cannot load "_s + marked + u":"_s };
    // The same absent file given as a file: address. It must lead to the same message as the plain
    // path.
    QTest::newRow("missing-file-url")
        << QStringList { QUrl::fromLocalFile(temp.filePath(u"nothing-here.xml"_s)).toString() } << 3
        << QStringList { u"no such file"_s };
    QTest::newRow("directory") << QStringList { temp.filePath(u"a-directory"_s) } << 3
                               << QStringList { u"not a regular file"_s, u"-9"_s };
    // The limit applies to local files too, and the message names it in bytes.
    QTest::newRow("over-max-size")
        << QStringList { u"--max-size"_s, u"100"_s, QFINDTESTDATA("data/rss2.xml") } << 3
        << QStringList { u"100 bytes"_s, u"-3"_s };
    QTest::newRow("empty-file") << QStringList { temp.filePath(u"empty.xml"_s) } << 4
                                << QStringList { u"empty"_s, u"NotWellFormedXml"_s };
    QTest::newRow("binary-junk") << QStringList { temp.filePath(u"junk.bin"_s) } << 4
                                 << QStringList { u"not well-formed"_s, u"NotWellFormedXml"_s };
    // Well-formed XML with a root that no parser takes, unlike the row after next, where a parser
    // takes the root and then finds the document unusable.
    QTest::newRow("xml-not-a-feed") << QStringList { QFINDTESTDATA("data/xhtml-page.xml") } << 4
                                    << QStringList { u"NoParserAccepted"_s, u"error 7"_s };
    QTest::newRow("json-not-a-feed") << QStringList { temp.filePath(u"not-a-feed.json"_s) } << 4
                                     << QStringList { u"JSON"_s, u"NoParserAccepted"_s };
    QTest::newRow("invalid-feed") << QStringList { QFINDTESTDATA("data/rss-without-channel.xml") }
                                  << 4 << QStringList { u"InvalidDocument"_s, u"error 8"_s };
    // A local page's link is a file: address, which --follow never loads.
    const QString page = QFINDTESTDATA("data/page-with-feed-link.html");
    // Built the way the tool prints it: the link in the page resolved against the directory of the
    // page, then turned into display form.
    const QString target
        = QUrl::fromLocalFile(QFileInfo(page).absolutePath() + u"/feed.xml"_s).toDisplayString();
    // Without --follow the tool stays with the page and ends with 4, but its message names the
    // linked address and the option. With --follow, in the next row, the status becomes 3 because
    // the linked file does not exist.
    QTest::newRow("page-links-to-feed")
        << QStringList { page } << 4
        << QStringList { u"NotWellFormedXml"_s, target, u"--follow"_s };
    // Followed, as a local page may lead to a local feed; this one is not there.
    QTest::newRow("page-links-to-file-follow")
        << QStringList { u"--follow"_s, page } << 3 << QStringList { target, u"no such file"_s };
}

// Each failure: the right status, one message on stderr, nothing on stdout.
void tst_Tool::loadErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, message);
    // Two outputs are tried because neither may begin to print before the document is known to be
    // good: no opening line of the dump and no JSON.
    for (const QString &format : { u"dump"_s, u"json"_s }) {
        const Run result = run(QStringList { u"--format"_s, format } + arguments);
        QCOMPARE(result.status, status);
        QVERIFY(result.out.isEmpty());
        QVERIFY2(isOneMessage(result.err), result.err.constData());
        for (const QString &part : message)
            QVERIFY2(result.err.contains(part.toUtf8()), result.err.constData());
    }
}

void tst_Tool::standardInputErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QStringList { u"-"_s } << QByteArray() << 4 << u"empty"_s;
    // The length is given because the text begins with a NUL byte. Without it the array would end
    // before the first byte and this would be the empty case again.
    QTest::newRow("junk") << QStringList { u"-"_s } << (QByteArray("\x00\x01\x02", 3) + " not xml")
                          << 4 << u"NotWellFormedXml"_s;
    // 200000 bytes against a limit of 1000. Too much input counts as a loading failure, 3, and the
    // content, which is no XML either, must not turn it into 4.
    QTest::newRow("over-max-size") << QStringList { u"--max-size"_s, u"1000"_s, u"-"_s }
                                   << QByteArray(200000, 'x') << 3 << u"1000 bytes"_s;
}

void tst_Tool::standardInputErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Run result = run(arguments, input);
    QCOMPARE(result.status, status);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(isOneMessage(result.err), result.err.constData());
    // There is no file name to show, so the message has to say in words where the document came
    // from.
    QVERIFY2(result.err.contains("standard input"), result.err.constData());
    QVERIFY2(result.err.contains(message.toUtf8()), result.err.constData());
}

// Shows that a file which exists but may not be read gets its own message. Depending on the user
// who runs the tests, the tool is started directly or through a wrapper.
void tst_Tool::unreadableFile()
{
    // Root reads any file: run the tool as an unprivileged user instead.
    QStringList wrapper;
    if (::geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_s);
        if (setpriv.isEmpty())
            QSKIP("running as root without setpriv");
        // Dropping the supplementary groups matters as well, because root's groups could still
        // open the way to a file.
        wrapper = { setpriv, u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s };
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A temporary directory is open to its owner alone. Others need to enter it, or the tool would
    // fail at the directory and the test would not reach the file's own permissions.
    QFile::setPermissions(dir.path(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString path = dir.filePath(u"secret.xml"_s);
    QVERIFY(QFile::copy(data(u"rss2.xml"_s), path));
    // Nobody has the right to read the file, not even its owner, which is what makes the test work
    // when it does not run as root.
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));

    // The unprivileged user must still reach the tool itself.
    if (!wrapper.isEmpty()) {
        // --version needs no source, so a failure here means that the other user cannot start the
        // program at all. That says nothing about unreadable files, hence the skip.
        const Run probe = run({ u"--version"_s }, QByteArray(), wrapper);
        if (probe.status != 0)
            QSKIP("the tool cannot be run as an unprivileged user here");
    }
    const Run result = run({ path }, QByteArray(), wrapper);
    QCOMPARE(result.status, 3);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(isOneMessage(result.err), result.err.constData());
    QVERIFY2(result.err.contains("cannot be read"), result.err.constData());
}

void tst_Tool::fileNameNotUtf8()
{
    // A Latin-1 name: no QString holds it, so the test cannot hand it to QProcess as text.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The byte E9 followed by a dot is not valid UTF-8. The escape ends at the dot because a dot
    // is no hexadecimal digit.
    const QByteArray path = QFile::encodeName(dir.path()) + "/caf\xe9.xml";
    const QByteArray feed = readTestData(u"rss2.xml"_s);
    // Created with the POSIX call, since QFile takes its name as a QString and could not carry
    // this byte.
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(descriptor >= 0);
    // The file is removed by its raw name, as the directory's own clean-up works with QString
    // names. The guard is declared after the directory, so it runs first and leaves it empty.
    const auto remove = qScopeGuard([&path] { ::unlink(path.constData()); });
    // Catches an error, returned as -1, as well as a write that stored only part of the feed.
    QCOMPARE(::write(descriptor, feed.constData(), size_t(feed.size())), feed.size());
    ::close(descriptor);

    // With -c the shell takes the next argument, the tool's path, as $0 and the directory as $1.
    // printf turns octal 351 back into the byte E9, so the name is put together outside of Qt.
    // Thanks to exec the exit status is that of the tool.
    const QStringList shell { u"/bin/sh"_s, u"-c"_s,
        u"exec \"$0\" \"$1/$(printf 'caf\\351.xml')\""_s };
    const Run byName = run({ dir.path() }, QByteArray(), shell);
    QVERIFY2(byName.err.isEmpty(), byName.err.constData());
    QCOMPARE(byName.status, 0);
    QVERIFY(byName.out.contains("title: #Harbour Notes#"));

    // A file: address carries the same byte percent-encoded. It is plain ASCII, so it can be
    // passed as ordinary text without the shell.
    const QByteArray url = QUrl::fromLocalFile(dir.path()).toEncoded() + "/caf%E9.xml";
    const Run byUrl = run({ QString::fromLatin1(url) });
    QVERIFY2(byUrl.err.isEmpty(), byUrl.err.constData());
    QCOMPARE(byUrl.status, 0);
}

// The options are put before the address of the path. An empty message belongs to the row that
// succeeds.
void tst_Tool::http_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("feed") << QStringList() << u"/feed.xml"_s << 0 << QString();
    QTest::newRow("not-found") << QStringList() << u"/missing.xml"_s << 3 << u"404"_s;
    QTest::newRow("over-max-size")
        << QStringList { u"--max-size"_s, u"200"_s } << u"/big.xml"_s << 3 << u"200 bytes"_s;
    // A fraction of a second is allowed, and the message must repeat it as given. The route never
    // answers, so the short limit also keeps the test quick.
    QTest::newRow("timeout") << QStringList { u"--timeout"_s, u"0.3"_s } << u"/slow.xml"_s << 3
                             << u"0.3 seconds"_s;
    QTest::newRow("redirect-without-location")
        << QStringList() << u"/no-location"_s << 3 << u"without a Location (retriever error -11)"_s;
    QTest::newRow("false-content-encoding") << QStringList() << u"/false-encoding.xml"_s << 3
                                            << u"does not decode as its Content-Encoding says (retriever error -10)"_s;
    // The opening bracket after "second" makes sure that the singular is used, since "1 seconds ("
    // would not match.
    QTest::newRow("issue-24-timeout-one-second") << QStringList { u"--timeout"_s, u"1"_s }
                                                 << u"/slow.xml"_s << 3 << u"within 1 second ("_s;
    QTest::newRow("issue-24-closed-mid-body")
        << QStringList() << u"/cut-short.xml"_s << 3
        << u"closed the connection before the answer was complete"_s;
    QTest::newRow("issue-24-two-content-lengths") << QStringList() << u"/two-lengths.xml"_s << 3
                                                  << u"Content-Length headers that differ"_s;
    // Not exit status 5: nothing was asked to be compared.
    QTest::newRow("issue-24-unrequested-304")
        << QStringList() << u"/unasked-304.xml"_s << 3
        << u"304 Not Modified to a request that sent no validator"_s;
}

void tst_Tool::http()
{
    QFETCH(QStringList, options);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QString, message);
    // Goes through run() so that the event loop keeps turning and the server can answer while the
    // tool waits.
    const Run result = run(options + QStringList { m_server.url(path) });
    QCOMPARE(result.status, status);
    if (status == 0) {
        QVERIFY(result.err.isEmpty());
        QVERIFY(result.out.contains("title: #Harbour Notes#"));
    } else {
        QVERIFY(result.out.isEmpty());
        QVERIFY2(isOneMessage(result.err), result.err.constData());
        QVERIFY2(result.err.contains(message.toUtf8()), result.err.constData());
    }
}

// The requests column lists the paths the server must see, in order. It shows what the tool
// loaded, which the status alone would not.
void tst_Tool::follow_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("follow");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("message");
    // A single request: the tool finds the link in the page and mentions --follow, but does not
    // load the address unasked.
    QTest::newRow("page-without-follow")
        << u"/page.html"_s << false << 4 << QStringList { u"/page.html"_s } << u"--follow"_s;
    QTest::newRow("page-to-feed") << u"/page.html"_s << true << 0
                                  << QStringList { u"/page.html"_s, u"/feed.xml"_s } << QString();
    // The discovered address is another page: one step only, no chain of hops.
    QTest::newRow("page-to-page") << u"/hop/page.html"_s << true << 4
                                  << QStringList { u"/hop/page.html"_s, u"/hop/feed.xml"_s }
                                  << u"not followed"_s;
}

void tst_Tool::follow()
{
    QFETCH(QString, path);
    QFETCH(bool, follow);
    QFETCH(int, status);
    QFETCH(QStringList, requests);
    QFETCH(QString, message);
    // The log still holds what earlier tests and rows asked for, and the comparison below is with
    // the whole list.
    m_server.requests.clear();
    QStringList arguments { m_server.url(path) };
    if (follow)
        arguments.prepend(u"--follow"_s);
    const Run result = run(arguments);
    QCOMPARE(result.status, status);
    QStringList asked;
    // as_const keeps the range loop from detaching, and thus copying, the shared list.
    for (const QByteArray &request : std::as_const(m_server.requests))
        asked.append(QString::fromLatin1(request));
    // Equal lists rule out extra requests too, such as a second hop or loading the page twice.
    QCOMPARE(asked, requests);
    if (status == 0) {
        QVERIFY(result.err.isEmpty());
        QVERIFY(result.out.contains("title: #Harbour Notes#"));
    } else {
        QVERIFY(result.out.isEmpty());
        QVERIFY2(isOneMessage(result.err), result.err.constData());
        QVERIFY2(result.err.contains(message.toUtf8()), result.err.constData());
    }
}

// A local page may lead to an http feed; a remote page never to a local file.
void tst_Tool::followFromLocalPage()
{
    // The page is written here because its link needs the server's port, which changes from run to
    // run.
    const QString page = QDir(m_temp.path()).filePath(u"local-page.html"_s);
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html><head><link rel=\"alternate\" type=\"application/rss+xml\" href=\""
        + m_server.url(u"/feed.xml"_s).toUtf8() + "\"></head></html>");
    file.close();
    Run result = run({ u"--follow"_s, u"--format"_s, u"json"_s, page });
    QCOMPARE(result.status, 0);
    QCOMPARE(
        QJsonDocument::fromJson(result.out).object()[u"title"_s].toString(), u"Harbour Notes"_s);

    // This feed exists and can be read, so if the tool does not load it, the reason is the rule
    // about remote pages and not a file that cannot be found.
    const QString localFeed = QUrl::fromLocalFile(data(u"rss2.xml"_s)).toString();
    m_server.route("/to-file.html",
        { 200, "text/html",
            "<html><head><link rel=\"alternate\" type=\"application/"
            "rss+xml\" href=\""
                + localFeed.toUtf8() + "\"></head></html>",
            false });
    result = run({ u"--follow"_s, m_server.url(u"/to-file.html"_s) });
    // 4 as for any page that is no feed. A 3 would mean that the tool had tried to load the local
    // file.
    QCOMPARE(result.status, 4);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(isOneMessage(result.err), result.err.constData());
    QVERIFY2(result.err.contains("not followed"), result.err.constData());
}

// What the message says about the document, and the advice it gives, is true.
void tst_Tool::advice_data()
{
    // Texts that must be in the message and texts that must not be. The second list is what keeps
    // the tool from giving advice that would not help.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input"); // for standard input, "-"
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // Just the name: advice() writes the file before each run, so the two places have to agree on
    // it.
    const QString local = QDir(m_temp.path()).filePath(u"page-to-local-feed.html"_s);
    QByteArray attributes = "<rss version=\"2.0\"";
    // Adds a0 to a1000, which is 1001 attributes and 1002 with version, just over the limit of
    // 1000 named in the message.
    for (int i = 0; i < 1001; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    attributes += "><channel/></rss>";
    // Such a document is over a limit, not broken, so the message may neither call it badly formed
    // nor advise --recover. The error name NotWellFormedXml, which one row expects, is spelled
    // differently and does not collide with this.
    const QStringList limitAbsent { u"--recover"_s, u"not well-formed"_s };

    // The third line, "<title>x</titel>", is 16 characters long, so column 16 is the bracket that
    // closes the wrong end tag.
    QTest::newRow("issue-24-broken-xml-place")
        << QStringList { u"-"_s } << QByteArray("<rss>\n<channel>\n<title>x</titel>") << 4
        << QStringList { u"mismatch"_s, u"(line 3, column 16)"_s, u"--recover may read it"_s }
        << QStringList();
    QTest::newRow("issue-24-attribute-limit")
        << QStringList { u"-"_s } << attributes << 4
        << QStringList { u"more than 1000 attributes"_s, u"NotWellFormedXml"_s } << limitAbsent;
    QTest::newRow("issue-24-attribute-limit-recover")
        << QStringList { u"--recover"_s, u"-"_s } << attributes << 4
        << QStringList { u"more than 1000 attributes"_s } << limitAbsent;
    // The place of the error is given for JSON as well, but --recover must not be offered for it.
    QTest::newRow("issue-24-broken-json")
        << QStringList { u"-"_s } << QByteArray("{\"version\": }") << 4
        << QStringList { u"JSON"_s, u"line 1"_s } << QStringList { u"--recover"_s };
    QTest::newRow("issue-24-page-links-to-feed")
        << QStringList { local } << QByteArray() << 4
        << QStringList { u"load it with --follow"_s } << QStringList { u"--recover"_s };
    // With --recover already given, the useful thing to say is still that the page links to a
    // feed, not that repairing it failed.
    QTest::newRow("issue-24-page-links-to-feed-recover")
        << QStringList { u"--recover"_s, local } << QByteArray() << 4
        << QStringList { u"load it with --follow"_s } << QStringList { u"could not repair"_s };
    QTest::newRow("issue-24-local-page-followed")
        << QStringList { u"--follow"_s, local } << QByteArray() << 0 << QStringList()
        << QStringList();
    // From standard input a relative link has no address to be loaded from.
    QTest::newRow("issue-24-stdin-page-relative-link")
        << QStringList { u"--follow"_s, u"-"_s }
        << QByteArray("<html><head><link rel=alternate type=application/rss+xml href=f.xml>")
        << 4 << QStringList { u"not followed"_s } << QStringList { u"load it with"_s };
}

void tst_Tool::advice()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QFile page(QDir(m_temp.path()).filePath(u"page-to-local-feed.html"_s));
    // Opening for writing empties the file, so each row starts from the same content. It is also
    // written for rows that read standard input and do not use it.
    QVERIFY(page.open(QIODevice::WriteOnly));
    // The unquoted attributes are fine in HTML but not in XML, so the tool meets a page that an
    // XML parser cannot read.
    page.write("<!DOCTYPE html>\n<html><head><meta charset=utf-8><link rel=alternate "
               "type=application/rss+xml href=\""
        + QUrl::fromLocalFile(data(u"rss2.xml"_s)).toEncoded() + "\"></head></html>");
    page.close();
    const Run result = run(arguments, input);
    QCOMPARE(result.status, status);
    // The successful row has no texts to look for, so finding the feed's title is its whole check.
    if (status == 0) {
        QVERIFY(result.out.contains("title: #Harbour Notes#"));
        return;
    }
    QVERIFY2(isOneMessage(result.err), result.err.constData());
    for (const QString &part : present)
        QVERIFY2(result.err.contains(part.toUtf8()), result.err.constData());
    for (const QString &part : absent)
        QVERIFY2(!result.err.contains(part.toUtf8()), result.err.constData());
}

// Status 5 means that the server answered 304, status 0 that the feed came as usual.
void tst_Tool::conditional_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::newRow("no-validators") << QStringList() << 0;
    // The double quotes belong to the ETag and are passed on with it. The server compares the
    // quoted form.
    QTest::newRow("etag-matches") << QStringList { u"--if-none-match"_s, u"\"v7\""_s } << 5;
    QTest::newRow("etag-stale") << QStringList { u"--if-none-match"_s, u"\"v6\""_s } << 0;
    QTest::newRow("not-modified-since")
        << QStringList { u"--if-modified-since"_s, u"Tue, 15 Nov 1994 12:45:26 GMT"_s } << 5;
    // The server compares the header as text, so this row passes only if the tool turns the ISO
    // form into the date format of HTTP.
    QTest::newRow("since-as-iso-date")
        << QStringList { u"--if-modified-since"_s, u"1994-11-15T12:45:26Z"_s } << 5;
    // One day earlier than the route's Last-Modified, so the feed has changed since then and is
    // sent in full.
    QTest::newRow("modified-since")
        << QStringList { u"--if-modified-since"_s, u"Mon, 14 Nov 1994 12:45:26 GMT"_s } << 0;
}

void tst_Tool::conditional()
{
    QFETCH(QStringList, options);
    QFETCH(int, status);
    const Run result = run(options + QStringList { m_server.url(u"/cached.xml"_s) });
    QCOMPARE(result.status, status);
    // Not modified gives no output but does leave one message, so a script can tell it from an
    // empty feed.
    if (status == 5) {
        QVERIFY(result.out.isEmpty());
        QVERIFY2(isOneMessage(result.err), result.err.constData());
        QVERIFY2(result.err.contains("not modified"), result.err.constData());
    } else {
        QVERIFY2(result.err.isEmpty(), result.err.constData());
        QVERIFY(result.out.contains("title: #Harbour Notes#"));
    }
}

void tst_Tool::conditionalSeveral_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("feeds"); // JSON lines printed
    // Not modified is no failure: a failure outranks it, a success does not hide it.
    QTest::newRow("unchanged-and-changed") << QStringList { u"/cached.xml"_s, u"/feed.xml"_s } << 5 << 1;
    // The result is 3 although 5 is the larger number: the ranking goes by meaning and is not
    // simply the highest status.
    QTest::newRow("unchanged-and-failed") << QStringList { u"/cached.xml"_s, u"/missing.xml"_s } << 3
                                          << 0;
}

void tst_Tool::conditionalSeveral()
{
    QFETCH(QStringList, paths);
    QFETCH(int, status);
    QFETCH(int, feeds);
    // The one tag goes with both requests. It matches /cached.xml alone, because the other paths
    // have no tag to compare with and are answered as usual.
    QStringList arguments { u"--format"_s, u"json"_s, u"--if-none-match"_s, u"\"v7\""_s };
    for (const QString &path : paths)
        arguments.append(m_server.url(path));
    const Run result = run(arguments);
    QCOMPARE(result.status, status);
    // With several sources each feed takes one line, so counting newlines counts the feeds.
    QCOMPARE(int(result.out.count('\n')), feeds);
    // Not checked for a single message, because in the row with the failure there are two.
    QVERIFY2(result.err.contains("not modified"), result.err.constData());
}

// Follows a permanent redirect from /moved.xml to /cached.xml and checks that the JSON reports the
// final answer, not the first one.
void tst_Tool::httpJson()
{
    const Run result = run({ u"--format"_s, u"json"_s, m_server.url(u"/moved.xml"_s) });
    QCOMPARE(result.status, 0);
    const QJsonObject http = QJsonDocument::fromJson(result.out).object().value(u"http"_s).toObject();
    // Nine keys, present even when the server did not send the matching header.
    QCOMPARE(keysOf(http),
        sorted({ u"status"_s, u"finalUrl"_s, u"permanentRedirect"_s, u"etag"_s, u"lastModified"_s,
            u"maxAge"_s, u"expires"_s, u"retryAfter"_s, u"contentType"_s }));
    QCOMPARE(http.value(u"status"_s).toInt(), 200);
    QCOMPARE(http.value(u"finalUrl"_s).toString(), m_server.url(u"/cached.xml"_s));
    QCOMPARE(http.value(u"permanentRedirect"_s).toString(), m_server.url(u"/cached.xml"_s));
    QCOMPARE(http.value(u"etag"_s).toString(), u"\"v7\""_s);
    // Last-Modified is passed on word for word, as it has to be sent back unchanged later.
    // Expires, further down, is turned into an ISO date.
    QCOMPARE(http.value(u"lastModified"_s).toString(), u"Tue, 15 Nov 1994 12:45:26 GMT"_s);
    // The number taken out of the header "max-age=300".
    QCOMPARE(http.value(u"maxAge"_s).toInt(), 300);
    QCOMPARE(http.value(u"expires"_s).toString(), u"1994-12-01T16:00:00Z"_s);
    // The route sends no Retry-After, and the key is then null.
    QVERIFY(http.value(u"retryAfter"_s).isNull());
    QCOMPARE(http.value(u"contentType"_s).toString(), u"application/rss+xml"_s);

    // Not for files.
    const Run file = run({ u"--format"_s, u"json"_s, data(u"rss2.xml"_s) });
    QCOMPARE(file.status, 0);
    QVERIFY(!QJsonDocument::fromJson(file.out).object().contains(u"http"_s));
}

void tst_Tool::userAgent()
{
    // The server is shared, so without this the count and the first entry would belong to earlier
    // tests.
    m_server.heads.clear();
    const Run result
        = run({ u"--user-agent"_s, u"Reader/3.1"_s, m_server.url(u"/feed.xml"_s) });
    QCOMPARE(result.status, 0);
    QCOMPARE(m_server.heads.size(), 1);
    // The server stores heads in lower case, hence "reader/3.1" for the "Reader/3.1" given on the
    // command line.
    QVERIFY2(m_server.heads.first().contains("\r\nuser-agent: reader/3.1"),
        m_server.heads.first().constData());
}

void tst_Tool::refusedCertificate()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend on this machine");
    // A server whose certificate nobody vouches for: the tool says so, not "network error".
    class TlsServer : public QTcpServer
    {
    public:
        QSslCertificate certificate;
        QSslKey key;

    protected:
        // Replaces the plain socket of QTcpServer with one that speaks TLS. The socket is not put
        // into the queue of pending connections, as nothing here needs to talk to the client after
        // the handshake.
        void incomingConnection(qintptr descriptor) override
        {
            auto *socket = new QSslSocket(this);
            // On failure the socket does not own the connection and would never report a
            // disconnect, so it is deleted here.
            if (!socket->setSocketDescriptor(descriptor)) {
                delete socket;
                return;
            }
            socket->setLocalCertificate(certificate);
            socket->setPrivateKey(key);
            connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
            // Returns at once. The handshake goes on in the event loop while run() waits for the
            // tool.
            socket->startServerEncryption();
        }
    };
    TlsServer tls;
    tls.certificate = QSslCertificate(TestSupport::readFile(QFINDTESTDATA("../network/data/localhost.crt")));
    tls.key = QSslKey(TestSupport::readFile(QFINDTESTDATA("../network/data/localhost.key")), QSsl::Rsa);
    // A file that was not found or could not be read gives a null object. Without this check the
    // handshake would fail for another reason than the one under test.
    QVERIFY(!tls.certificate.isNull() && !tls.key.isNull());
    QVERIFY(tls.listen(QHostAddress::LocalHost, 0));
    // The certificate is refused before any request is sent, so the path plays no part and the
    // server needs no answer for it.
    const Run result = run({ u"https://127.0.0.1:%1/feed.xml"_s.arg(tls.serverPort()) });
    QCOMPARE(result.status, 3);
    QVERIFY2(isOneMessage(result.err), result.err.constData());
    QVERIFY2(result.err.contains("TLS certificate: it is not signed by a trusted authority"),
        result.err.constData());
}

// Two messages that contain an address: one about the source itself, one about a page that links
// to a feed.
void tst_Tool::passwordNeverShown_data()
{
    QTest::addColumn<QString>("path"); // after the authority
    QTest::addColumn<int>("status");
    QTest::newRow("load-fails") << u"/missing.xml"_s << 3;
    QTest::newRow("page-links-feed") << u"/page.html"_s << 4;
}

void tst_Tool::passwordNeverShown()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QString url = m_server.url(path);
    // Puts the user name and password between the scheme and the host, the place where they stand
    // in an address.
    url.replace(u"http://"_s, u"http://reader:s3cr3t@"_s);
    const Run result = run({ url });
    QCOMPARE(result.status, status);
    QVERIFY2(isOneMessage(result.err), result.err.constData());
    QVERIFY2(!result.err.contains("s3cr3t"), result.err.constData());
    // The user name is still shown, so the password is cut out and not the whole login. This also
    // proves that the message contains the address at all.
    QVERIFY2(result.err.contains("reader@127.0.0.1"), result.err.constData());

    // Nor in a usage error about the URL.
    const Run invalid = run({ u"http://reader:s3cr3t@/feed.xml"_s });
    QCOMPARE(invalid.status, 2);
    QVERIFY2(!invalid.err.contains("s3cr3t"), invalid.err.constData());
}

// An empty input means that the path uses a route made elsewhere, or none at all in the row that
// expects 3.
void tst_Tool::listFeeds_data()
{
    QTest::addColumn<QString>("source"); // a path on the test server, or - for standard input
    QTest::addColumn<QString>("userInfo"); // put into the server's address
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("expected"); // %1 stands for the server's address as printed

    // The base element moves relative links to /blog/, so "feed/" becomes /blog/feed/. The
    // stylesheet must not be listed, "&amp;" has to be printed as a plain "&", and the last link
    // has a full address and no title.
    const QByteArray page = "<!DOCTYPE html><html><head><base href=\"/blog/\">"
                            "<link rel=\"stylesheet\" href=\"/s.css\">"
                            "<link rel=\"alternate\" type=\"application/rss+xml\" "
                            "title=\"Posts &amp; notes\" href=\"feed/\">"
                            "<link rel=\"alternate\" type=\"application/rss+xml\" "
                            "title=\"Comments\" href=\"comments/feed/\">"
                            "<link rel=\"alternate\" type=\"application/atom+xml\" "
                            "href=\"http://elsewhere.example/atom\"></head></html>";
    // One feed per line with address, type and title, separated by tabs. The tab after the type
    // stays even if the title is empty, so each line has three columns.
    const QByteArray three("%1/blog/feed/\tapplication/rss+xml\tPosts & notes\n"
                           "%1/blog/comments/feed/\tapplication/rss+xml\tComments\n"
                           "http://elsewhere.example/atom\tapplication/atom+xml\t\n");
    QTest::newRow("page-with-three-feeds") << u"/feeds.html"_s << QString() << page << 0 << three;
    // A source that is itself a feed is listed with its own address and title, so a caller need
    // not know beforehand which kind it has.
    QTest::newRow("a-feed-lists-itself")
        << u"/feed.xml"_s << QString() << QByteArray() << 0
        << QByteArray("%1/feed.xml\tapplication/rss+xml\tHarbour Notes\n");
    // The user name stays in the addresses resolved against SOURCE; the password goes.
    QTest::newRow("password-not-printed")
        << u"/feeds.html"_s << u"jo:secret"_s << page << 0 << three;
    // Relative links resolve against where the page came from after redirects.
    QTest::newRow("page-moved") << u"/moved-page"_s << QString() << QByteArray() << 0
                                << QByteArray("%1/hop/feed.xml\tapplication/rss+xml\t\n");
    // There is no address to resolve against, so the lines begin with the path that the base
    // element gives. The replace() works on a copy and leaves the shared expected text as it is.
    QTest::newRow("standard-input-keeps-relative")
        << u"-"_s << QString() << page << 0 << QByteArray(three).replace("%1", "");
    // The page has a link, but not one that announces a feed. Nothing to list counts as 4, the
    // same as a document that is no feed.
    QTest::newRow("page-without-feeds")
        << u"/no-feeds.html"_s << QString() << QByteArray("<html><a href=\"/about\">x</a></html>")
        << 4 << QByteArray();
    QTest::newRow("not-found") << u"/missing.html"_s << QString() << QByteArray() << 3
                               << QByteArray();
}

void tst_Tool::listFeeds()
{
    QFETCH(QString, source);
    QFETCH(QString, userInfo);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QByteArray, expected);
    const bool fromStdin = source == u"-"_s;
    // The page is put on the server when its row runs, and two rows use the same path in turn.
    if (!fromStdin && !input.isEmpty())
        m_server.route(source.toLatin1(), { 200, "text/html", input, false });
    QUrl url(m_server.url(source));
    url.setUserInfo(userInfo);
    // For standard input the source stays "-" and the page is fed in. Otherwise the page comes
    // from the server and the input is empty.
    const Run result = run({ u"--list-feeds"_s, fromStdin ? source : url.toString() },
        fromStdin ? input : QByteArray());
    QCOMPARE(result.status, status);
    if (status == 0) {
        QVERIFY2(result.err.isEmpty(), result.err.constData());
        // The server's address without a path, with the user name but without the password. For
        // the row with a login this gives "jo@" in front of the host, which is how the tool must
        // print the addresses it resolved.
        QUrl origin(m_server.url(QString()));
        origin.setUserName(url.userName());
        QCOMPARE(result.out, expected.replace("%1", origin.toString().toUtf8()));
    } else {
        QVERIFY(result.out.isEmpty());
        QVERIFY2(isOneMessage(result.err), result.err.constData());
    }
}

// The feed has a script element, an event attribute and a relative image address inside escaped
// HTML, and two levels of xml:base around it. One run without the option shows what the option
// changes.
void tst_Tool::sanitizeOption()
{
    const QByteArray feed = "<feed xmlns='http://www.w3.org/2005/Atom' xml:base='https://blog.example/'>"
                            "<title>T</title><entry xml:base='2024/'><id>1</id><title>E</title>"
                            "<content type='html'>&lt;p onclick=x&gt;&lt;img src=\"a.png\"&gt;"
                            "&lt;script&gt;alert(1)&lt;/script&gt;&lt;/p&gt;</content></entry></feed>";
    const Run raw = run({u"--format"_s, u"json"_s, u"-"_s}, feed);
    QCOMPARE(raw.status, 0);
    // Guards the test itself: the script does reach the output when --sanitize is not given.
    QVERIFY(raw.out.contains("<script>"));
    const Run safe = run({u"--sanitize"_s, u"--format"_s, u"json"_s, u"-"_s}, feed);
    // The option depends on how the tool was built. A build without it must refuse it with a usage
    // error, and there is then nothing to test.
    if (safe.status == 2 && safe.err.contains("not available"))
        QSKIP("the tool is built without the HTML library");
    QCOMPARE(safe.status, 0);
    const QJsonObject item =
        QJsonDocument::fromJson(safe.out).object().value(u"items"_s).toArray().first().toObject();
    // The onclick attribute and the script with its text are gone. The image address went through
    // both bases: the feed's address, then "2024/", then "a.png".
    QCOMPARE(item.value(u"content"_s).toString(),
             u"<p><img src=\"https://blog.example/2024/a.png\"></p>"_s);
    QCOMPARE(item.value(u"title"_s).toString(), u"E"_s);
    const Run dump = run({u"--sanitize"_s, u"-"_s}, feed);
    QCOMPARE(dump.status, 0);
    // The dump is covered as well, and the check is broader: the word may not appear anywhere in
    // it.
    QVERIFY(!dump.out.contains("script"));
    // The format's own dump cannot be combined with --sanitize. The tool refuses the pair with
    // status 2 and does not print unchanged HTML.
    const Run specific = run({u"--sanitize"_s, u"--format"_s, u"specific"_s, u"-"_s}, feed);
    QCOMPARE(specific.status, 2);
}

// Creates a QCoreApplication, which provides the event loop that the server and the processes
// need, and requires no display.
QTEST_GUILESS_MAIN(tst_Tool)
#include "tst_tool.moc"
#include "support/fixtures.h"
