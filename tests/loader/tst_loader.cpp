/*
 * Runs loaders against a retriever that reports only when a test tells it to, and checks what a
 * receiver sees while the completion signal is delivered. A small XML format registered in
 * initTestCase() sends short documents through the real parser collection and mapper. loadFrom()
 * hands the retriever to the loader, which deletes it on completion, signals one result and then
 * deletes itself from the event loop. Tests therefore hold both in QPointers where they check
 * lifetimes, read results from the receiver, and run the deferred deletions by hand.
 */
#include <Orvelle/core/abstractparser.h>
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/documentvisitor.h>
#include <Orvelle/core/mapper.h>
#include <Orvelle/core/parsercollection.h>
#include <Orvelle/core/specificdocument.h>
#include <Orvelle/loader/dataretriever.h>
#include <Orvelle/loader/loader.h>
#include <Orvelle/model/feed.h>

#include <QCoreApplication>
#include <QDomDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <atomic>

using namespace Qt::StringLiterals;
using Orvelle::ErrorCode;
using Orvelle::FeedPtr;
using Orvelle::Loader;

namespace {

// A format of the test's own: <loadertest title="..."/> is a feed, valid="false" makes it invalid.
class TestDocument : public Orvelle::SpecificDocument
{
public:
    TestDocument(const QString &title, bool valid)
        : title(title)
        , valid(valid)
    {
    }
    // No visitor is served: the tests look at documents only through the feed.
    bool accept(Orvelle::DocumentVisitor *) override { return false; }
    // Decides between a feed and the InvalidDocument error; it is false only for a root with
    // valid="false".
    bool isValid() const override { return valid; }
    // Also the way the title reaches the feed: TestFeed holds the document by its base class,
    // which it asks for debugInfo().
    QString debugInfo() const override { return title; }

    QString title;
    bool valid;
};

// Stands for "no image" as an object whose isNull() is true, so callers of image() and icon() get
// a pointer they can follow.
class NullImage : public Orvelle::Image
{
public:
    bool isNull() const override { return true; }
    QString url() const override { return QString(); }
    QString title() const override { return QString(); }
    QString link() const override { return QString(); }
    QString description() const override { return QString(); }
    unsigned int width() const override { return 0; }
    unsigned int height() const override { return 0; }
};

// Only the title and the document carry data; the other accessors return empty values to satisfy
// the interface.
class TestFeed : public Orvelle::Feed
{
public:
    explicit TestFeed(const Orvelle::SpecificDocumentPtr &document)
        : document(document)
    {
    }
    Orvelle::SpecificDocumentPtr specificDocument() const override { return document; }
    QList<Orvelle::ItemPtr> items() const override { return {}; }
    QList<Orvelle::CategoryPtr> categories() const override { return {}; }
    QString title() const override { return document->debugInfo(); }
    QString link() const override { return QString(); }
    QString description() const override { return QString(); }
    Orvelle::ImagePtr image() const override { return Orvelle::ImagePtr(new NullImage); }
    Orvelle::ImagePtr icon() const override { return Orvelle::ImagePtr(new NullImage); }
    QList<Orvelle::PersonPtr> authors() const override { return {}; }
    QString language() const override { return QString(); }
    QString copyright() const override { return QString(); }
    QMultiMap<QString, QDomElement> additionalProperties() const override { return {}; }

    // A shared pointer, so the document lives as long as the feed that reads its title from it.
    Orvelle::SpecificDocumentPtr document;
};

class TestParser : public Orvelle::AbstractParser
{
public:
    bool accept(const Orvelle::DocumentSource &source) const override
    {
        // The root element's name alone decides. A document without a root has an empty tag name
        // and is left to the other parsers.
        return source.asDomDocument().documentElement().tagName() == "loadertest"_L1;
    }
    Orvelle::SpecificDocumentPtr parse(const Orvelle::DocumentSource &source) const override
    {
        const QDomElement root = source.asDomDocument().documentElement();
        // Only the exact text false makes the document invalid. A missing attribute reads as an
        // empty string, so <loadertest title="x"/> is valid.
        return Orvelle::SpecificDocumentPtr(
            new TestDocument(root.attribute(u"title"_s), root.attribute(u"valid"_s) != "false"_L1));
    }
    QString format() const override { return u"loadertest"_s; }
};

class TestMapper : public Orvelle::Mapper<Orvelle::Feed>
{
public:
    FeedPtr map(Orvelle::SpecificDocumentPtr document) const override
    {
        return FeedPtr(new TestFeed(document));
    }
};

// Reports only when the test says so, or from inside retrieveData()/abort() when asked to.
class FakeRetriever : public Orvelle::DataRetriever
{
    Q_OBJECT
public:
    // OnRequest stays silent until the test calls report(). The other two emit the signal while
    // the loader is still inside its own call to retrieveData() or abort(), which tests that the
    // loader copes with being called back that early.
    enum Mode { OnRequest, InsideRetrieve, InsideAbort };
    explicit FakeRetriever(Mode mode = OnRequest, const QByteArray &data = QByteArray(),
        bool success = true, int code = 0)
        : mode(mode)
        , data(data)
        , success(success)
        , code(code)
    {
    }

