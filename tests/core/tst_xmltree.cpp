// The compact tree must hold what the DOM of the same bytes holds: every element with its
// names and attributes, every text node, CDATA and comment, in the same order; and each of its
// elements must lead to the very DOM element.

#include "core/xmltree_p.h"
#include "corpusdir.h"
#include "support/corpus.h"
#include "support/fixtures.h"
#include "support/treecompare.h"

#include <QBuffer>
#include <QDir>
#include <QTest>

#include <thread>

using namespace Qt::StringLiterals;
using namespace Orvelle;

namespace {

// Checks both directions: the tree against the DOM of the bytes, then the DOM built from the tree
// against that same DOM. A failed check returns from this helper only, so it is the last call of
// its callers.
void compareTrees(const QByteArray &bytes)
{
    const QString difference = TestSupport::treeDiffersFromDom(bytes);
    QVERIFY2(difference.isNull(), qPrintable(difference));
    // The DOM the tree builds is node for node the one the bytes give.
    for (const QString &address : { QString(), u"http://example.com/feeds/a.xml"_s }) {
        // Run once with a null address and once with a real one; the nodes must match in both
        // cases.
        const QString dom = TestSupport::domFromTreeDiffers(bytes, address);
        QVERIFY2(dom.isNull(), qPrintable(dom));
    }
}

} // namespace

class tst_XmlTree : public QObject
{
    Q_OBJECT

private slots:
    void sameAsDom_data();
    void sameAsDom();
    void sameAsCorpusDom_data();
    void sameAsCorpusDom();
    void leftToTheDom_data();
    void leftToTheDom();
    void lookups();
    void domBuiltOnceForManyThreads();
};

void tst_XmlTree::sameAsDom_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QList<TestSupport::Fixture> fixtures = TestSupport::everyFixture();
    QVERIFY(!fixtures.isEmpty());
    for (const TestSupport::Fixture &fixture : fixtures)
        QTest::newRow(qPrintable(fixture.name)) << TestSupport::readFile(fixture.path);
    // The prefix `p` is bound to 'q' on the root and to 'z' on `p:s`, so `p:a` and `p:b` lie in
    // different namespaces. Text, CDATA, a comment and an instruction also stand side by side as
    // siblings.
    QTest::newRow("mixed") << QByteArray(
        "<r xmlns='u' xmlns:p='q' p:a='1' a='' b='x'>\n  <![CDATA[c]]> t <!-- n --><?pi d?>"
        "<p:s xmlns:p='z' p:b='2'>a &amp; <e>b</e> c</p:s>\n<t/><t>&#160;</t></r>");
    // What the DOM holds and the tree's readers never see.
    QTest::newRow("prolog-and-epilogue") << QByteArray(
        "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\n<!-- first -->"
        "<?xml-stylesheet href='s.xsl' type='text/xsl'?>\n<r><a/></r>\n<!--after--><?end?>\n");
    QTest::newRow("declaration-alone") << QByteArray("<?xml version=\"1.0\"?><r/>");
    // Instructions with and without data; the double space inside the data must survive.
    QTest::newRow("instructions-inside") << QByteArray(
        "<r><?a?><?b data with  spaces?><e><?c x?>t<?d?></e><![CDATA[z]]><?e?></r>");
    // CDATA that holds markup, CDATA that is empty, and CDATA between and made of spaces, where
    // text and CDATA must stay separate nodes.
    QTest::newRow("cdata") << QByteArray(
        "<r><a><![CDATA[<b>x</b>]]></a><b><![CDATA[]]></b><c> <![CDATA[y]]> "
        "<![CDATA[ ]]></c></r>");
    // Nodes of whitespace alone, among them a long run of newlines, must be kept or dropped just
    // as the DOM does.
    QTest::newRow("spacing") << QByteArray(
        "<r>\n  <a> </a>\n  <b>\t\r\n</b>\n    <c>  <d/>  </c>\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"
        "\n\n\n\n</r>");
    // QChar counts these characters as spaces but XML does not, so text made of them must not be
    // treated as blank markup spacing.
    QTest::newRow("nbsp") << QByteArray("<r><a>&#160;</a><b>\xc2\xa0 \xc2\xa0</b><c>&#x2003;</c></r>");
    // These characters take two to four bytes in UTF-8 but one or two units in a QString, so
    // lengths counted in bytes and in units drift apart.
    QTest::newRow("wide-text") << QByteArray(
        "<r t='\xe2\x82\xac'>\xe2\x82\xac \xf0\x9f\x98\x80<!--\xce\xbb--><?p \xce\xbb?></r>");
    // Prefixes `a` and `b` share one URI, and a plain `x` stands beside `a:x`: attributes must be
    // told apart by namespace and keep the prefix they were written with.
    QTest::newRow("namespaced-attributes") << QByteArray(
        "<r xmlns='urn:d' xmlns:a='urn:a' xmlns:b='urn:a' a:x='1' b:y='2' x='3' "
        "xml:lang='en' xml:base='http://example.com/'><e a:x='' x=''/></r>");
    // The empty declaration takes `e` and `f` out of the default namespace; `h`, after them, is
    // back in 'urn:d'.
    QTest::newRow("empty-default-namespace") << QByteArray(
        "<r xmlns='urn:d'><e xmlns=''><f g='1'/></e><h/></r>");
    QTest::newRow("no-namespace") << QByteArray("<r><e a='1'>t</e></r>");
    QByteArray deep;
    // Elements 0, 3, 6 and so on get no text, the others a `t`, so both shapes occur at depth.
    for (int i = 0; i < 2000; ++i)
        deep += "<d n='" + QByteArray::number(i) + "'>" + (i % 3 ? "t" : "");
    // A comment follows each closing tag; the last one falls after the root, in the epilogue.
    for (int i = 0; i < 2000; ++i)
        deep += "</d><!--c-->";
    QTest::newRow("deep") << deep;
}

