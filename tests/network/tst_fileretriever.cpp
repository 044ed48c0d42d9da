/*
 * Checks how FileRetriever turns a URL into file contents or an error code. Helpers write files
 * into a temporary directory and return their URLs, which the tests pass to retrieveData() while a
 * spy records dataRetrieved. The result arrives later through the event loop, so each test starts
 * the spy first and then waits. The signal carries the data and a success flag, and the reason for
 * a failure is read from errorCode() afterwards.
 */
#include <Orvelle/network/fileretriever.h>
#include <Orvelle/network/retrievererror.h>

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Orvelle::FileRetriever;

class tst_FileRetriever : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void retrieve_data();
    void retrieve();
    void unreadableFile();
    void abortDropsReport();

private:
    QUrl write(const QString &name, const QByteArray &data);
    QUrl writeRaw(const QByteArray &name, const QByteArray &data);

    QTemporaryDir dir;
    QList<QByteArray> rawPaths; // QDir cannot remove what QString cannot name
};

// Runs before any data function, so the files those write have a directory to go to.
void tst_FileRetriever::initTestCase()
{
    QVERIFY(dir.isValid());
}

// Runs while the temporary directory still exists; with these files gone, QTemporaryDir can remove
// the directory itself when the test object is destroyed.
void tst_FileRetriever::cleanupTestCase()
{
    for (const QByteArray &path : std::as_const(rawPaths))
        ::unlink(path.constData());
}

// Returns an empty URL on failure, which retrieve() checks for. The file is closed, and so
// flushed, when the function returns, before anything reads it.
QUrl tst_FileRetriever::write(const QString &name, const QByteArray &data)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return QUrl();
    return QUrl::fromLocalFile(file.fileName());
}

// Creates the file through POSIX calls because the name is raw bytes that would not survive a
// conversion to QString.
QUrl tst_FileRetriever::writeRaw(const QByteArray &name, const QByteArray &data)
{
    const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0)
        return QUrl();
    // Recorded before writing, so the file is removed even if the write fails.
    rawPaths.append(path);
    const bool written = ::write(descriptor, data.constData(), size_t(data.size())) == data.size();
    ::close(descriptor);
    if (!written)
        return QUrl();
    // Joins the two parts in encoded form: the byte E9 becomes %E9 and is never decoded to text on
    // the way.
    return QUrl::fromEncoded(
        QUrl::fromLocalFile(dir.path()).toEncoded() + '/' + name.toPercentEncoding());
}

void tst_FileRetriever::retrieve_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<qint64>("maximumSize");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("data");

    const QByteArray feed("<rss version=\"2.0\"><channel><title>T</title></channel></rss>");
    const QUrl feedUrl = write(u"feed.xml"_s, feed);
    // Equal to the default limit that retrieve() checks on a new retriever.
    const qint64 cap = 50 * 1024 * 1024;

    QTest::newRow("file") << feedUrl << cap << int(Orvelle::NoError) << feed;
    // The limit is inclusive: a file of exactly that size is delivered, and one byte less of room
    // refuses it with no partial data.
    QTest::newRow("at-cap") << feedUrl << qint64(feed.size()) << int(Orvelle::NoError) << feed;
    QTest::newRow("over-cap") << feedUrl << qint64(feed.size() - 1)
                              << int(Orvelle::SizeLimitExceeded) << QByteArray();
    // An empty file is a success with empty data, so the flag, not the data, tells it from a
    // failure.
    QTest::newRow("empty-file") << write(u"empty.xml"_s, QByteArray()) << cap
                                << int(Orvelle::NoError) << QByteArray();
    QTest::newRow("missing") << QUrl::fromLocalFile(dir.filePath(u"none.xml"_s)) << cap
                             << int(Orvelle::FileNotFound) << QByteArray();
    QTest::newRow("directory") << QUrl::fromLocalFile(dir.path()) << cap << int(Orvelle::NotAFile)
                               << QByteArray();
    // A device never ends: it must be refused, not read.
    QTest::newRow("device") << QUrl::fromLocalFile(u"/dev/zero"_s) << cap << int(Orvelle::NotAFile)
                            << QByteArray();
    // Not UTF-8, so no QString can name it: the URL's percent-encoding carries the bytes.
    QTest::newRow("issue-24-name-not-utf8") << writeRaw("caf\xe9.xml", feed) << cap
                                            << int(Orvelle::NoError) << feed;
    QTest::newRow("http-url") << QUrl(u"http://127.0.0.1/feed.xml"_s) << cap
                              << int(Orvelle::UnsupportedScheme) << QByteArray();
    QTest::newRow("bare-path") << QUrl(feedUrl.toLocalFile()) << cap
                               << int(Orvelle::UnsupportedScheme) << QByteArray();
}

