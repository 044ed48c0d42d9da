// Which reading an Atom document takes (the library's compact tree, or Qt's DOM), and that the
// DOM nodes handed out after a read over the tree belong to the source's own document.
#include "core/documentsourceinternal_p.h"
#include "core/elementref_p.h"
#include <Orvelle/atom/entry.h>
#include <Orvelle/atom/feeddocument.h>
#include <Orvelle/atom/parser.h>
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/item.h>

#include <QDomDocument>
#include <QDomElement>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Orvelle;

namespace {

const QByteArray plainFeed
    = "<?xml version='1.0'?>"
      "<feed xmlns='http://www.w3.org/2005/Atom' xmlns:x='urn:x' xml:base='http://example.org/'>"
      "<title>Feed</title><x:extra>feed level</x:extra>"
      "<entry><title>One</title><id>1</id><link href='one'/><x:mark>a</x:mark></entry>"
      "<entry><title>Two</title><id>2</id><x:mark>b</x:mark></entry>"
      "</feed>";

QByteArray withPrologue(const QByteArray &prologue, const QByteArray &root = QByteArray())
{
    QByteArray bytes = plainFeed;
    bytes.insert(bytes.indexOf("?>") + 2, prologue);
    if (!root.isEmpty())
        bytes.replace("<feed ", "<feed " + root + ' ');
    return bytes;
}

} // namespace

class tst_Tree : public QObject
{
    Q_OBJECT

private slots:
    void readingTaken_data();
    void readingTaken();
    void domNodesShareTheSourceDocument_data();
    void domNodesShareTheSourceDocument();
};

void tst_Tree::readingTaken_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("throughDom");
    QTest::addColumn<bool>("treeRead"); // whether the source has a tree at all
    QTest::addColumn<bool>("onTree"); // whether the Atom classes read it

    QTest::newRow("plain-atom-10") << plainFeed << false << true << true;
    QTest::newRow("set-to-the-dom") << plainFeed << true << false << false;
    QTest::newRow("document-type") << withPrologue("<!DOCTYPE feed>") << false << false << false;
    // Renamed through the DOM, even in the Atom 1.0 namespace.
    QTest::newRow("atom10-namespace-version-03")
        << withPrologue(QByteArray(), "version='0.3'") << false << true << false;
    QTest::newRow("atom03") << QByteArray("<feed version='0.3' xmlns='http://purl.org/atom/ns#'>"
                                          "<entry><title>One</title></entry></feed>")
                            << false << true << false;
    // A processing instruction of the root's name once hid the feed from the DOM reading.
    QTest::newRow("instruction-named-feed") << withPrologue("<?feed x?>") << false << true << true;
    QTest::newRow("instruction-named-feed-through-dom")
        << withPrologue("<?feed x?>") << true << false << false;
}

void tst_Tree::readingTaken()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, throughDom);
    QFETCH(bool, treeRead);
    QFETCH(bool, onTree);

    const DocumentSource source(bytes, QString());
    if (throughDom)
        DocumentSourceInternal::readThroughDom(source);
    const Atom::Parser parser;
    QVERIFY(parser.accept(source));
    // accept() built no DOM for plain bytes: a tree is read only before one.
    QCOMPARE(bool(DocumentSourceInternal::xmlTree(source)), treeRead);

    const auto document = parser.parse(source).dynamicCast<Atom::FeedDocument>();
    QVERIFY(document && document->isValid());
    const QList<Atom::Entry> entries = document->entries();
    QVERIFY(!entries.isEmpty());
    QCOMPARE(ElementRef::of(*document).onTree(), onTree);
    QCOMPARE(ElementRef::of(entries.first()).onTree(), onTree);
    QCOMPARE(entries.first().title(), u"One"_s);
}

void tst_Tree::domNodesShareTheSourceDocument_data()
{
    QTest::addColumn<bool>("domFirst");
    QTest::newRow("nodes-then-document") << false;
    QTest::newRow("document-then-nodes") << true;
}

void tst_Tree::domNodesShareTheSourceDocument()
{
    QFETCH(bool, domFirst);
    const DocumentSource source(plainFeed, QString());
    const FeedPtr feed = parse(source, u"atom"_s);
    QVERIFY(feed);
    const auto document = feed->specificDocument().dynamicCast<Atom::FeedDocument>();
    QVERIFY(document && ElementRef::of(*document).onTree());
    QDomDocument dom;
    if (domFirst)
        dom = source.asDomDocument();

    QList<QDomElement> handedOut;
    const QMultiMap<QString, QDomElement> feedProperties = feed->additionalProperties();
    QCOMPARE(feedProperties.value(u"urn:xextra"_s).text(), u"feed level"_s);
    handedOut += feedProperties.values();
    for (const ItemPtr &item : feed->items()) {
        const QList<QDomElement> marks = item->additionalProperties().values(u"urn:xmark"_s);
        QCOMPARE(marks.size(), 1);
        handedOut += marks;
        const auto entry = item->specificItem().dynamicCast<Atom::Entry>();
        QVERIFY(entry);
        QCOMPARE(entry->element().localName(), u"entry"_s);
        handedOut += entry->element();
    }
    handedOut += document->element();
    handedOut += document->unhandledElements();

    if (!domFirst)
        dom = source.asDomDocument();
    QVERIFY(!dom.isNull());
    QCOMPARE(dom.documentElement(), document->element());
    for (const QDomElement &element : std::as_const(handedOut)) {
        QVERIFY(!element.isNull());
        QCOMPARE(element.ownerDocument(), dom);
    }
    // Values read after the DOM exists still come from the tree, and agree with it.
    QCOMPARE(feed->items().value(0)->link(), u"http://example.org/one"_s);
}

QTEST_GUILESS_MAIN(tst_Tree)
#include "tst_tree.moc"
