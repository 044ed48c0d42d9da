// The tool over many sources: lists read as they are consumed, OPML in and out, and the state
// kept across runs, against a server on 127.0.0.1.
#include <Orvelle/opml/document.h>
#include "support/process.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

QByteArray feed(const QByteArray &title)
{
    return "<rss version=\"2.0\"><channel><title>" + title
        + "</title><link>http://example.org/" + title.toLower()
        + "</link><item><title>one</title></item></channel></rss>";
}

// Answers each request from a table of paths, then closes the connection.
class HttpServer
{
public:
    // Routes are written as brace lists without field names, as in { 200, body, {}, {}, 0, false
    // }, so the order of the fields must stay as it is.
    struct Route
    {
        int status = 200;
        QByteArray body;
        QByteArray headers; // more header lines, each ending in CRLF
        QByteArray etag; // a request that sends it back gets a 304
        // Time between reading the request and writing the reply.
        int delayMsecs = 0;
        // The request is recorded but gets no reply, and the server leaves the connection open.
        bool hang = false;
    };

    bool start()
    {
        // The connection is made before listening starts, so the first client cannot be missed.
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { accept(); });
        // Port 0 lets the system choose a free port, so url() is of use only after this has
        // succeeded.
        return m_server.listen(QHostAddress::LocalHost, 0);
    }
    QString url(const QString &path) const
    {
        return u"http://127.0.0.1:%1%2"_s.arg(m_server.serverPort()).arg(path);
    }
    void route(const QByteArray &path, const Route &route) { m_routes.insert(path, route); }

    // answer() appends to both lists together, so one index means the same request in each. A test
    // that pairs them has to clear both at once.
    QList<QByteArray> requests; // paths in the order asked for
    QList<QByteArray> heads; // request heads, lower case

