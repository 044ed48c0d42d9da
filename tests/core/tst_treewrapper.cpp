// A wrapper over an element of the compact tree must answer every call as a wrapper over the
// same element of the DOM does, and build the DOM element it hands out once, on any thread.

#include <Orvelle/core/constants.h>
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/elementwrapper.h>

#include "core/documentsourceinternal_p.h"
#include "core/elementref_p.h"
#include "core/elementwrapper_p.h"
#include "core/xmltree_p.h"
#include "corpusdir.h"
#include "support/fixtures.h"
#include "support/wrappercompare.h"

#include <QDir>
#include <QDomAttr>
#include <QDomDocument>
#include <QDomNamedNodeMap>
#include <QFile>
#include <QTest>

#include <thread>

using namespace Qt::StringLiterals;
using namespace Orvelle;

namespace {

// Both the source and the tree are given this one address, so a relative xml:base such as 'sub/'
// resolves against the same place on both sides.
const QString address = u"http://example.com/feeds/feed.xml"_s;

// The QSKIP and QVERIFY macros return from this helper only, not from the test function that
// called it, so callers leave nothing to run after the call.
void compareWrappers(const QByteArray &bytes)
{
    // The tree reads the bytes the source hands out, not the raw argument, so that both sides of
    // the comparison start from the same input.
    const DocumentSource source(bytes, address);
    const std::shared_ptr<const XmlTree> tree
        = XmlTree::read(DocumentSourceInternal::xmlBytes(source), address);
    // A null tree is no failure here: a fixture with a doctype or broken markup is refused by
    // XmlTree::read, and there is then no tree wrapper to compare.
    if (!tree)
        QSKIP("the tree leaves these bytes to the DOM");
    // A null string means the two sides agree; otherwise the text says where they part and becomes
    // the failure message.
    const QString difference = TestSupport::wrappersDiffer(tree, source.asDomDocument());
    QVERIFY2(difference.isNull(), qPrintable(difference));
    const XmlElement root = tree->documentElement();
    // Two wrappers made separately over one element must be equal, and the element must come back
    // out of the wrapper unchanged.
    const ElementWrapper wrapper = ElementWrapperInternal::onTree(root, tree);
    QVERIFY(wrapper == ElementWrapperInternal::onTree(root, tree));
    QVERIFY(ElementWrapperInternal::treeElement(wrapper) == root);
}

} // namespace

class tst_TreeWrapper : public QObject
{
    Q_OBJECT

private slots:
    void sameAsDom_data();
    void sameAsDom();
    void sameAsCorpusDom_data();
    void sameAsCorpusDom();
    void nullAndDomWrappers();
    void handleKinds();
    void elementBuiltOnceForManyThreads();
};

void tst_TreeWrapper::sameAsDom_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QList<TestSupport::Fixture> fixtures = TestSupport::everyFixture();
    // The rows written out below would still run with no fixtures found, so their loss would go
    // unnoticed without this check.
    QVERIFY(!fixtures.isEmpty());
    for (const TestSupport::Fixture &fixture : fixtures)
        QTest::newRow(qPrintable(fixture.name)) << TestSupport::readFile(fixture.path);
    // The document's address stands as the root's base, resolving the one written there.
    QTest::newRow("root-base") << QByteArray(
        "<rss xml:base='sub/'><channel xml:lang='en'><item xml:base='/x/'><link>l</link></item>"
        "<item xml:lang=''><title>  t  </title><title/></item></channel></rss>");
    // Here the relative base sits below a root that has none of its own.
    QTest::newRow("no-root-base") << QByteArray("<rss><a xml:base='b/'><c>t</c></a></rss>");
    // Qt finds a plain attribute name among the namespaced ones as well.
    QTest::newRow("colliding-attributes") << QByteArray(
        "<r xmlns:p='urn:p' xmlns='urn:d'><e p:base='1' lang='2' p:href='3' href='4'/>"
        "<p:e p:x='' y=''>a<![CDATA[ b ]]><!-- c --><f>d</f></p:e></r>");
    // Three ways to have nothing to show: no child at all, a lone space, and an empty CDATA
    // section.
    QTest::newRow("empty-texts") << QByteArray("<r><a/><b> </b><c><![CDATA[]]></c></r>");
}

void tst_TreeWrapper::sameAsDom()
{
    QFETCH(QByteArray, bytes);
    compareWrappers(bytes);
}

void tst_TreeWrapper::sameAsCorpusDom_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // This leaves the column without rows; whether that is a skip or a failure is settled by the
    // macro in sameAsCorpusDom().
    if (!CorpusDir::present())
        return;
    QFile manifest(CorpusDir::path() + u"/manifest.tsv"_s);
    QVERIFY(manifest.open(QIODevice::ReadOnly));
    manifest.readLine(); // the header
    while (!manifest.atEnd()) {
        // The path is the first tab-separated column. A blank line splits into one empty part, so
        // first() has something to return and the check below drops it.
        const QByteArray path = manifest.readLine().trimmed().split('\t').first();
        if (!path.isEmpty())
            QTest::newRow(path.constData())
                << TestSupport::readFile(CorpusDir::path() + u'/' + QString::fromUtf8(path));
    }
}

void tst_TreeWrapper::sameAsCorpusDom()
{
    // This must come before QFETCH: with no rows Qt Test still calls the function once, and there
    // would be no `bytes` to fetch.
    ORVELLE_CORPUS_OR_SKIP();
    QFETCH(QByteArray, bytes);
    compareWrappers(bytes);
}

