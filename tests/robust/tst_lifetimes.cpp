// Objects handed out by a parse or a load stay usable after everything they came from is gone:
// run under the sanitizers, a dangling reference anywhere here is a failure.
#include <Orvelle/atom/entry.h>
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/documentvisitor.h>
#include <Orvelle/core/specificdocument.h>
#include <Orvelle/core/specificitem.h>
#include <Orvelle/core/specificitemvisitor.h>
#include <Orvelle/loader/dataretriever.h>
#include <Orvelle/loader/loader.h>
#include "robusthelpers.h"
#include "support/feedwalk.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace RobustHelpers;

// Takes objects out of a feed, lets their origin be destroyed and then reads them in full. The
// first two tests share the rows of documents() and call the parser directly, once keeping loose
// parts of a feed and once keeping a second feed from the same source. The other three go through
// Loader with a QueuedRetriever, whose emissions wait in the event loop, so that deletion, abort
// and late signals can be put in a fixed order.
class tst_Lifetimes : public QObject
{
    Q_OBJECT

private slots:
    void partsOutliveFeed_data();
    void partsOutliveFeed();
    void sourceParsedTwice_data();
    void sourceParsedTwice();

    void retrieverEmitsTwice();
    void retrieverEmitsAfterAbort();
    void loadedFeedOutlivesLoader();
};

namespace {

void documents()
{
    // Columns and rows can only be added while a _data function runs, so this is called from both
    // of them. The documents carry authors, categories, enclosures, images and foreign elements
    // between them, to give the tests parts to keep.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("rss2")
        << u"rss2"_s
        << "<rss version=\"2.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel>"
           "<title>t</title><link>http://example.org/</link><x:extra xmlns:x=\"urn:x\">e"
           "</x:extra><image><url>http://example.org/i.png</url><title>i</title>"
           "<link>http://example.org/</link></image><category>c</category>"
           "<item><title>one</title><author>jo@example.org (Jo)</author>"
           "<category domain=\"d\">c</category><dc:subject>s</dc:subject>"
           "<enclosure url=\"http://example.org/a.mp3\" length=\"3\" type=\"audio/mpeg\"/>"
           "<guid>g1</guid></item><item><title>two</title></item></channel></rss>"_ba;
    // The logo and the enclosure are relative to the xml:base on the root, so an entry's full
    // address depends on an element outside that entry.
    QTest::newRow("atom")
        << u"atom"_s
        << "<feed xmlns=\"http://www.w3.org/2005/Atom\" xml:base=\"http://example.org/\">"
           "<title>t</title><id>f</id><author><name>Jo</name></author><logo>l.png</logo>"
           "<category term=\"c\"/><x:extra xmlns:x=\"urn:x\">e</x:extra>"
           "<entry><id>e1</id><title type=\"html\">&lt;b&gt;one&lt;/b&gt;</title>"
           "<link rel=\"enclosure\" href=\"a.mp3\" length=\"3\"/>"
           "<content type=\"xhtml\"><div xmlns=\"http://www.w3.org/1999/xhtml\"><p>c</p>"
           "</div></content></entry><entry><id>e2</id><title>two</title></entry></feed>"_ba;
    // Same format name as the row above, but the 0.3 namespace sends it through the conversion to
    // the newer form.
    QTest::newRow("atom03")
        << u"atom"_s
        << "<feed version=\"0.3\" xmlns=\"http://purl.org/atom/ns#\"><title>t</title>"
           "<author><name>Jo</name><url>http://example.org/</url></author>"
           "<entry><id>e1</id><title>one</title><issued>2003-12-13T18:30:02Z</issued>"
           "<content type=\"text/html\" mode=\"escaped\">&lt;p&gt;c&lt;/p&gt;</content>"
           "</entry></feed>"_ba;
    // Items stand beside the channel, not inside it, and are tied to it by matching rdf:resource
    // and rdf:about values.
    QTest::newRow("rdf")
        << u"rdf"_s
        << "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
           "xmlns=\"http://purl.org/rss/1.0/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
           "<channel rdf:about=\"http://example.org/\"><title>t</title>"
           "<link>http://example.org/</link><items><rdf:Seq>"
           "<rdf:li rdf:resource=\"http://example.org/1\"/></rdf:Seq></items></channel>"
           "<item rdf:about=\"http://example.org/1\"><title>one</title>"
           "<dc:creator>Jo</dc:creator><dc:subject>s</dc:subject></item></rdf:RDF>"_ba;
}

// Reads what a public specific item offers; the others can only be told apart.
class EntryReader : public Orvelle::SpecificItemVisitor
{
public:
    bool visitAtomEntry(Orvelle::Atom::Entry *entry) override
    {
        // The text is stored at once, so the reader keeps no pointer to the entry after the visit.
        dump = entry->debugInfo();
        // True tells the caller of visit() that an entry was met and dump is filled.
        return true;
    }
    // Empty until an Atom entry has been visited.
    QString dump;
};

// Emits when told to, through the event loop, as a network retriever would.
class QueuedRetriever : public Orvelle::DataRetriever
{
public:
    explicit QueuedRetriever(int emissions, QByteArray bytes)
        : m_emissions(emissions)
        , m_bytes(std::move(bytes))
    {
    }
    // Returns before anything is emitted. Each timer has this object as its context, so Qt drops
    // the pending calls when the retriever is deleted and the captured pointer is never used
    // afterwards.
    void retrieveData(const QUrl &) override
    {
        for (int i = 0; i < m_emissions; ++i)
            QTimer::singleShot(0, this, [this] { Q_EMIT dataRetrieved(m_bytes, true); });
    }
    int errorCode() const override { return 0; }
    // Left empty on purpose for the abort test: the queued emission stays pending, and only
    // deleting the retriever can stop it.
    void abort() override { }

private:
    int m_emissions;
    QByteArray m_bytes;
};

} // namespace