private:
    void accept()
    {
        // One signal may stand for several waiting connections, so they are taken until none is
        // left.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(&m_server);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // A request head may arrive in pieces; they are gathered per socket until the
                // blank line that ends the head.
                QByteArray &buffer = m_buffers[socket];
                buffer += socket->readAll();
                if (buffer.contains("\r\n\r\n"))
                    answer(socket, buffer);
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void answer(QTcpSocket *socket, const QByteArray &request)
    {
        // The request refers to the entry in m_buffers, so the head and the path are copied out
        // before that entry is removed.
        const QByteArray head = request.left(request.indexOf("\r\n\r\n")).toLower();
        // The second word of the request line: "GET /a.xml HTTP/1.1" gives "/a.xml".
        const QByteArray path = request.left(request.indexOf("\r\n")).split(' ').value(1);
        m_buffers.remove(socket);
        requests.append(path);
        heads.append(head);
        // A path without a route is answered with a 404, which is how /missing.xml fails in the
        // list tests.
        Route route = m_routes.value(path, Route { 404, "not found", {}, {}, 0, false });
        // Placed after the request has been recorded, so a test can see that a hanging request
        // arrived.
        if (route.hang)
            return;
        // The head was lowered, so the tag is lowered as well. The CRLF in front ties the match to
        // the start of a header line.
        if (!route.etag.isEmpty() && head.contains("\r\nif-none-match: " + route.etag.toLower())) {
            route.status = 304;
            route.body.clear();
        }
        // Built after the 304 case has emptied the body, so that Content-Length is 0 there. The
        // ETag line is sent with a 304 too.
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(route.status)
            + " Whatever\r\nContent-Type: application/rss+xml\r\nContent-Length: "
            + QByteArray::number(route.body.size()) + "\r\n" + route.headers
            + (route.etag.isEmpty() ? QByteArray() : "ETag: " + route.etag + "\r\n")
            + "Connection: close\r\n\r\n" + route.body;
        // With the socket as context, the timer does nothing if the socket is destroyed during the
        // delay. The reply is captured by value, as this function has long returned by then.
        QTimer::singleShot(route.delayMsecs, socket, [socket, reply] {
            socket->write(reply);
            // The socket closes after the pending bytes are written, so the reply is not cut
            // short.
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QHash<QByteArray, Route> m_routes;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

using Run = TestSupport::ProcessRun;

QList<QJsonObject> jsonLines(const QByteArray &out)
{
    // One JSON object per line. The newline at the end of the output leaves an empty last piece,
    // which is skipped; a line that is not JSON becomes an empty object and so shows up as an
    // empty title.
    QList<QJsonObject> objects;
    for (const QByteArray &line : out.split('\n')) {
        if (!line.isEmpty())
            objects.append(QJsonDocument::fromJson(line).object());
    }
    return objects;
}

QStringList titles(const QByteArray &out)
{
    QStringList list;
    for (const QJsonObject &object : jsonLines(out))
        list.append(object.value(u"title"_s).toString());
    return list;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened looks the same as an empty one, so callers compare the contents
    // with something that is not empty or check them in another way.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Opening with WriteOnly alone cuts an existing file to nothing, so a file can be rewritten
    // for each data row.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The temporary directory and the server are shared by all tests of the class. Each state test
// uses a state file of its own, and the tests that examine requests clear the record first or look
// for a path no other test asks for.
class tst_Subscriptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void usageErrors_data();
    void usageErrors();
    void sourcesFrom_data();
    void sourcesFrom();
    void sourcesReadAsConsumed();
    void opmlIn();
    void opmlOut();
    void opmlErrors_data();
    void opmlErrors();
    void state();
    void notModifiedKeepsFeedHints();
    void stateErrors_data();
    void stateErrors();
    void killLeavesOldState();

private:
    Run run(const QStringList &arguments, const QByteArray &input = QByteArray());
    QString path(const QString &name) const { return QDir(m_temp.path()).filePath(name); }

    QTemporaryDir m_temp;
    HttpServer m_server;
};

void tst_Subscriptions::initTestCase()
{
    // A failure in initTestCase() makes Qt Test skip the other tests, so a missing tool is
    // reported once.
    QVERIFY(QFile::exists(QStringLiteral(ORVELLE_TOOL_PATH)));
    QVERIFY(m_temp.isValid());
    QVERIFY(m_server.start());
    for (const char *name : { "tides", "ferries", "gone", "top", "a", "b", "c" })
        m_server.route(QByteArray("/") + name + ".xml", { 200, feed(name), {}, {}, 0, false });
    // Answers last, though asked first.
    m_server.route("/slow.xml", { 200, feed("slow"), {}, {}, 300, false });
    // Keeps a run of the tool going until it is killed.
    m_server.route("/hang.xml", { 200, {}, {}, {}, 0, true });
    // The quotes belong to the tag: the same text is expected in the state file and in
    // If-None-Match.
    m_server.route("/validated.xml", { 200, feed("validated"), {}, "\"v1\"", 0, false });
    m_server.route("/moved.xml", { 301, "moved", "Location: /target.xml\r\n", {}, 0, false });
    m_server.route("/target.xml", { 200, feed("target"), {}, {}, 0, false });
    // Asks the client to wait two hours, which state() looks for in the time of the next fetch.
    m_server.route("/busy.xml", { 503, "busy", "Retry-After: 7200\r\n", {}, 0, false });
    // Has no ETag, so an unchanged document can be told only by its content.
    m_server.route("/same.xml", { 200, feed("same"), {}, {}, 0, false });
    // The ttl of RSS counts minutes: 360 are the six hours that notModifiedKeepsFeedHints()
    // expects.
    m_server.route("/six-hourly.xml",
        { 200, "<rss version=\"2.0\"><channel><title>six</title><ttl>360</ttl></channel></rss>", {},
            "\"v6\"", 0, false });

    // The port is known only now, so the fixture carries a placeholder. An empty path gives the
    // address without a slash at its end.
    QByteArray opml = readFile(QFINDTESTDATA("data/subscriptions.opml"));
    opml.replace("@BASE@", m_server.url(QString()).toUtf8());
    QVERIFY(writeFile(path(u"subscriptions.opml"_s), opml));
}

Run tst_Subscriptions::run(const QStringList &arguments, const QByteArray &input)
{
    return TestSupport::runProcess(QStringLiteral(ORVELLE_TOOL_PATH), arguments, input);
}

void tst_Subscriptions::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("force-without-state") << QStringList { u"--force"_s, u"a.xml"_s }
                                         << QByteArray("--force needs --state");
    QTest::newRow("two-lists") << QStringList { u"--opml"_s, u"a"_s, u"--sources-from"_s, u"b"_s }
                               << QByteArray("cannot be combined");
    QTest::newRow("list-and-source") << QStringList { u"--sources-from"_s, u"-"_s, u"a.xml"_s }
                                     << QByteArray("SOURCE cannot be given");
    QTest::newRow("state-on-stdout") << QStringList { u"--state"_s, u"-"_s, u"a.xml"_s }
                                     << QByteArray("--state needs a file name");
    // The one row here that is not a usage error: the command line is fine, but the list cannot be
    // read, so usageErrors() expects another status.
    QTest::newRow("missing-list") << QStringList { u"--sources-from"_s, u"/nonexistent/list"_s }
                                  << QByteArray("cannot read the source list /nonexistent/list");
}

void tst_Subscriptions::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    const Run result = run(arguments);
    // 2 stands for a wrong command line and 3 for input that could not be read; the start of the
    // message picks between them.
    QCOMPARE(result.status, message.startsWith("cannot read") ? 3 : 2);
    QVERIFY2(result.err.contains(message), result.err.constData());
    QVERIFY(result.out.isEmpty());
}

void tst_Subscriptions::sourcesFrom_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("jobs");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("errors");

    // A lambda, because the port is chosen at run time and cannot be part of a constant row.
    const auto url = [this](const char *path) { return m_server.url(QLatin1String(path)).toUtf8(); };
    // Of these five lines one is a comment, one is blank and one is a commented-out address. The
    // two left carry spaces around the address or a CRLF, which must not become part of it.
    QTest::newRow("comments-and-blanks") << "# feeds\n\n  " + url("/a.xml") + "  \n#" + url("/b.xml")
            + "\n" + url("/c.xml") + "\r\n"
                                         << u"2"_s << QStringList { u"a"_s, u"c"_s } << 0
                                         << QByteArray();
    // Four jobs for three sources let all of them run at once; /slow.xml answers 300 ms late and
    // still has to be printed first.
    QTest::newRow("slow-first-keeps-order")
        << url("/slow.xml") + "\n" + url("/a.xml") + "\n" + url("/b.xml") + "\n" << u"4"_s
        << QStringList { u"slow"_s, u"a"_s, u"b"_s } << 0 << QByteArray();
    // The last address has no newline after it and must be read all the same.
    QTest::newRow("one-job") << url("/a.xml") + "\n" + url("/b.xml") << u"1"_s
                             << QStringList { u"a"_s, u"b"_s } << 0 << QByteArray();
    QTest::newRow("bad-lines-reported-others-read")
        << "ftp://example.org/x\n" + url("/a.xml") + "\n-\n" + url("/missing.xml") + "\n"
        << u"3"_s << QStringList { u"a"_s } << 3
        << QByteArray("orvelle: line 1: unsupported URL scheme 'ftp' (use a file path, file:, "
                      "http: or https:)\norvelle: line 3: standard input (-) cannot be a source "
                      "in a list\norvelle: cannot load " + url("/missing.xml")
            + ": the server answered with HTTP status 404 (retriever error 404)\n");
    QTest::newRow("empty-list") << QByteArray() << u"2"_s << QStringList() << 0 << QByteArray();
    // 70000 bytes exceed the limit of 65536. The whole line is dropped, and reading goes on with
    // the next one.
    QTest::newRow("line-too-long") << QByteArray(70000, 'x') + "\n" + url("/a.xml") << u"2"_s
                                   << QStringList { u"a"_s } << 2
                                   << QByteArray("orvelle: line 1: longer than 65536 bytes\n");
}

void tst_Subscriptions::sourcesFrom()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, jobs);
    QFETCH(QStringList, titles);
    QFETCH(int, status);
    QFETCH(QByteArray, errors);
    const Run fromStdin
        = run({ u"--sources-from"_s, u"-"_s, u"--format"_s, u"json"_s, u"--jobs"_s, jobs }, list);
    // Compared before the status, so that a failing run shows what it said.
    QCOMPARE(fromStdin.err, errors);
    QCOMPARE(fromStdin.status, status);
    // The fetched variable hides the function of the same name, hence the leading colons.
    QCOMPARE(::titles(fromStdin.out), titles);
    for (const QJsonObject &line : jsonLines(fromStdin.out))
        QVERIFY(line.value(u"source"_s).toString().startsWith(m_server.url(u"/"_s)));

    // The same list from a file must give the same status and output as from standard input.
    QVERIFY(writeFile(path(u"list.txt"_s), list));
    const Run fromFile = run({ u"--sources-from"_s, path(u"list.txt"_s), u"--format"_s, u"json"_s,
        u"--jobs"_s, jobs });
    QCOMPARE(fromFile.status, status);
    QCOMPARE(fromFile.out, fromStdin.out);
}