    void retrieveData(const QUrl &url) override
    {
        // Noted before any report, because the report below may end with this object deleted.
        requested.append(url);
        if (mode == InsideRetrieve)
            report(data, success, code);
    }
    int errorCode() const override { return code; }
    Orvelle::FetchInfo fetchInfo() const override { return info; }
    void abort() override
    {
        // The counter is optional; only tests that count aborts set the pointer.
        if (aborts)
            ++*aborts;
        if (mode == InsideAbort)
            report(data, success, code);
    }
    // Plays the end of a transfer, with the outcome chosen by the caller. The bytes may be this
    // object's own data member, as in retrieverReportsOwnBuffer().
    void report(const QByteArray &bytes, bool ok, int errorCode)
    {
        // Stored before the signal, so that errorCode() already answers with the new code while
        // the signal is handled.
        code = errorCode;
        // Has to stay the last statement: the loader deletes the retriever while handling the
        // signal, and no member may be touched afterwards.
        Q_EMIT dataRetrieved(bytes, ok);
    }

    Mode mode;
    QByteArray data;
    bool success;
    int code;
    // A list, so a test can tell a retriever that was never asked from one that was asked with the
    // wrong address.
    QList<QUrl> requested;
    int *aborts = nullptr; // outlives the retriever, which the loader deletes
    // Filled in by the test before it reports; left alone, it tells the loader nothing.
    Orvelle::FetchInfo info;
};

// Reads the loader's accessors while the signal is delivered, as hosts are told to.
class Receiver : public QObject
{
    Q_OBJECT
public:
    // Counted and not just flagged, because many tests are about the signal not coming a second
    // time.
    int calls = 0;
    FeedPtr feed;
    // Starts as Success, so it means something only once calls is 1; an untouched receiver looks
    // like a successful one.
    ErrorCode error = Orvelle::Success;
    ErrorCode errorCodeInSlot = Orvelle::Success;
    int retrieverErrorInSlot = 0;
    QUrl discoveredInSlot;
    Orvelle::FetchInfo fetchInfoInSlot;
    QString parseErrorInSlot;
    int parseErrorLineInSlot = 0;
    bool abortInSlot = false;

public Q_SLOTS:
    // The types are written with their namespace because createLoader() connects by text, and the
    // signature there must match this one.
    void onComplete(Orvelle::Loader *loader, Orvelle::FeedPtr f, Orvelle::ErrorCode e)
    {
        ++calls;
        feed = f;
        error = e;
        errorCodeInSlot = loader->errorCode();
        retrieverErrorInSlot = loader->retrieverError();
        discoveredInSlot = loader->discoveredFeedURL();
        fetchInfoInSlot = loader->fetchInfo();
        parseErrorInSlot = loader->parseErrorString();
        parseErrorLineInSlot = loader->parseErrorLine();
        // Comes after all the copies above, so they show the loader as it was when the signal
        // arrived, not after another abort().
        if (abortInSlot)
            loader->abort();
    }
};

// The returned loader has no owner in the test. It deletes itself after its one report, so callers
// keep it in a QPointer or not at all.
Loader *createLoader(Receiver *receiver)
{
    // A connection made with SLOT() is matched by its text at run time; a misspelt type would
    // compile and then leave the receiver uncalled.
    return Loader::create(
        receiver, SLOT(onComplete(Orvelle::Loader *, Orvelle::FeedPtr, Orvelle::ErrorCode)));
}

const QUrl pageUrl(u"http://example.com/blog/index.html"_s);

// The loader deletes itself later, from the event loop; this is that moment.
void runDeferredDeletes()
{
    // The event type has to be named: processEvents() does not deliver deferred deletions, and a
    // test function does not return to an event loop where they would run. A null receiver means
    // all objects of this thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class tst_Loader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void outcomes_data();
    void outcomes();
    void logsRetrieverFailure();
    void parseErrorInSlot_data();
    void parseErrorInSlot();
    void secondLoadFromIgnored();
    void nullRetrieverReported();
    void abortDuringLoad();
    void abortFreshLoader();
    void retrieverReportsFromAbort();
    void retrieverReportsFromRetrieveData();
    void retrieverReportsOwnBuffer();
    void abortInsideSlot();
    void queuedConnection();
    void queuedReceiverOnOtherThread();
    void slotDeletesLoader_data();
    void slotDeletesLoader();
    void fetchInfo_data();
    void fetchInfo();
    void transportCharset_data();
    void transportCharset();
};

void tst_Loader::initTestCase()
{
    // QtTest runs this function first and skips the tests if it fails. Without the registration no
    // parser would know the loadertest root, and rows that expect a feed would get an error.
    QVERIFY(Orvelle::parserCollection()->registerParser(new TestParser, new TestMapper));
}

void tst_Loader::outcomes_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("success");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("title"); // null: no feed expected
    QTest::addColumn<QUrl>("discovered");

