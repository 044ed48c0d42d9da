/*
 * Loads a page after the QCoreApplication has been destroyed and checks that the loader still
 * reports an outcome. main() builds the application in an inner scope, makes sure the parser
 * registry exists there, and runs the test once that scope has ended. The retriever answers from
 * inside retrieveData(), so the result is in place when loadFrom() returns.
 */
#include <Orvelle/core/parsercollection.h>
#include <Orvelle/loader/dataretriever.h>
#include <Orvelle/loader/loader.h>

#include <QCoreApplication>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Reports at once, so no event loop is needed once the application object is gone.
class ImmediateRetriever : public Orvelle::DataRetriever
{
    Q_OBJECT
public:
    explicit ImmediateRetriever(const QByteArray &data)
        : data(data)
    {
    }
    void retrieveData(const QUrl &) override { Q_EMIT dataRetrieved(data, true); }
    int errorCode() const override { return 0; }
    void abort() override { }

    QByteArray data;
};

} // namespace

// The registry is deleted with the application object; a load after that must not crash.
class tst_AfterApplication : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadWithoutRegistry();
};

void tst_AfterApplication::loadWithoutRegistry()
{
    // Guards the premise: with a registry still alive, the checks below would say nothing about a
    // load without one.
    QVERIFY(!Orvelle::parserCollection());
    int calls = 0;
    Orvelle::ErrorCode error = Orvelle::Success;
    Orvelle::FeedPtr feed;
    QUrl discovered;
    Orvelle::Loader *loader = Orvelle::Loader::create();
    connect(loader, &Orvelle::Loader::loadingComplete, this,
        [&](Orvelle::Loader *l, const Orvelle::FeedPtr &f, Orvelle::ErrorCode e) {
            ++calls;
            feed = f;
            error = e;
            discovered = l->discoveredFeedURL();
        });
    // Well-formed XML, but no parser is left to take it, hence NoParserAccepted. Link discovery
    // needs no registry and resolves /f.rss against the page address.
    loader->loadFrom(QUrl(u"http://example.com/"_s),
        new ImmediateRetriever("<rss version=\"2.0\"><channel><link rel=\"alternate\" "
                               "type=\"application/rss+xml\" href=\"/f.rss\"/>"
                               "</channel></rss>"));
    QCOMPARE(calls, 1);
    QCOMPARE(error, Orvelle::NoParserAccepted);
    QVERIFY(feed.isNull());
    QCOMPARE(discovered, QUrl(u"http://example.com/f.rss"_s));
}

int main(int argc, char **argv)
{
    {
        QCoreApplication app(argc, argv);
        // Without this check a registry that never existed would satisfy the test as well.
        if (!Orvelle::parserCollection())
            return 1;
    }
    tst_AfterApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_afterapplication.moc"