void tst_Subscriptions::sourcesReadAsConsumed()
{
    // The first line is answered while the list is still open: nothing waits for its end.
    QProcess process;
    process.start(QStringLiteral(ORVELLE_TOOL_PATH),
        { u"--sources-from"_s, u"-"_s, u"--format"_s, u"json"_s, u"--jobs"_s, u"2"_s });
    QVERIFY(process.waitForStarted());
    process.write(m_server.url(u"/a.xml"_s).toUtf8() + "\n");
    QByteArray out;
    // The macro evaluates the expression again and again, so out gathers what arrives between
    // tries. It also runs the event loop, without which the server in this process could not
    // answer.
    QTRY_VERIFY_WITH_TIMEOUT((out += process.readAllStandardOutput()).contains('\n'), 20000);
    QCOMPARE(titles(out), QStringList { u"a"_s });
    // Sent only after the first answer has been seen, with the tool still running.
    process.write(m_server.url(u"/b.xml"_s).toUtf8() + "\n");
    // The end of input is what lets the tool finish.
    process.closeWriteChannel();
    // Polling keeps the event loop running for the second request; a blocking waitForFinished()
    // would leave the server unable to answer it.
    QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 20000);
    out += process.readAllStandardOutput();
    QCOMPARE(process.exitCode(), 0);
    // The extra parentheses keep the commas inside the braces from being read as macro arguments.
    QCOMPARE(titles(out), (QStringList { u"a"_s, u"b"_s }));
}