    // Closed like an XML element, so the same text fits the broken HTML page, the well-formed
    // XHTML page and the loadertest document.
    const QByteArray link(
        "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"feed.rss\"/>");
    const QUrl feedUrl(u"http://example.com/blog/feed.rss"_s);

    // The retriever's code, here 404, must come through unchanged in retrieverError(), while
    // errorCode() says only that the retriever failed.
    QTest::newRow("retriever-failure")
        << QByteArray() << false << 404 << int(Orvelle::RetrieverFailed) << QString() << QUrl();
    // The bytes of a failed fetch are an error page, never searched for a feed.
    QTest::newRow("retriever-failure-with-page")
        << QByteArray("<html>" + link) << false << -1 << int(Orvelle::RetrieverFailed) << QString()
        << QUrl();
    QTest::newRow("feed") << QByteArray("<loadertest title=\"News\"/>") << true << 0
                          << int(Orvelle::Success) << u"News"_s << QUrl();
    // TestParser does not accept this root, so the row passes through another parser of the
    // collection.
    QTest::newRow("rss2-feed") << QByteArray("<rss version=\"2.0\"><channel><title>Real</title>"
                                             "<link>http://example.com/</link></channel></rss>")
                               << true << 0 << int(Orvelle::Success) << u"Real"_s << QUrl();
    // The success flag decides, not the code: 203 is no failure, yet the slot can still read it.
    QTest::newRow("feed-with-retriever-code")
        << QByteArray("<loadertest title=\"News\"/>") << true << 203 << int(Orvelle::Success)
        << u"News"_s << QUrl();
    // The unclosed title and p make the page unfit as XML, which sets the error. The link is found
    // all the same.
    QTest::newRow("html-page-with-link")
        << QByteArray("<html><head>" + link + "<title>Blog</head><body><p>Hi</body></html>") << true
        << 0 << int(Orvelle::NotWellFormedXml) << QString() << feedUrl;
    // The page is read as HTML: attributes in any order, its base, its references.
    QTest::newRow("issue-18-html-page-href-first-with-base")
        << QByteArray("<html><head><base href=\"/feeds/\"><link href=\"all.rss?a=1&amp;b=2\" "
                      "type=\"application/rss+xml\" rel=\"alternate\"></head></html>")
        << true << 0 << int(Orvelle::NotWellFormedXml) << QString()
        << QUrl(u"http://example.com/feeds/all.rss?a=1&b=2"_s);
    QTest::newRow("not-xml-no-link") << QByteArray("plain text") << true << 0
                                     << int(Orvelle::NotWellFormedXml) << QString() << QUrl();
    // A fetch that succeeds with no bytes is a parse failure, not a retriever failure.
    QTest::newRow("empty-bytes") << QByteArray() << true << 0 << int(Orvelle::NotWellFormedXml)
                                 << QString() << QUrl();
    // This page is well-formed, so it gets as far as the choice of a parser and fails there. The
    // error differs from that of the broken page, the discovered address does not.
    QTest::newRow("xhtml-page-with-link") << QByteArray(
        "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>" + link + "</head><body/></html>")
                                          << true << 0 << int(Orvelle::NoParserAccepted)
                                          << QString() << feedUrl;
    // Discovery runs for every parse failure, an invalid document included.
    QTest::newRow("invalid-document-with-link")
        << QByteArray("<loadertest valid=\"false\">" + link + "</loadertest>") << true << 0
        << int(Orvelle::InvalidDocument) << QString() << feedUrl;
}