void tst_FileRetriever::retrieve()
{
    QFETCH(QUrl, url);
    QFETCH(qint64, maximumSize);
    QFETCH(int, code);
    QFETCH(QByteArray, data);
    QVERIFY(!url.isEmpty());

    FileRetriever retriever;
    QCOMPARE(retriever.maximumSize(), qint64(50 * 1024 * 1024));
    retriever.setMaximumSize(maximumSize);
    QSignalSpy spy(&retriever, &Orvelle::DataRetriever::dataRetrieved);
    retriever.retrieveData(url);
    QCOMPARE(spy.size(), 0); // never from inside retrieveData()
    // Runs the event loop until the report arrives or the wait times out.
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(1).toBool(), code == Orvelle::NoError);
    QCOMPARE(retriever.errorCode(), code);
    QCOMPARE(spy.at(0).at(0).toByteArray(), data);
}

void tst_FileRetriever::unreadableFile()
{
    const QUrl url = write(u"secret.xml"_s, "<rss/>");
    QVERIFY(QFile::setPermissions(url.toLocalFile(), QFileDevice::WriteOwner));
    // Root reads any file: read it as an unprivileged user instead, for this test only.
    const bool root = ::geteuid() == 0;
    if (root) {
        // The other user needs the execute bit to pass through the directory; without it the file
        // could not be reached at all, and its own permissions would not be what is tested.
        QVERIFY(QFile::setPermissions(dir.path(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                | QFileDevice::ExeOther));
        // The group changes first, because after giving up the root user id the process may no
        // longer change it.
        if (::setegid(65534) != 0 || ::seteuid(65534) != 0)
            QSKIP("running as root without the right to become another user");
    }
    // Runs on every return below, including a failed check. The user id goes back first, since
    // root rights are needed to restore the group. Carrying on as the wrong user would upset later
    // tests, so failure is fatal.
    const auto restore = qScopeGuard([root] {
        if (root && (::seteuid(0) != 0 || ::setegid(0) != 0))
            qFatal("cannot become root again");
    });
    FileRetriever retriever;
    QSignalSpy spy(&retriever, &Orvelle::DataRetriever::dataRetrieved);
    retriever.retrieveData(url);
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(1).toBool(), false);
    QCOMPARE(retriever.errorCode(), int(Orvelle::FileNotReadable));
}

void tst_FileRetriever::abortDropsReport()
{
    const QUrl url = write(u"abort.xml"_s, "<rss/>");
    FileRetriever retriever;
    QSignalSpy spy(&retriever, &Orvelle::DataRetriever::dataRetrieved);
    retriever.retrieveData(url);
    retriever.abort();
    // Gives a report still waiting in the event loop its chance to arrive, so a count of 0 shows
    // that abort() dropped it.
    QCoreApplication::processEvents();
    QCOMPARE(spy.size(), 0);

    // Aborting must not spoil the retriever: the same object delivers the next request, and
    // exactly one report is counted.
    retriever.retrieveData(url);
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray("<rss/>"));
}

QTEST_GUILESS_MAIN(tst_FileRetriever)
#include "tst_fileretriever.moc"