void tst_Subscriptions::opmlIn()
{
    const Run result = run({ u"--opml"_s, path(u"subscriptions.opml"_s), u"--format"_s, u"json"_s });
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.status, 0);
    const QList<QJsonObject> lines = jsonLines(result.out);
    QStringList seen;
    // Title and folder path in one string: "tides@News/Local" is nested two deep, while "top@" has
    // no folder.
    for (const QJsonObject &line : lines)
        seen.append(line.value(u"title"_s).toString() + u'@'
            + line.value(u"folder"_s).toVariant().toStringList().join(u'/'));
    // The commented-out folder is left out.
    QCOMPARE(seen, (QStringList { u"tides@News/Local"_s, u"ferries@News"_s, u"top@"_s }));
}

void tst_Subscriptions::opmlOut()
{
    const Run result = run({ u"--opml"_s, path(u"subscriptions.opml"_s), u"--format"_s, u"opml"_s });
    QCOMPARE(result.status, 0);
    Orvelle::Opml::ReadError error;
    // The output is read back with the library's own reader, so the test depends on the content
    // and not on the layout of the XML.
    const Orvelle::Opml::Document document = Orvelle::Opml::Document::read(result.out, &error);
    QCOMPARE(error.code, Orvelle::Opml::ErrorCode::NoError);
    QCOMPARE(document.title(), u"My feeds"_s);
    QStringList seen;
    // Folder path, text, feed address and page address in one string, so a feed in the wrong
    // folder or order fails as well. The expected page addresses are the links that feed() writes.
    for (const Orvelle::Opml::Outline &outline : document.feeds())
        seen.append((outline.folderPath() + QStringList { outline.text(), outline.xmlUrl(),
                         outline.htmlUrl() })
                .join(u'|'));
    QCOMPARE(seen,
        (QStringList { u"News|Local|tides|%1|http://example.org/tides"_s.arg(m_server.url(u"/tides.xml"_s)),
            u"News|ferries|%1|http://example.org/ferries"_s.arg(m_server.url(u"/ferries.xml"_s)),
            u"top|%1|http://example.org/top"_s.arg(m_server.url(u"/top.xml"_s)) }));

    // The feeds a page offers, with --list-feeds.
    const QByteArray page = "<html><head><link rel=\"alternate\" type=\"application/rss+xml\" "
                            "title=\"Tides &amp; more\" href=\"/tides.xml\"></head></html>";
    QVERIFY(writeFile(path(u"page.html"_s), page));
    const Run listed = run({ u"--list-feeds"_s, u"--format"_s, u"opml"_s, path(u"page.html"_s) });
    QCOMPARE(listed.status, 0);
    const QList<Orvelle::Opml::Outline> offered
        = Orvelle::Opml::Document::read(listed.out).feeds();
    // QCOMPARE leaves the test on failure, so at(0) below is not reached with an empty list.
    QCOMPARE(offered.size(), 1);
    // The page has &amp; in the title, so the text must have been decoded and not escaped twice.
    QCOMPARE(offered.at(0).text(), u"Tides & more"_s);
    // The page is a local file, so "/tides.xml" is resolved against its file: address and not
    // against the test server.
    QCOMPARE(offered.at(0).xmlUrl(), u"file:///tides.xml"_s);
}