void tst_Loader::outcomes()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, success);
    QFETCH(int, code);
    QFETCH(int, error);
    QFETCH(QString, title);
    QFETCH(QUrl, discovered);

    Receiver receiver;
    QPointer<Loader> loader = createLoader(&receiver);
    QPointer<FakeRetriever> retriever = new FakeRetriever;
    loader->loadFrom(pageUrl, retriever);
    // loadFrom() asks the retriever before it returns, exactly once and with the address it was
    // given.
    QCOMPARE(retriever->requested, QList<QUrl> { pageUrl });
    QCOMPARE(receiver.calls, 0);

    // The whole rest of the load happens inside this call: parsing, the search for a link, the
    // signal and the deletion of the retriever.
    retriever->report(data, success, code);

    QCOMPARE(receiver.calls, 1);
    QCOMPARE(int(receiver.error), error);
    QCOMPARE(int(receiver.errorCodeInSlot), error);
    QCOMPARE(receiver.retrieverErrorInSlot, code);
    QCOMPARE(receiver.discoveredInSlot, discovered);
    // A null title is the table's mark for "no feed".
    if (title.isNull()) {
        QVERIFY(receiver.feed.isNull());
    } else {
        QVERIFY(!receiver.feed.isNull());
        QCOMPARE(receiver.feed->title(), title);
    }
    QVERIFY(retriever.isNull());
    QVERIFY(!loader.isNull()); // alive until the event loop runs deferred deletions
    runDeferredDeletes();
    QVERIFY(loader.isNull());
}

void tst_Loader::parseErrorInSlot_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("line"); // 0: no parse error told
    QTest::newRow("issue-24-not-well-formed")
        << QByteArray("<loadertest title=\"x\">\n<a></b></loadertest>")
        << int(Orvelle::NotWellFormedXml) << 2;
    QTest::newRow("feed") << QByteArray("<loadertest title=\"x\"/>") << int(Orvelle::Success) << 0;
    // Well-formed but invalid: the load fails, yet there is no place in the text to point to, so
    // line and message stay empty.
    QTest::newRow("invalid") << QByteArray("<loadertest valid=\"false\"/>")
                             << int(Orvelle::InvalidDocument) << 0;
}

void tst_Loader::parseErrorInSlot()
{
    QFETCH(QByteArray, data);
    QFETCH(int, error);
    QFETCH(int, line);
    // An expected message that does not arrive fails the test, so it is announced only for the row
    // with malformed XML.
    if (line != 0)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"mismatch"_s));
    Receiver receiver;
    auto *retriever = new FakeRetriever;
    createLoader(&receiver)->loadFrom(pageUrl, retriever);
    retriever->report(data, true, 0);
    QCOMPARE(int(receiver.error), error);
    QCOMPARE(receiver.parseErrorLineInSlot, line);
    // The message must be null, not just empty, when there is no parse error.
    QCOMPARE(receiver.parseErrorInSlot.isNull(), line == 0);
    runDeferredDeletes();
}

void tst_Loader::logsRetrieverFailure()
{
    // The message is a debug one, so its category is switched on for this test; ignoreMessage()
    // below fails the test if the text is never logged.
    QLoggingCategory::setFilterRules(u"pell.orvelle.debug=true"_s);
    QTest::ignoreMessage(QtDebugMsg, "Retriever error: 404");
    Receiver receiver;
    auto *retriever = new FakeRetriever;
    createLoader(&receiver)->loadFrom(pageUrl, retriever);
    retriever->report(QByteArray(), false, 404);
    // Put back before the check, because a failing QCOMPARE returns at once and would leave the
    // rule on for later tests.
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(receiver.calls, 1);
}

void tst_Loader::secondLoadFromIgnored()
{
    Receiver receiver;
    QPointer<Loader> loader = createLoader(&receiver);
    QPointer<FakeRetriever> first = new FakeRetriever;
    // Lies on the stack on purpose: a loader that took it over would delete an object that was
    // never allocated with new.
    FakeRetriever second;
    loader->loadFrom(pageUrl, first);
    loader->loadFrom(QUrl(u"http://other.example/"_s), &second);
    QVERIFY(second.requested.isEmpty());

    first->report(QByteArray("<loadertest title=\"First\"/>"), true, 0);
    QCOMPARE(receiver.calls, 1);
    QCOMPARE(receiver.feed->title(), u"First"_s);
    QVERIFY(first.isNull());
    runDeferredDeletes();
    QVERIFY(loader.isNull());
    // The second retriever was never taken: it is still the caller's, alive and unused.
    second.report(QByteArray("<loadertest title=\"Second\"/>"), true, 0);
    // The report above reaches nobody, since the loader never connected to this retriever and is
    // gone by now.
    QCOMPARE(receiver.calls, 1);
}

