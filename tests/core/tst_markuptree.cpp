// Markup written from the compact tree must be, byte for byte, what the DOM of the same bytes
// gives: for every element of every fixture and corpus file, and for the cases where names,
// namespaces and escapes are hardest.

#include "core/documentsourceinternal_p.h"
#include "core/markupwriter_p.h"
#include "core/xmltree_p.h"
#include "corpusdir.h"
#include "support/corpus.h"
#include "support/fixtures.h"
#include "support/markupcompare.h"

#include <Orvelle/core/documentsource.h>

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Orvelle;

namespace {

// Given both to the source and to the tree read from its bytes, so that the two have the same
// address.
const QString address = u"http://example.com/feeds/feed.xml"_s;

// QSKIP and QVERIFY2 return from this function only, not from the test that calls it. Callers
// should therefore do nothing after the call that relies on its success.
void compareEveryElement(const QByteArray &bytes)
{
    const DocumentSource source(bytes, address);
    const std::shared_ptr<const XmlTree> tree
        = XmlTree::read(DocumentSourceInternal::xmlBytes(source), address);
    // No tree is a skip and not a failure, since the fixtures include recovery cases that need not
    // be well-formed.
    if (!tree)
        QSKIP("no tree of these bytes: not well-formed XML, or left to the DOM");
    // A null string means no difference. Otherwise the string describes it and becomes the failure
    // message.
    const QString difference = TestSupport::markupDiffers(*tree);
    QVERIFY2(difference.isNull(), qPrintable(difference));
}

} // namespace

// The sameAs tests compare the two writers with each other on files. hardCases() adds written-down
// results, which also catch a mistake that both writers share.
class tst_MarkupTree : public QObject
{
    Q_OBJECT

private slots:
    void sameAsDom_data();
    void sameAsDom();
    void sameAsCorpusDom_data();
    void sameAsCorpusDom();
    void hardCases_data();
    void hardCases();
    void nullElement();
};

void tst_MarkupTree::sameAsDom_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Every folder's data, its subfolders too (the recovery cases).
    const QList<TestSupport::Fixture> fixtures
        = TestSupport::everyFixture(TestSupport::FixtureScope::WithSubfolders);
    // If the folders were not found, the table would be empty or nearly so and the comparison
    // would prove little. The lower bound turns that into a failure.
    QVERIFY(fixtures.size() > 40);
    for (const TestSupport::Fixture &fixture : fixtures)
        QTest::newRow(qPrintable(fixture.name)) << TestSupport::readFile(fixture.path);
}

void tst_MarkupTree::sameAsDom()
{
    QFETCH(QByteArray, bytes);
    compareEveryElement(bytes);
}

void tst_MarkupTree::sameAsCorpusDom_data()
{
    QTest::addColumn<QByteArray>("bytes");
    for (const TestSupport::CorpusFile &file : TestSupport::corpusFiles(CorpusDir::path()))
        QTest::newRow(qPrintable(file.path)) << TestSupport::readFile(file.filePath);
}

void tst_MarkupTree::sameAsCorpusDom()
{
    // Must come before QFETCH. Without corpus files the table has no rows, yet QTest still calls
    // the function once, and a fetch would have no data to read.
    ORVELLE_CORPUS_OR_SKIP();
    QFETCH(QByteArray, bytes);
    compareEveryElement(bytes);
}