void tst_Subscriptions::opmlErrors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("rss-not-opml") << feed("x") << 4 << u"is not a subscription list"_s;
    QTest::newRow("not-xml") << QByteArray("hello") << 4 << u"not well-formed"_s;
    // Ten thousand elements are opened and none is closed. The message has to be about depth, so
    // the limit must be met before the missing end tags are noticed.
    QTest::newRow("deep") << QByteArray("<opml><body>") + QByteArray("<outline>").repeated(10000)
                          << 4 << u"nest deeper"_s;
}

void tst_Subscriptions::opmlErrors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, message);
    QVERIFY(writeFile(path(u"bad.opml"_s), bytes));
    const Run result = run({ u"--opml"_s, path(u"bad.opml"_s) });
    QCOMPARE(result.status, status);
    // With many sources in use, the message has to name the file as well as the reason.
    QVERIFY2(result.err.contains(message.toUtf8()) && result.err.contains("bad.opml"),
        result.err.constData());
    QVERIFY(result.out.isEmpty());
    const Run missing = run({ u"--opml"_s, path(u"no-such.opml"_s) });
    // A file that cannot be read gives 3, while one that is read but is no valid list gives 4.
    QCOMPARE(missing.status, 3);
}

void tst_Subscriptions::state()
{
    const QString state = path(u"state.json"_s);
    // The first run has to start without any state.
    QFile::remove(state);
    QByteArray list;
    for (const char *name : { "/validated.xml", "/moved.xml", "/busy.xml", "/same.xml" })
        list += m_server.url(QLatin1String(name)).toUtf8() + '\n';
    const QStringList arguments { u"--sources-from"_s, u"-"_s, u"--format"_s, u"json"_s,
        u"--state"_s, state };

    // First run: everything is loaded; the busy server is reported.
    m_server.requests.clear();
    const Run first = run(arguments, list);
    // One failed source decides the status, although the other three were loaded and printed.
    QCOMPARE(first.status, 3);
    // The second title is "target": the redirect was followed, and the output keeps the order of
    // the list.
    QCOMPARE(titles(first.out), (QStringList { u"validated"_s, u"target"_s, u"same"_s }));
    QVERIFY(first.err.contains("HTTP status 503"));
    // Entries are keyed by the address given in the list, even when the feed has moved.
    const QJsonObject sources
        = QJsonDocument::fromJson(readFile(state)).object().value(u"sources"_s).toObject();
    // The busy source has an entry too, which holds its failure count and the time of the next
    // try.
    QCOMPARE(sources.size(), 4);
    const QJsonObject validated = sources.value(m_server.url(u"/validated.xml"_s)).toObject();
    QCOMPARE(validated.value(u"etag"_s).toString(), u"\"v1\""_s);
    // The entry keeps its old key and records the new address, which is what the forced run below
    // asks for.
    QCOMPARE(sources.value(m_server.url(u"/moved.xml"_s)).toObject().value(u"url"_s).toString(),
        m_server.url(u"/target.xml"_s));
    const QJsonObject busy = sources.value(m_server.url(u"/busy.xml"_s)).toObject();
    QCOMPARE(busy.value(u"failures"_s).toInt(), 1);
    const qint64 retry = QDateTime::fromString(busy.value(u"nextFetch"_s).toString(), Qt::ISODate)
                             .toSecsSinceEpoch();
    // The time lies 7200 seconds after the fetch, not after this check, so a minute is allowed for
    // what passed in between. Checked two seconds later, it must be at least 7142 seconds after
    // the fetch.
    QVERIFY(retry >= QDateTime::currentSecsSinceEpoch() + 7200 - 60);

    // Nothing is due: nothing is asked for, nothing printed, the state stays.
    m_server.requests.clear();
    const Run notDue = run(arguments, list);
    // The failure of the earlier run is not reported again while the source waits.
    QCOMPARE(notDue.status, 0);
    QVERIFY(notDue.out.isEmpty());
    QVERIFY(notDue.err.isEmpty());
    QVERIFY(m_server.requests.isEmpty());

    // Forced: the validator is sent back (304, not printed), the moved feed is asked for at
    // its new address, and the unchanged document without validators is not printed either.
    m_server.requests.clear();
    m_server.heads.clear();
    const Run forced = run(arguments + QStringList { u"--force"_s }, list);
    // The busy server is asked again and fails again, which sets the status even though the rest
    // is unmodified.
    QCOMPARE(forced.status, 3);
    QVERIFY(forced.out.isEmpty());
    QVERIFY(m_server.requests.contains("/target.xml"));
    QVERIFY(!m_server.requests.contains("/moved.xml"));
    // Both lists were cleared just before this run, so the position of the path in one finds its
    // head in the other.
    QVERIFY(m_server.heads.value(m_server.requests.indexOf("/validated.xml"))
                .contains("if-none-match: \"v1\""));
    QVERIFY(forced.err.contains("not modified (HTTP 304)"));
    QVERIFY(forced.err.contains("not modified (the same document as before)"));
    const QJsonObject after
        = QJsonDocument::fromJson(readFile(state)).object().value(u"sources"_s).toObject();
    // The count goes from 1 to 2, so it is carried over from the state file and not started
    // afresh.
    QCOMPARE(after.value(m_server.url(u"/busy.xml"_s)).toObject().value(u"failures"_s).toInt(), 2);
    QCOMPARE(after.value(m_server.url(u"/validated.xml"_s)).toObject().value(u"etag"_s).toString(),
        u"\"v1\""_s);
}