void tst_Loader::nullRetrieverReported()
{
    Receiver receiver;
    QPointer<Loader> loader = createLoader(&receiver);
    QTest::ignoreMessage(QtWarningMsg, "Loader::loadFrom() without a retriever");
    // The failure is signalled before loadFrom() returns, so the receiver has it on the next line.
    loader->loadFrom(pageUrl, nullptr);
    QCOMPARE(receiver.calls, 1);
    QCOMPARE(receiver.error, Orvelle::RetrieverFailed);
    QCOMPARE(receiver.errorCodeInSlot, Orvelle::RetrieverFailed);
    // No retriever existed to give a code, so the value stays 0.
    QCOMPARE(receiver.retrieverErrorInSlot, 0);
    QVERIFY(receiver.feed.isNull());
    // Reported once: a retriever offered afterwards is not taken.
    FakeRetriever retriever;
    // The loader has finished but is not yet deleted, because its deletion waits for the event
    // loop. A call in this gap must be ignored.
    loader->loadFrom(pageUrl, &retriever);
    QVERIFY(retriever.requested.isEmpty());
    QCOMPARE(receiver.calls, 1);
    runDeferredDeletes();
    QVERIFY(loader.isNull());
}

void tst_Loader::abortDuringLoad()
{
    Receiver receiver;
    QPointer<Loader> loader = createLoader(&receiver);
    QPointer<FakeRetriever> retriever = new FakeRetriever;
    // Kept in the test and not in the retriever, which is already deleted when the count is read.
    int aborts = 0;
    retriever->aborts = &aborts;
    loader->loadFrom(pageUrl, retriever);
    // Like a normal completion, an abort is finished when the call returns: the retriever was told
    // once and deleted, and the receiver was called.
    loader->abort();

    QCOMPARE(aborts, 1);
    QVERIFY(retriever.isNull());
    QCOMPARE(receiver.calls, 1);
    QCOMPARE(receiver.error, Orvelle::Aborted);
    QCOMPARE(receiver.errorCodeInSlot, Orvelle::Aborted);
    QVERIFY(receiver.feed.isNull());
    QVERIFY(receiver.discoveredInSlot.isEmpty());
    runDeferredDeletes();
    QVERIFY(loader.isNull());
}

void tst_Loader::abortFreshLoader()
{
    Receiver receiver;
    QPointer<Loader> loader = createLoader(&receiver);
    // No retriever has been given yet, but the loader still signals Aborted once and deletes
    // itself, so a host gets one result in this case too.
    loader->abort();
    QCOMPARE(receiver.calls, 1);
    QCOMPARE(receiver.error, Orvelle::Aborted);
    QVERIFY(receiver.feed.isNull());
    runDeferredDeletes();
    QVERIFY(loader.isNull());
}

void tst_Loader::retrieverReportsFromAbort()
{
    Receiver receiver;
    QPointer<Loader> loader = createLoader(&receiver);
    QPointer<FakeRetriever> retriever = new FakeRetriever(
        FakeRetriever::InsideAbort, QByteArray("<loadertest title=\"Late\"/>"), true, 0);
    int aborts = 0;
    retriever->aborts = &aborts;
    loader->loadFrom(pageUrl, retriever);
    // The retriever answers this call with a complete, valid feed. The abort wins: one signal with
    // Aborted, and the late feed is dropped.
    loader->abort();
    QCOMPARE(aborts, 1);
    QCOMPARE(receiver.calls, 1);
    QCOMPARE(receiver.error, Orvelle::Aborted);
    QVERIFY(receiver.feed.isNull());
    QVERIFY(retriever.isNull());
    runDeferredDeletes();
    QVERIFY(loader.isNull());
}

void tst_Loader::retrieverReportsFromRetrieveData()
{
    Receiver receiver;
    QPointer<Loader> loader = createLoader(&receiver);
    QPointer<FakeRetriever> retriever = new FakeRetriever(
        FakeRetriever::InsideRetrieve, QByteArray("<loadertest title=\"Now\"/>"), true, 0);
    // The report comes while retrieveData() is still running, so the loader must have connected to
    // the signal before it made that call. All is over when loadFrom() returns.
    loader->loadFrom(pageUrl, retriever);
    QCOMPARE(receiver.calls, 1);
    QCOMPARE(receiver.feed->title(), u"Now"_s);
    QVERIFY(retriever.isNull());
    runDeferredDeletes();
    QVERIFY(loader.isNull());
}

