// Which tree an RSS document is read on, and the DOM nodes a read on the compact tree still
// hands out: those of the one document that the source gives a host.
#include "testhelpers.h"

#include <Orvelle/model/item.h>
#include "core/documentsourceinternal_p.h"
#include "core/elementwrapper_p.h"
#include "rss2/document_p.h"
#include "rss2/item_p.h"
#include "support/feedwalk.h"

#include <QDomDocument>
#include <QDomElement>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Rss2Test;

// Each test slot runs once per row of the _data slot that shares its name, and builds a fresh
// DocumentSource per row, so what one row does to its source can't reach the next.
class tst_Tree : public QObject
{
    Q_OBJECT

private slots:
    void pathTaken_data();
    void pathTaken();
    void handedOutNodesAreTheSourceDocument_data();
    void handedOutNodesAreTheSourceDocument();
};

namespace {

// How the host treats the source before parsing it.
enum class Host { ParsesOnly, BuildsDomFirst, ReadsThroughDom };

// The category occurs both in the channel and in the first item, so a lookup that answers from the
// wrong level fails the node comparisons. The second item has just a title. The dc prefix is used
// but not declared in this text.
const QByteArray plain = channel(
    "<title>T</title><link>http://example.org/</link><category>k</category>"
    "<item><title>I</title><category>c</category><dc:creator>A</dc:creator></item>"
    "<item><title>J</title></item>");

// A null feed and a feed of another format both come back as a null pointer, so one QVERIFY on the
// result covers the two cases.
QSharedPointer<Orvelle::RSS2::Document> rss2Document(const Orvelle::FeedPtr &feed)
{
    return feed ? feed->specificDocument().dynamicCast<Orvelle::RSS2::Document>()
                : QSharedPointer<Orvelle::RSS2::Document>();
}

// Has to run before Orvelle::parse() on the same source object, since the effect lies in what that
// source holds when it is parsed. ParsesOnly matches neither branch and leaves the source
// untouched.
void prepare(const Orvelle::DocumentSource &source, Host host)
{
    // The returned document is dropped on purpose: the call is made for its effect on the source.
    if (host == Host::BuildsDomFirst)
        (void)source.asDomDocument();
    else if (host == Host::ReadsThroughDom)
        Orvelle::DocumentSourceInternal::readThroughDom(source);
}

} // namespace

// The host travels as an int and is cast back in the test. Each row's channel title comes out as
// T, which lets one title check serve both paths.
void tst_Tree::pathTaken_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("host");
    QTest::addColumn<bool>("onTree");

    QTest::newRow("plain") << plain << int(Host::ParsesOnly) << true;
    QTest::newRow("rss-0.91-no-namespaces")
        << QByteArray("<rss version=\"0.91\"><channel><title>T</title><item><title>I</title>"
                      "</item></channel></rss>")
        << int(Host::ParsesOnly) << true;
    // The root has a prefix and a namespace of its own while channel has neither, and the tree is
    // still expected.
    QTest::newRow("prefixed-root")
        << QByteArray("<r:rss xmlns:r=\"urn:x\"><channel><title>T</title></channel></r:rss>")
        << int(Host::ParsesOnly) << true;
    // Rewritten out of its namespace through the DOM.
    QTest::newRow("userland-namespace-on-root")
        << QByteArray("<rss xmlns=\"http://backend.userland.com/rss2\"><channel><title>T</title>"
                      "</channel></rss>")
        << int(Host::ParsesOnly) << false;
    // Differs from the row above in two ways: the namespace sits on channel, not on the root, and
    // its URI ends in a slash.
    QTest::newRow("userland-namespace-on-channel")
        << QByteArray("<rss><channel xmlns=\"http://backend.userland.com/rss2/\"><title>T</title>"
                      "</channel></rss>")
        << int(Host::ParsesOnly) << false;
    // The title is T only once the entity from the internal subset is expanded, so the title check
    // also proves the expansion.
    QTest::newRow("document-type")
        << QByteArray("<!DOCTYPE rss [<!ENTITY t \"T\">]><rss><channel><title>&t;</title>"
                      "</channel></rss>")
        << int(Host::ParsesOnly) << false;
    // This row and the next use the same bytes as the first one, so the changed path can come only
    // from what the host did beforehand.
    QTest::newRow("host-built-dom-first") << plain << int(Host::BuildsDomFirst) << false;
    QTest::newRow("read-through-dom") << plain << int(Host::ReadsThroughDom) << false;
}