void tst_TreeWrapper::nullAndDomWrappers()
{
    const std::shared_ptr<const XmlTree> tree = XmlTree::read("<r><a/></r>");
    QVERIFY(tree);
    // onTree() needs both an element and the tree that holds it; if either is null the wrapper is
    // null.
    QVERIFY(ElementWrapperInternal::onTree(XmlElement(), tree).isNull());
    QVERIFY(ElementWrapperInternal::onTree(tree->documentElement(), nullptr).isNull());
    QVERIFY(ElementWrapperInternal::treeElement(ElementWrapper()).isNull());
    const ElementWrapper root = ElementWrapperInternal::onTree(tree->documentElement(), tree);
    // A tree wrapper and a DOM wrapper over the same DOM element are the same element.
    QVERIFY(root == ElementWrapper(tree->domElement(0)));
    // Elements are numbered in document order, `r` 0 and `a` 1, so this is another element of the
    // same document.
    QVERIFY(!(root == ElementWrapper(tree->domElement(1))));
    QVERIFY(!(root == ElementWrapper()));
}

// A handle holds a tree element or a DOM element in the same bytes: copies and assignments
// between kinds, onto themselves and inside containers must keep each one what it was.
void tst_TreeWrapper::handleKinds()
{
    const std::shared_ptr<const XmlTree> tree = XmlTree::read("<r><a/></r>");
    QVERIFY(tree);
    const ElementRef onTree(tree->documentElement().firstChildElement());
    const ElementRef onDom(tree->domElement(1));
    // The four states a handle can be in: on the tree, on the DOM, default-made, and made from a
    // null DOM element.
    const QList<ElementRef> kinds { onTree, onDom, ElementRef(), ElementRef(QDomElement()) };
    QVERIFY(onTree.onTree() && !onTree.isNull());
    QVERIFY(!onDom.onTree() && !onDom.isNull());
    QVERIFY(kinds[2].isNull() && kinds[3].isNull() && kinds[2] == kinds[3]);
    // Both handles stand for `a`, yet they differ: handles of different kinds are unequal, unlike
    // the wrappers compared in nullAndDomWrappers().
    QVERIFY(onTree != onDom && onTree != kinds[2] && onDom != kinds[2]);
    QVERIFY(onDom == ElementRef(tree->domElement(1)));
    // Stepping to a child from a tree handle gives a tree handle again.
    QVERIFY(onTree == ElementRef(tree->documentElement()).firstChildElement());
    for (const ElementRef &from : kinds) {
        for (const ElementRef &to : kinds) {
            ElementRef copy(to);
            copy = from;
            QVERIFY(copy == from);
            QCOMPARE(copy.localName(), from.localName());
            // Going through a reference keeps the compiler from warning of self-assignment. An
            // assignment that dropped its old contents before copying would lose them here.
            ElementRef &same = copy;
            copy = same;
            QVERIFY(copy == from);
            copy = ElementRef(to);
            QVERIFY(copy == to);
        }
    }
    // With no reserve() the vector moves its handles to new storage as it grows, and the erase
    // then shifts each one onto a slot that held another kind.
    std::vector<ElementRef> grown;
    for (int i = 0; i < 100; ++i)
        grown.push_back(kinds[i % kinds.size()]);
    grown.erase(grown.begin(), grown.begin() + 3);
    // Index 3 moves to 0, and the kinds repeat every four: old indexes 3, 4 and 5 held kinds 3, 0
    // and 1.
    QVERIFY(grown[0] == kinds[3] && grown[1] == onTree && grown[2] == onDom);
    QCOMPARE(grown[2].localName(), u"a"_s);
    QCOMPARE(grown[2].parent().tagName(), u"r"_s);
}

void tst_TreeWrapper::elementBuiltOnceForManyThreads()
{
    QByteArray bytes = "<rss><channel>";
    for (int i = 0; i < 200; ++i)
        bytes += "<item><title>t</title></item>";
    bytes += "</channel></rss>";
    const std::shared_ptr<const XmlTree> tree = XmlTree::read(bytes);
    QVERIFY(tree);
    const XmlElement channel = tree->documentElement().firstChildElement();
    const ElementWrapper shared = ElementWrapperInternal::onTree(channel, tree);
    // Sized before the threads start, so each thread writes only its own slot and no lock is
    // needed.
    std::vector<QDomElement> found(8);
    std::vector<QString> texts(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        // `i` is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back([&, i] {
            const ElementWrapper copy = shared; // copies share the element built
            // The tree is read first and the DOM element asked for after, so some threads may read
            // while others build.
            texts[i] = copy.extractElementTextNS(QString(), u"item"_s) + copy.xmlBase();
            found[i] = copy.element();
        });
    }
    // The results may be read only after the join, and destroying a thread still joinable would
    // end the program.
    for (std::thread &thread : threads)
        thread.join();
    for (int i = 0; i < 8; ++i) {
        // One `t` out of 200 items: the text is that of a single item, and the base adds nothing,
        // as neither the bytes nor read() gave one.
        QCOMPARE(texts[i], u"t"_s);
        // QDomElement compares by node identity, not content, so a thread that had built its own
        // copy would fail here.
        QVERIFY(found[i] == tree->domElement(channel.number()));
    }
}

QTEST_GUILESS_MAIN(tst_TreeWrapper)
#include "tst_treewrapper.moc"