void tst_Loader::retrieverReportsOwnBuffer()
{
    // The signal argument is a reference into the retriever, which the loader deletes first.
    Receiver receiver;
    auto *retriever
        = new FakeRetriever(FakeRetriever::OnRequest, QByteArray("<loadertest title=\"Own\"/>"));
    createLoader(&receiver)->loadFrom(pageUrl, retriever);
    // Passes the retriever's own member by reference. The title can be right only if the loader
    // took its own QByteArray before deleting the retriever.
    retriever->report(retriever->data, true, 0);
    QCOMPARE(receiver.calls, 1);
    QCOMPARE(receiver.error, Orvelle::Success);
    QCOMPARE(receiver.feed->title(), u"Own"_s);
}

void tst_Loader::abortInsideSlot()
{
    Receiver receiver;
    receiver.abortInSlot = true;
    QPointer<Loader> loader = createLoader(&receiver);
    auto *retriever = new FakeRetriever;
    loader->loadFrom(pageUrl, retriever);
    retriever->report(QByteArray("<loadertest title=\"T\"/>"), true, 0);
    // The abort() made from inside the slot finds a load that is already reported, so it adds no
    // second signal and does not replace Success.
    QCOMPARE(receiver.calls, 1);
    QCOMPARE(receiver.error, Orvelle::Success);
    runDeferredDeletes();
    QVERIFY(loader.isNull());

    Receiver other;
    other.abortInSlot = true;
    // Here the slot itself runs inside abort() and calls abort() again. If the inner call also
    // signalled, the two would call each other without end.
    createLoader(&other)->abort();
    QCOMPARE(other.calls, 1);
}

void tst_Loader::queuedConnection()
{
    Loader *loader = Loader::create();
    // A queued connection copies its arguments into an event and needs their metatypes. They are
    // looked up by the names used in the signal, and the names must lead to the same types as the
    // C++ declarations.
    QVERIFY(QMetaType::fromName("Orvelle::Loader*").isValid());
    QCOMPARE(QMetaType::fromName("Orvelle::FeedPtr"), QMetaType::fromType<FeedPtr>());
    QCOMPARE(QMetaType::fromName("Orvelle::ErrorCode"), QMetaType::fromType<ErrorCode>());

    // The spy is called directly and sees the signal as it is emitted, while the lambda below has
    // to wait for the event loop. That tells a late delivery from a missing signal.
    QSignalSpy spy(loader, &Loader::loadingComplete);
    int calls = 0;
    ErrorCode error = Orvelle::Success;
    QString title;
    QVERIFY(connect(
        loader, &Loader::loadingComplete, this,
        [&](Loader *, const FeedPtr &feed, ErrorCode e) {
            ++calls;
            error = e;
            title = feed ? feed->title() : QString();
        },
        Qt::QueuedConnection));
    auto *retriever = new FakeRetriever;
    loader->loadFrom(pageUrl, retriever);
    retriever->report(QByteArray("<loadertest title=\"Queued\"/>"), true, 0);
    QCOMPARE(spy.size(), 1);
    // The signal has gone out, but the queued call is still waiting in this thread's event queue.
    QCOMPARE(calls, 0);
    // Runs the event loop until the queued call arrives. The event holds its own copy of the feed
    // pointer, so the feed does not depend on the loader any more.
    QTRY_COMPARE(calls, 1);
    QCOMPARE(error, Orvelle::Success);
    QCOMPARE(title, u"Queued"_s);
}