// The children of the document element, from both trees; each row also runs the whole walk.
void tst_MarkupTree::hardCases_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("declare");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected");
    const QString xhtml = u"http://www.w3.org/1999/xhtml"_s;
    // One arg() call fills both places marked %1. p and b inside the first div need no
    // declaration, and neither does the p after svg, where XHTML is the default again; the second
    // div starts afresh.
    QTest::newRow("nested-xhtml-declared-once")
        << QByteArray("<r><div xmlns='http://www.w3.org/1999/xhtml'><p>a<b>b</b></p>"
                      "<svg xmlns='http://www.w3.org/2000/svg'><g/></svg><p/></div>"
                      "<div xmlns='http://www.w3.org/1999/xhtml'/></r>")
        << true << QString()
        << u"<div xmlns=\"%1\"><p>a<b>b</b></p><svg xmlns=\"http://www.w3.org/2000/svg\">"
           "<g></g></svg><p></p></div><div xmlns=\"%1\"></div>"_s.arg(xhtml);
    // The namespace, not the prefix, decides: h:br loses its prefix and is then written as a void
    // br. The attribute keeps h and brings its declaration along.
    QTest::newRow("prefixed-xhtml-unprefixed")
        << QByteArray("<r xmlns:h='http://www.w3.org/1999/xhtml'><h:div><h:p h:title='t'>x"
                      "</h:p><h:br/></h:div></r>")
        << true << QString()
        << u"<div xmlns=\"%1\"><p h:title=\"t\" xmlns:h=\"%1\">x</p><br/></div>"_s.arg(xhtml);
    // h:br has the local name of a void element but is in urn:h, so it gets an end tag. The y
    // inside img is written after it.
    QTest::newRow("void-elements")
        << QByteArray("<r xmlns:h='urn:h'><br/>x<img src='a'>y</img><BR/><h:br/><brr/></r>")
        << true << QString()
        << u"<br/>x<img src=\"a\"/>y<BR/><h:br xmlns:h=\"urn:h\"></h:br><brr></brr>"_s;
    // Sections come out as escaped text. The line feed at the start of pre is doubled even from a
    // section, and in textarea the c from the section simply follows the doubled one.
    QTest::newRow("cdata-written-as-text")
        << QByteArray("<r><pre><![CDATA[\n<x>&]]></pre><![CDATA[a>]]>b<textarea>\n"
                      "<![CDATA[c]]></textarea></r>")
        << true << QString() << u"<pre>\n\n&lt;x&gt;&amp;</pre>a&gt;b<textarea>\n\nc</textarea>"_s;
    // xml:lang needs no declaration, and a:g relies on the one of a:f around it. An empty value is
    // still written, as b:x="".
    QTest::newRow("attributes-in-namespaces")
        << QByteArray("<r xmlns:a='urn:a' xmlns:b='urn:b'><e a:x='1' b:y='2' xml:lang='en' "
                      "z='&quot;&#9;&#10;&#13;'/><a:f b:x=''><a:g a:x='3'/></a:f></r>")
        << true << QString()
        << u"<e a:x=\"1\" b:y=\"2\" xml:lang=\"en\" xmlns:a=\"urn:a\" xmlns:b=\"urn:b\" "
           "z=\"&quot;&#9;&#10;&#13;\"></e><a:f xmlns:a=\"urn:a\" b:x=\"\" "
           "xmlns:b=\"urn:b\"><a:g a:x=\"3\"></a:g></a:f>"_s;
    // The attribute xml:base is written as it stands, without resolving b/.
    QTest::newRow("attributes-in-namespaces-undeclared")
        << QByteArray("<r xmlns:a='urn:a'><a:e a:x='1' xml:base='b/'><f/></a:e></r>")
        << false << QString() << u"<a:e a:x=\"1\" xml:base=\"b/\"><f></f></a:e>"_s;
    QTest::newRow("top-level-base")
        << QByteArray("<r>t<a><b/></a><c xml:base='own/'/><!--n--><d k='v'/></r>")
        << true << u"http://e.example/?a=\"1\"&b"_s
        << u"t<a xml:base=\"http://e.example/?a=&quot;1&quot;&amp;b\"><b></b></a>"
           "<c xml:base=\"own/\"></c><!--n-->"
           "<d k=\"v\" xml:base=\"http://e.example/?a=&quot;1&quot;&amp;b\"></d>"_s;
    // The tree keeps Latin-1 text in one byte a character: escapes on both sides of sixteen.
    QTest::newRow("escapes-in-latin-1-and-wide-text")
        << QByteArray("<r><p t='&amp;bcd\xc3\xa9"
                      "fghijklmno&quot;qrstuvwxyz&#10;'>&amp;bcdefghijklmnop&lt;rstuvwxyz\xc3\xa9"
                      "&gt;</p><p>\xe2\x82\xac&amp;cdefgh&lt;</p>"
                      "<p>abcdefghijklmnopqrstuvwx&gt;</p></r>")
        << true << QString()
        << u"<p t=\"&amp;bcd\u00e9fghijklmno&quot;qrstuvwxyz&#10;\">&amp;bcdefghijklmnop&lt;"
           "rstuvwxyz\u00e9&gt;</p><p>\u20ac&amp;cdefgh&lt;</p>"
           "<p>abcdefghijklmnopqrstuvwx&gt;</p>"_s;
    QTest::newRow("comments-that-would-end-early")
        << QByteArray("<r><!-->a--><!--->b--><!--\xc3\xa9-->x</r>") << true << QString()
        << u"<!-- >a--><!-- ->b--><!--\u00e9-->x"_s;
    // A processing instruction is not written: the line feed after it follows the start tag,
    // where an HTML parser would drop it.
    QTest::newRow("processing-instruction-before-leading-newline")
        << QByteArray("<r><pre><?pi x?>\nx</pre><p><?pi?>y</p></r>") << true << QString()
        << u"<pre>\n\nx</pre><p>y</p>"_s;
    // Deeper than any stack of calls would go, each level declaring its namespace again.
    QByteArray deep = "<r>";
    QString deepExpected;
    // A level takes 17 characters to open and 4 to close, so the whole row gives 3000 * 21 + 1 =
    // 63001. Comparing every level writes its inside again, about 94 million characters in sum,
    // which is why hardCases() sets a budget.
    for (int i = 0; i < 3000; ++i) {
        deep += "<i xmlns='urn:" + QByteArray::number(i % 2) + "'>";
        deepExpected += u"<i xmlns=\"urn:%1\">"_s.arg(i % 2);
    }
    deep += "x" + QByteArray("</i>").repeated(3000) + "</r>";
    deepExpected += u"x"_s + u"</i>"_s.repeated(3000);
    QTest::newRow("deep-nesting") << deep << true << QString() << deepExpected;
}