void tst_XmlTree::sameAsDom()
{
    QFETCH(QByteArray, bytes);
    compareTrees(bytes);
}

void tst_XmlTree::sameAsCorpusDom_data()
{
    QTest::addColumn<QByteArray>("bytes");
    if (!CorpusDir::present())
        return;
    for (const TestSupport::CorpusFile &file : TestSupport::corpusFiles(CorpusDir::path()))
        QTest::newRow(qPrintable(file.path)) << TestSupport::readFile(file.filePath);
}

void tst_XmlTree::sameAsCorpusDom()
{
    // Has to precede QFETCH, since without a corpus there is no row to fetch from.
    ORVELLE_CORPUS_OR_SKIP();
    QFETCH(QByteArray, bytes);
    compareTrees(bytes);
}

void tst_XmlTree::leftToTheDom_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A doctype alone is enough to refuse a document, even one that is otherwise well-formed.
    QTest::newRow("doctype") << QByteArray("<!DOCTYPE r><r/>");
    QTest::newRow("entity-reference")
        << QByteArray("<!DOCTYPE rss SYSTEM \"http://x/rss.dtd\"><rss>&nbsp;</rss>");
    QTest::newRow("not-well-formed") << QByteArray("<r><a></r>");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("undeclared-prefix") << QByteArray("<r><p:a/></r>");
}

void tst_XmlTree::leftToTheDom()
{
    QFETCH(QByteArray, bytes);
    // A null pointer is how read() refuses input; it is the signal on which compareWrappers()
    // skips.
    QVERIFY(!XmlTree::read(bytes));
}

void tst_XmlTree::lookups()
{
    const std::shared_ptr<const XmlTree> tree = XmlTree::read(
        "<rss xmlns:dc='http://purl.org/dc/elements/1.1/'><channel><title>T</title>"
        "<dc:title>D</dc:title><item a=''/></channel></rss>");
    QVERIFY(tree);
    const XmlElement channel = tree->documentElement().firstChildElement();
    QCOMPARE(channel.localName(), u"channel");
    // The plain title comes first in the channel, so `D` is found only if the namespace is matched
    // and not the local name alone.
    QCOMPARE(channel.firstChildElement(u"http://purl.org/dc/elements/1.1/", u"title").text(),
             u"D"_s);
    QCOMPARE(channel.firstChildElement(QStringView(), u"title").text(), u"T"_s);
    QVERIFY(channel.firstChildElement(QStringView(), u"link").isNull());
    const XmlElement item = channel.firstChildElement(QStringView(), u"item");
    // An attribute written as a='' is empty but not null; null is kept for one that is absent,
    // such as `b`.
    QVERIFY(!item.attribute(QStringView(), u"a").isNull());
    QVERIFY(item.attribute(QStringView(), u"a").isEmpty());
    QVERIFY(item.attribute(QStringView(), u"b").isNull());
    QCOMPARE(item.parent(), channel);
    QVERIFY(item.nextSiblingElement().isNull());
    // Calls on a null element answer with null, so lookups can be chained without a check at each
    // step.
    QVERIFY(XmlElement().firstChildElement().isNull());
    QVERIFY(XmlElement().text().isNull());
}

void tst_XmlTree::domBuiltOnceForManyThreads()
{
    QByteArray bytes = "<rss><channel>";
    for (int i = 0; i < 200; ++i)
        bytes += "<item><title>t</title></item>";
    bytes += "</channel></rss>";
    const std::shared_ptr<const XmlTree> tree = XmlTree::read(bytes);
    QVERIFY(tree);
    // One slot per thread, made beforehand, so the threads never touch the same element or resize
    // the vector.
    std::vector<QDomElement> found(8);
    std::vector<std::thread> threads;
    // In document order `rss` is 0, `channel` 1, and each item is followed by its title, so items
    // have even numbers: thread 0 asks for 2, thread 7 for 16.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { found[i] = tree->domElement(quint32(2 + 2 * i)); });
    for (std::thread &thread : threads)
        thread.join();
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(found[i].localName(), u"item"_s);
        // Equality of QDomElement means the same node, so this fails if any thread was given an
        // element of a second DOM.
        QVERIFY(found[i] == tree->domElement(quint32(2 + 2 * i)));
    }
    QVERIFY(tree->domDocument() == tree->domDocument());
}

QTEST_GUILESS_MAIN(tst_XmlTree)
#include "tst_xmltree.moc"