void tst_Lifetimes::partsOutliveFeed_data()
{
    documents();
}

void tst_Lifetimes::partsOutliveFeed()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, bytes);

    QList<Orvelle::ItemPtr> items;
    QList<Orvelle::SpecificItemPtr> specificItems;
    Orvelle::SpecificDocumentPtr document;
    Orvelle::ImagePtr image;
    QList<Orvelle::PersonPtr> persons;
    QList<Orvelle::CategoryPtr> categories;
    QList<Orvelle::EnclosurePtr> enclosures;
    QMultiMap<QString, QDomElement> properties;
    QString fullDump;
    {
        // The feed handle lives only in this block, and the temporary outcome ends with this
        // statement, so closing the brace leaves just the parts copied out below.
        Orvelle::FeedPtr feed = parseBytes(bytes, format).feed;
        QVERIFY(feed);
        // Recorded while the feed is alive, as the reference for what the items must still say
        // later.
        fullDump = feed->debugInfo();
        items = feed->items();
        document = feed->specificDocument();
        image = feed->image();
        persons = feed->authors();
        categories = feed->categories();
        properties = feed->additionalProperties();
        for (const Orvelle::ItemPtr &item : std::as_const(items)) {
            // Persons and categories of the items join those of the feed in one list, while
            // specific items and enclosures come from items alone.
            specificItems.append(item->specificItem());
            persons += item->authors();
            categories += item->categories();
            enclosures += item->enclosures();
        }
    }
    // Feed, source and DOM handles of the parse are gone; each kept part reads on its own.
    QVERIFY(!items.isEmpty());
    TestSupport::WalkResult walk;
    for (const Orvelle::ItemPtr &item : std::as_const(items))
        TestSupport::walkItem(item, walk);
    QVERIFY2(walk.problem.isNull(), qPrintable(walk.problem));
    // Each item's dump must still occur word for word in the earlier dump of the feed, which
    // catches lost or changed data as well as crashes.
    for (const Orvelle::ItemPtr &item : std::as_const(items))
        QVERIFY(fullDump.contains(item->debugInfo()));
    // Dropped before going on, so the remaining parts cannot lean on item handles held here.
    items.clear();

    QVERIFY(document->isValid());
    QVERIFY(!document->debugInfo().isEmpty());
    // Released for the same reason: the specific items are read next without the document.
    document.clear();

    for (const Orvelle::SpecificItemPtr &specific : std::as_const(specificItems)) {
        EntryReader reader;
        // The check applies only to items that visit() reports as handled, which for this reader
        // means Atom entries.
        if (reader.visit(specific.data()))
            QVERIFY(reader.dump.contains(u"Entry"_s));
    }
    TestSupport::walkImage(image, u"image"_s, walk);
    for (const Orvelle::PersonPtr &person : std::as_const(persons))
        TestSupport::walkPerson(person, walk);
    for (const Orvelle::CategoryPtr &category : std::as_const(categories))
        TestSupport::walkCategory(category, walk);
    for (const Orvelle::EnclosurePtr &enclosure : std::as_const(enclosures))
        QVERIFY(!enclosure->debugInfo().isEmpty());
    TestSupport::walkProperties(properties, walk);
    // The same walk result has been passed along since the items were read, so this one check
    // covers image, persons, categories and properties.
    QVERIFY2(walk.problem.isNull(), qPrintable(walk.problem));
}

