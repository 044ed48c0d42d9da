// The tree built from the reader must be the tree Qt's setContent builds, with the text of white
// space alone that setContent drops; and what it refuses, it must refuse with the same words.

#include "core/dombuilder_p.h"
#include "corpusdir.h"
#include "support/corpus.h"
#include "support/fixtures.h"
#include "support/treecompare.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Orvelle;

namespace {

struct Built
{
    bool ok = false;
    QDomDocument document;
};

// Runs the builder alone and drops its error, for tests that look at the tree itself. The buffer
// has to be open before the call, and the tree outlives it because Built holds its own handle.
Built byBuilder(const QByteArray &bytes)
{
    Built built;
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    DomBuildError error;
    built.ok = buildDomDocument(&device, &built.document, &error);
    return built;
}

} // namespace

class tst_DomBuilder : public QObject
{
    Q_OBJECT

private slots:
    void sameTree_data();
    void sameTree();
    void sameCorpusTree_data();
    void sameCorpusTree();
    void spacingKept_data();
    void spacingKept();
    void elementLines();

private:
    void compare(const QByteArray &bytes);
};

void tst_DomBuilder::compare(const QByteArray &bytes)
{
    // A null string means no difference; anything else becomes the failure message. QVERIFY2 only
    // leaves compare(), not the slot that called it, so callers make this their last step.
    const QString difference = TestSupport::builderDiffersFromQt(bytes);
    QVERIFY2(difference.isNull(), qPrintable(difference));
}

void tst_DomBuilder::sameTree_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QList<TestSupport::Fixture> fixtures = TestSupport::everyFixture();
    QVERIFY(!fixtures.isEmpty());
    for (const TestSupport::Fixture &fixture : fixtures) {
        const QByteArray bytes = TestSupport::readFile(fixture.path);
        if (!bytes.isNull())
            QTest::newRow(qPrintable(fixture.name)) << bytes;
    }

    const auto row = [](const char *name, const QByteArray &bytes) {
        QTest::newRow(name) << bytes;
    };
    row("prolog", "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n<!-- c -->\n"
                  "<?pi data?>\n<r/>\n<!-- after -->\n");
    row("external-subset", "<?xml version=\"1.0\"?>\n<!DOCTYPE rss PUBLIC \"-//N//DTD RSS 0.91//EN\""
                           " \"http://x/rss.dtd\">\n<rss><a>x &nbsp; y</a></rss>");
    row("internal-subset", "<!DOCTYPE r [<!ENTITY e \"v&#32;\"><!ENTITY x SYSTEM \"u\">"
                           "<!NOTATION n SYSTEM \"s\"><!ATTLIST r d CDATA \"def\">]>"
                           "<r a='1'>&e; &e;</r>");
    // The prefix p is bound to q on the root and to z on the inner element, where the new binding
    // must hold for the element's own name and for its attribute p:b.
    row("namespaces", "<r xmlns='u' xmlns:p='q' p:a='1' a='2'><p:s xmlns:p='z' p:b=''/></r>");
    row("texts", "<r> <![CDATA[  ]]> &#32; &#160; x &amp; y\n z<b>&#160;</b><c>\xc2\xa0</c></r>");
    row("latin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>caf\xe9</r>");
    // From here down the rows break a rule of XML or of its namespaces, so the two parsers are
    // compared on input that has no valid tree.
    row("mismatched", "<r><a></b></r>");
    row("empty", "");
    row("junk-after", "<r/>junk");
    row("undeclared-entity", "<r>&undefined;</r>");
    row("undeclared-prefix", "<r><p:a/></r>");
    row("two-roots", "<r/><s/>");
    row("only-a-comment", "<!-- c -->");
    row("broken-doctype", "<!DOCTYPE r [<!ENTITY e>]><r/>");
    row("doctype-in-the-body", "<!DOCTYPE r SYSTEM \"r.dtd\"><r><a/><!DOCTYPE r SYSTEM \"r.dtd\"></r>");
    row("doctype-after-the-root", "<r/><!DOCTYPE r>");
    row("two-doctypes", "<!DOCTYPE r><!DOCTYPE r><r/>");
}