void tst_Loader::queuedReceiverOnOtherThread()
{
    // Reads the loader's accessors in its own thread, through a queued connection.
    class ThreadReceiver : public QObject
    {
    public:
        // Atomic because one thread writes it and another polls it. The two plain fields below are
        // guarded by it: they are written before the count and read only after it.
        std::atomic<int> calls { 0 };
        ErrorCode errorCodeInSlot = Orvelle::Success;
        QString title;
        void onComplete(Loader *loader, const FeedPtr &feed, ErrorCode)
        {
            errorCodeInSlot = loader->errorCode();
            title = feed ? feed->title() : QString();
            // The release here pairs with the acquire in the test's waiting loop, so a test that
            // sees the new count also sees the error code and the title.
            calls.fetch_add(1, std::memory_order_release);
        }
    };

    QThread thread;
    ThreadReceiver receiver;
    // Queued slots run in the thread their receiver belongs to, so the move comes before any
    // signal is sent.
    receiver.moveToThread(&thread);
    thread.start();
    QPointer<Loader> loader = Loader::create();
    // Connected by member pointer, which works without Q_OBJECT; a class local to a function could
    // not have a slot known by name.
    connect(loader, &Loader::loadingComplete, &receiver, &ThreadReceiver::onComplete,
        Qt::QueuedConnection);
    auto *retriever = new FakeRetriever;
    loader->loadFrom(pageUrl, retriever);
    retriever->report(QByteArray("<loadertest title=\"Elsewhere\"/>"), true, 0);
    // The other thread may be reading the loader right now. It stays alive because its deletion
    // waits for this thread's event loop.
    QVERIFY(!loader.isNull());
    // This thread does not return to its event loop until the receiver is done.
    while (receiver.calls.load(std::memory_order_acquire) == 0)
        QThread::yieldCurrentThread();
    // The thread must have ended before the locals are destroyed: a QThread destroyed while
    // running ends the program, and the receiver still belongs to that thread.
    thread.quit();
    thread.wait();
    QCOMPARE(receiver.calls.load(), 1);
    QCOMPARE(receiver.errorCodeInSlot, Orvelle::Success);
    QCOMPARE(receiver.title, u"Elsewhere"_s);
    runDeferredDeletes();
    QVERIFY(loader.isNull());
}

void tst_Loader::slotDeletesLoader_data()
{
    QTest::addColumn<bool>("abort");
    QTest::newRow("on-completion") << false;
    QTest::newRow("on-abort") << true;
}

void tst_Loader::slotDeletesLoader()
{
    QFETCH(bool, abort);
    Loader *loader = Loader::create();
    int calls = 0;
    connect(loader, &Loader::loadingComplete, this, [&calls](Loader *l, const FeedPtr &, ErrorCode) {
        ++calls;
        // Deletes the loader while it is still emitting the signal, so the loader must touch none
        // of its members once the signal has returned.
        delete l;
    });
    QPointer<FakeRetriever> retriever = new FakeRetriever;
    loader->loadFrom(pageUrl, retriever);
    if (abort)
        loader->abort();
    else
        retriever->report(QByteArray("<loadertest title=\"T\"/>"), true, 0);
    QCOMPARE(calls, 1);
    // The retriever must be gone as well, although its owner was deleted in the middle of the
    // signal.
    QVERIFY(retriever.isNull());
    runDeferredDeletes(); // the deletion asked for before is void, not a second delete
}

void tst_Loader::fetchInfo_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QUrl>("finalUrl"); // what the retriever tells; empty: nothing
    QTest::addColumn<bool>("notModified");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<int>("error");
    QTest::addColumn<QUrl>("discovered");
    QTest::addColumn<QString>("title");

    // The title is not closed, so the page fails as XML; what these rows compare is the address
    // found in its link.
    const QByteArray page("<html><head><link rel=\"alternate\" type=\"application/rss+xml\" "
                          "href=\"feed.rss\"/><title>Blog</head></html>");
    const QUrl moved(u"http://example.com/new/dir/"_s);
    QTest::newRow("requested-address-by-default")
        << page << true << QUrl() << false << QByteArray() << int(Orvelle::NotWellFormedXml)
        << QUrl(u"http://example.com/blog/feed.rss"_s) << QString();
    QTest::newRow("discovery-against-final-address")
        << page << true << moved << false << QByteArray() << int(Orvelle::NotWellFormedXml)
        << QUrl(u"http://example.com/new/dir/feed.rss"_s) << QString();
    // Not modified: nothing parsed, nothing searched, and no error.
    QTest::newRow("not-modified") << page << true << QUrl() << true << QByteArray()
                                  << int(Orvelle::NotModified) << QUrl() << QString();
    // Both marks are set at once; the failed fetch is looked at first and decides the error.
    QTest::newRow("failure-wins-over-not-modified") << QByteArray() << false << QUrl() << true
                                                    << QByteArray() << int(Orvelle::RetrieverFailed)
                                                    << QUrl() << QString();
    // The byte E9 is é in ISO-8859-1 but no valid UTF-8 when followed by a tag. The document
    // declares no encoding, so only the content type can tell how to read it.
    QTest::newRow("transport-charset")
        << QByteArray("<rss version=\"2.0\"><channel><title>Caf\xe9</title>"
                      "<link>http://example.com/</link></channel></rss>")
        << true << QUrl() << false << QByteArray("text/xml; charset=ISO-8859-1")
        << int(Orvelle::Success) << QUrl() << u"Café"_s;
}