void tst_Lifetimes::sourceParsedTwice_data()
{
    documents();
}

void tst_Lifetimes::sourceParsedTwice()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, bytes);

    // Both parses share the source's one DOM; the first feed goes before the second is read.
    Orvelle::FeedPtr second;
    QString firstDump;
    {
        // At the closing brace the locals go in reverse order: first the feed, then the source.
        // The second feed was created before that and has to stand without either.
        const Orvelle::DocumentSource source(bytes, QString());
        Orvelle::FeedPtr first = Orvelle::parse(source, format);
        QVERIFY(first);
        firstDump = first->debugInfo();
        second = Orvelle::parse(source, format);
    }
    QVERIFY(second);
    // Equal dumps show that the first parse left the shared tree as it found it. A conversion that
    // changed nodes in place would make the second result differ.
    QCOMPARE(second->debugInfo(), firstDump);
    const TestSupport::WalkResult walk = TestSupport::walkFeed(second);
    QVERIFY2(walk.problem.isNull(), qPrintable(walk.problem));
}

void tst_Lifetimes::retrieverEmitsTwice()
{
    // The loader deletes the retriever on the first report; the second one dies with it.
    Orvelle::Loader *loader = Orvelle::Loader::create();
    QSignalSpy spy(loader, &Orvelle::Loader::loadingComplete);
    // QPointer turns null when the object is deleted, which makes the loader's ownership of the
    // retriever visible.
    QPointer<QueuedRetriever> retriever = new QueuedRetriever(2, rss("<item/>"));
    loader->loadFrom(QUrl(u"http://example.org/feed"_s), retriever);
    // Runs the event loop until the first emission has arrived, or fails after a timeout.
    QTRY_COMPARE(spy.size(), 1);
    QVERIFY(retriever.isNull());
    // Gives a second report time to arrive, so the unchanged count below means something.
    QTest::qWait(20);
    QCOMPARE(spy.size(), 1);
    // Argument 2 is the error code, after the loader and the feed. The spy keeps its own record,
    // so it can be read although the loader may be gone.
    QCOMPARE(spy.first().at(2).value<Orvelle::ErrorCode>(), Orvelle::Success);
}

void tst_Lifetimes::retrieverEmitsAfterAbort()
{
    Orvelle::Loader *loader = Orvelle::Loader::create();
    QSignalSpy spy(loader, &Orvelle::Loader::loadingComplete);
    QPointer<QueuedRetriever> retriever = new QueuedRetriever(1, rss("<item/>"));
    loader->loadFrom(QUrl(u"http://example.org/feed"_s), retriever);
    loader->abort(); // the emission is still queued
    // No event loop has run since loadFrom(), so abort() must have reported directly, within the
    // call.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().at(2).value<Orvelle::ErrorCode>(), Orvelle::Aborted);
    // Likewise deleted during abort() and not later by the event loop; that takes the queued
    // emission with it.
    QVERIFY(retriever.isNull());
    QTest::qWait(20);
    QCOMPARE(spy.size(), 1);
}

void tst_Lifetimes::loadedFeedOutlivesLoader()
{
    Orvelle::Loader *loader = Orvelle::Loader::create();
    Orvelle::FeedPtr feed;
    // The slot copies the shared handle into a local, which is then all the test holds on to from
    // the load.
    connect(loader, &Orvelle::Loader::loadingComplete, this,
        [&feed](Orvelle::Loader *, Orvelle::FeedPtr loaded, Orvelle::ErrorCode) { feed = loaded; });
    // Needed because the loader deletes itself after reporting; the raw pointer must not be used
    // from then on.
    QPointer<Orvelle::Loader> guard = loader;
    loader->loadFrom(QUrl(u"http://example.org/feed"_s),
        new QueuedRetriever(1, rss("<item><title>one</title></item>")));
    QTRY_VERIFY(feed);
    QVERIFY(guard.isNull()); // the loader and its retriever are gone, the bytes with them
    QCOMPARE(feed->items().first()->title(), u"one"_s);
    const TestSupport::WalkResult walk = TestSupport::walkFeed(feed);
    QVERIFY2(walk.problem.isNull(), qPrintable(walk.problem));
}

// Sets up a QCoreApplication without a GUI, which supplies the event loop the timers and waits
// depend on.
QTEST_GUILESS_MAIN(tst_Lifetimes)
#include "tst_lifetimes.moc"