void tst_Subscriptions::notModifiedKeepsFeedHints()
{
    // The feed asks for six hours; a 304 has no feed to ask, and keeps to what it said.
    const QString state = path(u"hints-state.json"_s);
    QFile::remove(state);
    const QStringList arguments { u"--state"_s, state, m_server.url(u"/six-hourly.xml"_s) };
    // Seconds from now until the next fetch, read afresh from the state file at each call, so it
    // can be compared before and after the second run.
    const auto nextFetch = [&state, this] {
        const QJsonObject entry = QJsonDocument::fromJson(readFile(state))
                                      .object()
                                      .value(u"sources"_s)
                                      .toObject()
                                      .value(m_server.url(u"/six-hourly.xml"_s))
                                      .toObject();
        return QDateTime::fromString(entry.value(u"nextFetch"_s).toString(), Qt::ISODate)
                   .toSecsSinceEpoch()
            - QDateTime::currentSecsSinceEpoch();
    };
    QCOMPARE(run(arguments).status, 0);
    // Six hours are 21600 seconds; one minute is allowed for the time since the fetch, so the
    // result must be above 21540.
    QVERIFY(nextFetch() > 6 * 3600 - 60);
    const Run again = run(arguments + QStringList { u"--force"_s });
    // The only source was not modified, which has a status of its own, different from the 0 of a
    // run that printed something.
    QCOMPARE(again.status, 5);
    QVERIFY(again.err.contains("HTTP 304"));
    // The 304 has no body and so no ttl. The six hours can come only from what the first run
    // stored.
    QVERIFY(nextFetch() > 6 * 3600 - 60);
}