void tst_Tree::pathTaken()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, host);
    QFETCH(bool, onTree);
    const Orvelle::DocumentSource source(bytes, u"http://example.org/feed"_s);
    prepare(source, Host(host));
    const Orvelle::FeedPtr feed = Orvelle::parse(source);
    const auto document = rss2Document(feed);
    QVERIFY(document);
    // A non-null tree element is the sign that the compact tree was used; the rows that go through
    // the DOM expect it to be null.
    QCOMPARE(!Orvelle::ElementWrapperInternal::treeElement(*document).isNull(), onTree);
    QCOMPARE(feed->title(), u"T"_s);
    // Items must be on the same path as their document. The rows whose channel has no item skip
    // this loop and check the document alone.
    for (const Orvelle::ItemPtr &item : feed->items()) {
        const auto specific = item->specificItem().dynamicCast<Orvelle::RSS2::Item>();
        QVERIFY(specific);
        QCOMPARE(!Orvelle::ElementWrapperInternal::treeElement(*specific).isNull(), onTree);
    }
}

void tst_Tree::handedOutNodesAreTheSourceDocument_data()
{
    QTest::addColumn<int>("host");
    QTest::addColumn<bool>("readFirst");

    QTest::newRow("tree, fields read first") << int(Host::ParsesOnly) << true;
    // Without the walk, the calls below are the first to ask for DOM nodes. In the other rows the
    // full walk has already read the additional properties and dumps.
    QTest::newRow("tree, nodes asked first") << int(Host::ParsesOnly) << false;
    QTest::newRow("host built the dom first") << int(Host::BuildsDomFirst) << true;
}

void tst_Tree::handedOutNodesAreTheSourceDocument()
{
    QFETCH(int, host);
    QFETCH(bool, readFirst);
    const Orvelle::DocumentSource source(plain, QString());
    prepare(source, Host(host));
    const Orvelle::FeedPtr feed = Orvelle::parse(source);
    QVERIFY(feed);
    if (readFirst)
        QVERIFY(TestSupport::walkFeed(feed, TestSupport::Reach::Everything).problem.isNull());

    // The nodes are taken before the test asks the source for its DOM, so they can match it below
    // only if handing them out used that same document.
    const auto feedProperties = feed->additionalProperties();
    const QList<Orvelle::ItemPtr> items = feed->items();
    QCOMPARE(items.size(), 2);
    const auto itemProperties = items.first()->additionalProperties();
    const auto document = rss2Document(feed);
    const auto item = items.first()->specificItem().dynamicCast<Orvelle::RSS2::Item>();
    QVERIFY(document && item);

    // QDomNode equality compares the underlying node, not its content. An element with equal text
    // from a second parse of the same bytes would fail these comparisons.
    const QDomDocument dom = source.asDomDocument();
    QVERIFY(!dom.isNull());
    const QDomElement channel = dom.documentElement().firstChildElement(u"channel"_s);
    const QDomElement firstItem = channel.firstChildElement(u"item"_s);
    QCOMPARE(document->element(), channel);
    QCOMPARE(item->element(), firstItem);
    QCOMPARE(feedProperties.value(u"category"_s), channel.firstChildElement(u"category"_s));
    QCOMPARE(itemProperties.value(u"category"_s), firstItem.firstChildElement(u"category"_s));
    // The key is the namespace URI followed directly by the local name. An element without a
    // namespace, such as category above, is keyed by its bare name.
    QCOMPARE(itemProperties.value(u"http://purl.org/dc/elements/1.1/creator"_s),
             firstItem.firstChildElement(u"creator"_s));
    // The first item has three children, and two of them are expected to be left as unhandled.
    const QList<QDomElement> unhandled = item->unhandledElements();
    QCOMPARE(unhandled.size(), 2);
    for (const QDomElement &element : unhandled)
        QCOMPARE(element.ownerDocument(), dom);
    // Reading again after the nodes were handed out answers as before.
    QCOMPARE(items.first()->title(), u"I"_s);
    // The single author stems from dc:creator, the only element of the item that names a person.
    QCOMPARE(items.first()->authors().size(), 1);
}

// Runs under QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_Tree)
#include "tst_tree.moc"