void tst_MarkupTree::hardCases()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, declare);
    QFETCH(QString, base);
    QFETCH(QString, expected);
    const std::shared_ptr<const XmlTree> tree = XmlTree::read(xml);
    // Here a missing tree is a failure, unlike in compareEveryElement(): the rows are written to
    // be readable.
    QVERIFY(tree);
    const auto declarations
        = declare ? NamespaceDeclarations::Written : NamespaceDeclarations::Omitted;
    // What the string held before stays in front.
    QString fromTree = u"before:"_s;
    appendChildMarkup(fromTree, tree->documentElement(), declarations, base);
    QCOMPARE(fromTree, u"before:"_s + expected);
    QString fromDom = u"before:"_s;
    // The DOM comes from the same tree object, so both writers start from the same document and
    // must meet the same fixed string.
    appendChildMarkup(fromDom, tree->domDocument().documentElement(), declarations, base);
    QCOMPARE(fromDom, u"before:"_s + expected);
    // Within a budget: every level of the deep row writes all that is inside it.
    const QString difference = TestSupport::markupDiffers(*tree, 1 << 20);
    QVERIFY2(difference.isNull(), qPrintable(difference));
}

void tst_MarkupTree::nullElement()
{
    QString out = u"x"_s;
    // A null element adds nothing and leaves the string as it was.
    appendChildMarkup(out, XmlElement());
    QCOMPARE(out, u"x"_s);
    QVERIFY(!hasChildElement(XmlElement()));
    QVERIFY(textOrInlineMarkup(XmlElement()).isNull());
    // t mixes text with an element, so its content comes back as markup, trimmed at both ends. u
    // exists but is empty: it must give an empty string that is not null, since null is the answer
    // for no element.
    const std::shared_ptr<const XmlTree> tree = XmlTree::read("<r><t> a <b>b</b> </t><u/></r>");
    QVERIFY(tree);
    const XmlElement t = tree->documentElement().firstChildElement();
    QCOMPARE(textOrInlineMarkup(t), u"a <b>b</b>"_s);
    const QString empty = textOrInlineMarkup(t.nextSiblingElement());
    QVERIFY(!empty.isNull() && empty.isEmpty());
}

QTEST_GUILESS_MAIN(tst_MarkupTree)
#include "tst_markuptree.moc"