void tst_Subscriptions::stateErrors_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("message");
    // Cut off in the middle of a key, as a write broken off halfway would leave it.
    QTest::newRow("truncated") << QByteArray("{\"format\": \"orvelle-state\", \"version\": 1, \"sour")
                               << u"is damaged"_s;
    // An empty file is an error, unlike a missing one, which starts a new state.
    QTest::newRow("empty") << QByteArray() << u"is damaged"_s;
    QTest::newRow("not-json") << QByteArray("etag=\"v1\"\n") << u"is damaged"_s;
    // Valid JSON that lacks the format name, so it is refused as a foreign file and not as a
    // damaged one.
    QTest::newRow("other-json") << QByteArray("{\"sources\": {}}") << u"is not an orvelle state file"_s;
    QTest::newRow("other-version") << QByteArray("{\"format\": \"orvelle-state\", \"version\": 2, "
                                                 "\"sources\": {}}")
                                   << u"is of version 2"_s;
    // Format and version are right, but failures is a string where a number belongs; the message
    // has to name the entry.
    QTest::newRow("bad-entry") << QByteArray("{\"format\": \"orvelle-state\", \"version\": 1, "
                                             "\"sources\": {\"x\": {\"failures\": \"many\"}}}")
                               << u"the entry of x cannot be read"_s;
}

void tst_Subscriptions::stateErrors()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    const QString state = path(u"broken-state.json"_s);
    QVERIFY(writeFile(state, contents));
    // Earlier tests asked for /a.xml too, so the record must be empty for the check below to mean
    // anything.
    m_server.requests.clear();
    const Run result = run({ u"--state"_s, state, m_server.url(u"/a.xml"_s) });
    QCOMPARE(result.status, 3);
    QVERIFY2(result.err.contains(message.toUtf8()) && result.err.contains(state.toUtf8()),
        result.err.constData());
    QVERIFY(result.out.isEmpty());
    // The state has to be read before any source is asked for, so a bad state file costs no
    // request.
    QVERIFY(m_server.requests.isEmpty());
    QCOMPARE(readFile(state), contents); // never reset
}

void tst_Subscriptions::killLeavesOldState()
{
    const QString state = path(u"kill-state.json"_s);
    QFile::remove(state);
    const Run first = run({ u"--state"_s, state, m_server.url(u"/a.xml"_s) });
    QCOMPARE(first.status, 0);
    const QByteArray before = readFile(state);
    // Makes sure there is a state to lose; otherwise the comparison after the kill could be
    // between two empty results.
    QVERIFY(before.contains("/a.xml"));

    QProcess process;
    // Two jobs let /b.xml be loaded while /hang.xml holds the run open, so the kill comes before
    // the run can complete.
    process.start(QStringLiteral(ORVELLE_TOOL_PATH),
        { u"--state"_s, state, u"--force"_s, u"--jobs"_s, u"2"_s, m_server.url(u"/b.xml"_s),
            m_server.url(u"/hang.xml"_s) });
    QVERIFY(process.waitForStarted());
    // No other test asks for this path, so the record needs no clearing. Waiting for it shows that
    // the run is under way, and the wait keeps the server's event loop going.
    QTRY_VERIFY_WITH_TIMEOUT(m_server.requests.contains("/hang.xml"), 20000);
    process.kill();
    // The process must be gone before its files are looked at.
    QVERIFY(process.waitForFinished());
    // Byte for byte the old state, so nothing of the broken run may have reached the file.
    QCOMPARE(readFile(state), before);
    // A temporary file beside the state file would match this pattern; none may remain.
    const QStringList left = QDir(m_temp.path()).entryList({ u"kill-state.json.tmp*"_s });
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
    // The next run reads it and takes the lock the killed one held.
    const Run next = run({ u"--state"_s, state, u"--force"_s, m_server.url(u"/a.xml"_s) });
    // The status for an unmodified source: /a.xml has no validator, so this shows that the old
    // state was read and its document recognised. Without that state the result would be 0, as in
    // the first run.
    QCOMPARE(next.status, 5);
}

// Supplies the QCoreApplication whose event loop drives both the server's sockets and QProcess,
// without needing a display.
QTEST_GUILESS_MAIN(tst_Subscriptions)
#include "tst_subscriptions.moc"