void tst_DomBuilder::sameTree()
{
    QFETCH(QByteArray, bytes);
    compare(bytes);
}

void tst_DomBuilder::sameCorpusTree_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Without the corpus the table stays empty, and QtTest then calls sameCorpusTree() once with
    // no data. That is why the macro there stands before QFETCH, which needs a row.
    if (!CorpusDir::present())
        return;
    const QList<TestSupport::CorpusFile> files = TestSupport::corpusFiles(CorpusDir::path());
    QVERIFY(!files.isEmpty());
    for (const TestSupport::CorpusFile &file : files) {
        const QByteArray bytes = TestSupport::readFile(file.filePath);
        if (!bytes.isNull())
            QTest::newRow(qPrintable(file.path)) << bytes;
    }
}

void tst_DomBuilder::sameCorpusTree()
{
    ORVELLE_CORPUS_OR_SKIP();
    QFETCH(QByteArray, bytes);
    compare(bytes);
}

void tst_DomBuilder::spacingKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("texts");

    const auto row = [](const char *name, const QByteArray &bytes, const QStringList &texts) {
        QTest::newRow(name) << bytes << texts;
    };
    row("between-inline-elements", "<r><b>Tom</b> <i>and</i>\n<a href='x'>Jerry</a></r>",
        { u"Tom"_s, u" "_s, u"and"_s, u"\n"_s, u"Jerry"_s });
    row("alone", "<r>  </r>", { u"  "_s });
    // QDom counts a CDATA section as text, so it is found as a node of its own between the two
    // runs of spacing: three strings, not one joined.
    row("around-cdata", "<r>\n  <![CDATA[x]]>\n</r>", { u"\n  "_s, u"x"_s, u"\n"_s });
    row("no-break-space", "<r><td>&#160;</td><td>\xc2\xa0</td></r>", { u"\u00a0"_s, u"\u00a0"_s });
    row("not-outside-the-root", "\n<r/>\n<!-- c -->\n", {});
}

void tst_DomBuilder::spacingKept()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, texts);

    const Built ours = byBuilder(bytes);
    QVERIFY(ours.ok);
    QStringList found;
    QDomNode node = ours.document.documentElement();
    const QDomNode root = node;
    // Document order, without recursion into the prolog's siblings.
    while (!node.isNull()) {
        if (node.isText())
            found.append(node.nodeValue());
        if (node.hasChildNodes()) {
            node = node.firstChild();
            continue;
        }
        // A node without children climbs until it or an ancestor has a next sibling: after the
        // text Tom the walk climbs to b, whose sibling is the space. Testing for the root before
        // nextSibling() keeps a comment that follows the root out of the walk, and ends it at once
        // when the root is empty.
        while (node != root && node.nextSibling().isNull())
            node = node.parentNode();
        if (node == root)
            break;
        node = node.nextSibling();
    }
    QCOMPARE(found, texts);
    // The walk starts at the root and cannot see what comes before it, so this checks separately
    // that a line break ahead of the root left no text node there.
    QVERIFY(!ours.document.firstChild().isText());
}

void tst_DomBuilder::elementLines()
{
    const QByteArray bytes = "<rss>\n<channel>\n<title>T</title>\n\n<item/>\n</channel>\n"
                             "<item/></rss>";
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QDomDocument document;
    DomBuildError error;
    ElementLines lines;
    QVERIFY(buildDomDocument(&device, &document, &error, &lines));
    QCOMPARE(lines.children, QList<int>({ 2, 7 }));
    QCOMPARE(lines.line(0, 1), 5);
    QCOMPARE(lines.line(0, 2), 0);
    QCOMPARE(lines.line(2), 0);
}

QTEST_GUILESS_MAIN(tst_DomBuilder)
#include "tst_dombuilder.moc"