void tst_Loader::fetchInfo()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, success);
    QFETCH(QUrl, finalUrl);
    QFETCH(bool, notModified);
    QFETCH(QByteArray, contentType);
    QFETCH(int, error);
    QFETCH(QUrl, discovered);
    QFETCH(QString, title);

    Receiver receiver;
    Loader *loader = createLoader(&receiver);
    auto *retriever = new FakeRetriever;
    // Set before loadFrom(), so the details are in place whenever the loader asks for them.
    retriever->info.setFinalUrl(finalUrl);
    retriever->info.setNotModified(notModified);
    retriever->info.setContentType(contentType);
    loader->loadFrom(pageUrl, retriever);
    retriever->report(data, success, success ? 0 : 500);

    QCOMPARE(receiver.calls, 1);
    QCOMPARE(int(receiver.error), error);
    QCOMPARE(receiver.discoveredInSlot, discovered);
    // When the retriever names no final address, the loader fills in the one that was requested,
    // so a host finds an address either way.
    QCOMPARE(receiver.fetchInfoInSlot.finalUrl(), finalUrl.isEmpty() ? pageUrl : finalUrl);
    QCOMPARE(receiver.fetchInfoInSlot.isNotModified(), notModified);
    QCOMPARE(receiver.feed ? receiver.feed->title() : QString(), title);
}

void tst_Loader::transportCharset_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<QByteArray>("expected");
    // The same text twice, é as the single byte E9 here and as C3 A9 below. Where the transport's
    // charset is applied, the first form must turn into the second.
    const QByteArray latin1("<t>Caf\xe9</t>");
    const QByteArray utf8("<t>Caf\xc3\xa9</t>");
    QTest::newRow("xml-without-declaration") << latin1 << QByteArray("iso-8859-1") << utf8;
    // Space before the first tag must neither stop the conversion nor be lost in it.
    QTest::newRow("leading-space") << " \n" + latin1 << QByteArray("iso-8859-1") << " \n" + utf8;
    // A declaration that names no encoding leaves the question open, so the transport still
    // decides, and the declaration is kept as it is.
    QTest::newRow("declaration-without-encoding")
        << "<?xml version='1.0'?>" + latin1 << QByteArray("iso-8859-1")
        << "<?xml version='1.0'?>" + utf8;
    // The document's own encoding goes before the transport's. If the charset were applied here,
    // C3 A9 would be read as two characters and the é would be lost.
    QTest::newRow("declared-encoding") << "<?xml version='1.0' encoding='utf-8'?>" + utf8
                                       << QByteArray("iso-8859-1")
                                       << "<?xml version='1.0' encoding='utf-8'?>" + utf8;
    // A byte order mark settles the encoding just as a declaration does, and it stays in the
    // result.
    QTest::newRow("byte-order-mark") << "\xEF\xBB\xBF" + utf8 << QByteArray("iso-8859-1")
                                     << "\xEF\xBB\xBF" + utf8;
    // Browsers read the label as windows-1252: 0x92 is a quote there, a control in ISO-8859-1.
    QTest::newRow("issue-25-latin1-as-windows-1252")
        << QByteArray("<t>don\x92t</t>") << QByteArray("ISO-8859-1")
        << QByteArray("<t>don\xe2\x80\x99t</t>");
    // The short label must lead to the same table as ISO-8859-1: the byte 92 becomes the three
    // bytes of the curly quote.
    QTest::newRow("issue-25-latin1-label") << QByteArray("<t>don\x92t</t>") << QByteArray("latin1")
                                           << QByteArray("<t>don\xe2\x80\x99t</t>");
    QTest::newRow("no-charset") << latin1 << QByteArray() << latin1;
    // A charset nobody knows is treated like none at all: the bytes come back untouched, and no
    // error is raised here.
    QTest::newRow("unknown-charset") << latin1 << QByteArray("x-none") << latin1;
    // JSON is UTF-8 whatever the transport says.
    QTest::newRow("json") << QByteArray("{\"title\": \"Caf\xc3\xa9\"}") << QByteArray("iso-8859-1")
                          << QByteArray("{\"title\": \"Caf\xc3\xa9\"}");
}

void tst_Loader::transportCharset()
{
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, charset);
    QFETCH(QByteArray, expected);
    QCOMPARE(Orvelle::applyTransportCharset(document, charset), expected);
}

// Creates a QCoreApplication without a GUI; the queued signals and deferred deletions in these
// tests need one.
QTEST_GUILESS_MAIN(tst_Loader)
#include "tst_loader.moc"
