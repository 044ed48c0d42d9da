#include <Orvelle/atom/content.h>

#include <Orvelle/atom/entry.h>
#include "atomtest.h"
#include <Orvelle/core/parse.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/item.h>

#include <QDomElement>
#include <QTest>

using namespace Qt::StringLiterals;
using Orvelle::Atom::Content;

namespace {

// Gives the Content of the first entry in a one-entry feed. The result is read after the local
// document pointer is gone, so a Content has to keep its own hold on the DOM it wraps.
Content contentOf(const QString &contentXml, const QString &entryAttributes = QString())
{
    // Both values go into a single arg() call, which fills the two places in one pass. Chained
    // calls would scan the first value for place markers again, so a "%2" inside it would be
    // replaced too.
    const auto doc = AtomTest::feed(u"<entry %1>%2</entry>"_s.arg(entryAttributes, contentXml),
        u"xml:base='http://example.org/feed/'"_s);
    return doc->entries().value(0).content();
}

} // namespace

// Qt Test pairs slots by name: a slot ending in _data fills the table, and the slot without that
// ending runs once per row. Renaming one of a pair without the other leaves QFETCH with no columns
// to read.
class tst_Content : public QObject
{
    Q_OBJECT

private slots:
    void mapTypeToFormat_data();
    void mapTypeToFormat();
    void asString_data();
    void asString();
    void xhtmlReadsAsHtml_data();
    void xhtmlReadsAsHtml();
    void binaryDecodesLeniently_data();
    void binaryDecodesLeniently();
    void src_data();
    void src();
    void defaultConstructed();
    void formatIsCachedAndShared();
    void dumps_data();
    void dumps();
    void atom03Modes_data();
    void atom03Modes();
};

void tst_Content::mapTypeToFormat_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("src");
    // The enum is carried as int, and the test casts its result the same way. QFETCH needs exactly
    // the type given to addColumn, so the three places change together.
    QTest::addColumn<int>("format");

    const QString noSrc;
    const QString src = u"http://example.org/x"_s;
    // With no type at all, src decides: content held in the feed defaults to text, content held
    // elsewhere is treated as binary.
    QTest::newRow("no-type-no-src") << QString() << noSrc << int(Content::PlainText);
    QTest::newRow("no-type-with-src") << QString() << src << int(Content::Binary);
    QTest::newRow("html") << u"html"_s << noSrc << int(Content::EscapedHTML);
    QTest::newRow("text-html") << u"text/html"_s << noSrc << int(Content::EscapedHTML);
    // The HTML names match in lower case only, so this one falls through to the general text/ rule
    // and becomes plain text. XML media types do match in upper case, as the TEXT/XML row shows.
    QTest::newRow("text-html-upper-case") << u"TEXT/HTML"_s << noSrc << int(Content::PlainText);
    QTest::newRow("text") << u"text"_s << noSrc << int(Content::PlainText);
    QTest::newRow("text-plain") << u"text/plain"_s << src << int(Content::PlainText);
    QTest::newRow("text-xml") << u"text/xml"_s << noSrc << int(Content::XML);
    QTest::newRow("text-xml-upper-case") << u"TEXT/XML"_s << noSrc << int(Content::XML);
    QTest::newRow("text-x-dtd-is-text") << u"text/x-dtd"_s << noSrc << int(Content::PlainText);
    QTest::newRow("application-xml") << u"application/xml"_s << noSrc << int(Content::XML);
    QTest::newRow("atom-plus-xml") << u"application/atom+xml"_s << noSrc << int(Content::XML);
    QTest::newRow("xhtml") << u"xhtml"_s << noSrc << int(Content::XML);
    QTest::newRow("xhtml-upper-case") << u"XHTML"_s << noSrc << int(Content::Binary);
    QTest::newRow("image-png") << u"image/png"_s << noSrc << int(Content::Binary);
    // The mapping tells a null type from an empty one: null gives PlainText, empty gives Binary.
    // An element with type='' nevertheless reads as text in asString_data(), so the empty
    // attribute must not reach the mapping in this form.
    QTest::newRow("empty-type-attribute") << u""_s << noSrc << int(Content::Binary);
}

void tst_Content::mapTypeToFormat()
{
    QFETCH(QString, type);
    QFETCH(QString, src);
    QFETCH(int, format);
    QCOMPARE(int(Content::mapTypeToFormat(type, src)), format);
}

void tst_Content::asString_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("expected");

    // XML parsing first turns the body into "a < b & c", a line feed and "d". Output is HTML, so
    // the markup characters are escaped again and the line feed becomes a br element.
    QTest::newRow("plain-text-to-html")
        << u"<content>a &lt; b &amp; c\nd</content>"_s << u"a &lt; b &amp; c<br/>d"_s;
    QTest::newRow("escaped-html") << u"<content type='html'> &lt;p&gt;x&lt;/p&gt; </content>"_s
                                  << u"<p>x</p>"_s;
    QTest::newRow("escaped-html-cdata")
        << u"<content type='text/html'><![CDATA[<p>x &amp; y</p>]]></content>"_s
        << u"<p>x &amp; y</p>"_s;
    // The href stays relative as written, and the outer div gains the xml:base in scope. Without
    // that attribute the string could no longer be resolved once it is taken out of the feed.
    QTest::newRow("xhtml-keeps-base")
        << u"<content type='xhtml'><div xmlns='http://www.w3.org/1999/xhtml'>"
           "<a href='p'>x</a></div></content>"_s
        << u"<div xmlns=\"http://www.w3.org/1999/xhtml\" xml:base=\"http://example.org/feed/\">"
           "<a href=\"p\">x</a></div>"_s;
    QTest::newRow("binary-is-null")
        << u"<content type='image/png'>aGVsbG8=</content>"_s << QString();
    QTest::newRow("reference-is-null") << u"<content src='a.html'/>"_s << QString();
    QTest::newRow("issue-25-empty-type-is-text") << u"<content type=''>a &lt; b</content>"_s
                                                 << u"a &lt; b"_s;
    QTest::newRow("html-with-charset")
        << u"<content type='text/html; charset=utf-8'>&lt;p&gt;x&lt;/p&gt;</content>"_s
        << u"<p>x</p>"_s;
    // The mode attribute outranks the type here: an XHTML media type alone would mean child
    // elements, but the escaped mode says the body is markup held as text.
    QTest::newRow("issue-25-xhtml-escaped-mode")
        << u"<content type='application/xhtml+xml' mode='escaped'>&lt;p&gt;x&lt;/p&gt;</content>"_s
        << u"<p>x</p>"_s;
    QTest::newRow("issue-25-base64-html")
        << u"<content type='text/html' mode='base64'>PHA+Y2Fmw6k8L3A+</content>"_s << u"<p>caf\u00e9</p>"_s;
    QTest::newRow("base64-plain") << u"<content type='text/plain' mode='base64'>YSA8IGI=</content>"_s
                                  << u"a &lt; b"_s;
    // The expected U+2019 does not exist in ISO-8859-1, so this row fixes that the label is
    // decoded as windows-1252, the way browsers treat it.
    QTest::newRow("base64-declared-charset")
        << u"<content type='text/plain; charset=ISO-8859-1' mode='base64'>Y2Fm6SAmIJI=</content>"_s
        << u"caf\u00e9 &amp; \u2019"_s;
    // Binary content stays binary: asByteArray() has it.
    QTest::newRow("base64-binary-is-null")
        << u"<content type='image/png' mode='base64'>aGVsbG8=</content>"_s << QString();
}

void tst_Content::asString()
{
    QFETCH(QString, content);
    QFETCH(QString, expected);
    const Content c = contentOf(content);
    QVERIFY(!c.isNull());
    QCOMPARE(c.asString(), expected);
    // QCOMPARE finds a null and an empty QString equal, so the null state needs its own
    // comparison.
    QCOMPARE(c.asString().isNull(), expected.isNull());
    if (!c.isBinary())
        QVERIFY(c.asByteArray().isEmpty());
}

// What an HTML parser is given must read as the XHTML tree does.
void tst_Content::xhtmlReadsAsHtml_data()
{
    QTest::addColumn<QString>("inner");
    QTest::addColumn<QString>("expected");

    // An HTML parser ignores the slash in a self-closed iframe and would swallow the paragraph
    // after it as content. Elements outside the void set therefore need a written end tag, even
    // when empty.
    QTest::newRow("issue-13-empty-elements-keep-their-end-tag")
        << u"<a name='top'></a><iframe src='v.html'/><p>after</p>"_s
        << u"<a name=\"top\"></a><iframe src=\"v.html\"></iframe><p>after</p>"_s;
    // Void elements are the opposite case: a separate end tag is wrong for them, so "<hr></hr>" is
    // shortened. The img attributes also come out as alt before src, not in source order.
    QTest::newRow("issue-13-void-elements-self-close")
        << u"<br/><img src='a.png' alt=''/><hr></hr><input type='checkbox'/><wbr/>"_s
        << u"<br/><img alt=\"\" src=\"a.png\"/><hr/><input type=\"checkbox\"/><wbr/>"_s;
    QTest::newRow("issue-13-no-white-space-added")
        << u"<ul><li>one</li><li><b>two</b> three</li></ul>"_s
        << u"<ul><li>one</li><li><b>two</b> three</li></ul>"_s;
    // An HTML parser drops the first line feed after <pre>.
    QTest::newRow("issue-13-pre-keeps-its-lines")
        << u"<pre>\n  x = 1;\n    y = 2;</pre><pre>z</pre>"_s
        << u"<pre>\n\n  x = 1;\n    y = 2;</pre><pre>z</pre>"_s;
    QTest::newRow("issue-13-text-and-attributes-escaped")
        << u"<p title='&quot;a&quot; &amp; &lt;b&gt;'>1 &lt; 2 &amp;&amp; 3 &gt; 2</p>"_s
        << u"<p title=\"&quot;a&quot; &amp; &lt;b&gt;\">1 &lt; 2 &amp;&amp; 3 &gt; 2</p>"_s;
    QTest::newRow("issue-13-cdata-written-as-text")
        << u"<p><![CDATA[a < b & </p>]]></p>"_s << u"<p>a &lt; b &amp; &lt;/p&gt;</p>"_s;
    // Written back as character references, because attribute normalization in XML would turn a
    // bare line feed or tab into a space.
    QTest::newRow("issue-13-line-breaks-in-attributes-kept")
        << u"<p title='a&#10;b&#9;c'>x</p>"_s << u"<p title=\"a&#10;b&#9;c\">x</p>"_s;
    QTest::newRow("issue-13-prefixed-xhtml-written-plain")
        << u"<h:p xmlns:h='http://www.w3.org/1999/xhtml'>x<h:br/></h:p>"_s
        << u"<p>x<br/></p>"_s;
    QTest::newRow("issue-13-xml-attributes-need-no-declaration")
        << u"<p xml:lang='de'>x</p>"_s << u"<p xml:lang=\"de\">x</p>"_s;
    // The SVG namespace is declared on the svg element and not again on its descendants. The xlink
    // declaration moves from svg down to the one element that uses the prefix, and circle gets an
    // end tag since it is no HTML void element.
    QTest::newRow("issue-13-foreign-namespaces-declared-once")
        << u"<svg xmlns='http://www.w3.org/2000/svg' xmlns:l='http://www.w3.org/1999/xlink'>"
           "<g><a l:href='#c'><circle r='1'/></a></g></svg>"_s
        << u"<svg xmlns=\"http://www.w3.org/2000/svg\"><g><a l:href=\"#c\" "
           "xmlns:l=\"http://www.w3.org/1999/xlink\"><circle r=\"1\"></circle></a></g></svg>"_s;
    // The space and the line feed between the inline elements are text nodes of white space only.
    // Dropping them would join the words into "TomandJerry". The no-break space in the table cell
    // must survive for the same reason.
    QTest::newRow("issue-25-spacing-between-elements-kept")
        << u"<b>Tom</b> <i>and</i>\n<a href='x'>Jerry</a><table><tr><td>&#160;</td></tr></table>"_s
        << u"<b>Tom</b> <i>and</i>\n<a href=\"x\">Jerry</a><table><tr><td>\u00a0</td></tr></table>"_s;
    QTest::newRow("issue-13-comments-kept-instructions-dropped")
        << u"<!-- note --><?render fast?>x"_s << u"<!-- note -->x"_s;
}

void tst_Content::xhtmlReadsAsHtml()
{
    QFETCH(QString, inner);
    QFETCH(QString, expected);
    const Content c = contentOf(
        u"<content type='xhtml'><div xmlns='http://www.w3.org/1999/xhtml'>%1</div></content>"_s
            .arg(inner));
    const QString open
        = u"<div xmlns=\"http://www.w3.org/1999/xhtml\" xml:base=\"http://example.org/feed/\">"_s;
    QCOMPARE(c.asString(), open + expected + u"</div>"_s);
}

void tst_Content::binaryDecodesLeniently_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("surrounding-space") << u"\n  aGVsbG8=  \n"_s << QByteArray("hello");
    QTest::newRow("line-breaks-inside") << u"aGVs\nbG8="_s << QByteArray("hello");
    QTest::newRow("junk-characters") << u"aG*Vs!bG8="_s << QByteArray("hello");
    QTest::newRow("non-latin1-characters") << u"aGV\u20acsbG\u4e008="_s << QByteArray("hello");
    QTest::newRow("only-junk") << u"!!!%%%"_s << QByteArray();
    QTest::newRow("missing-padding") << u"aGVsbG8"_s << QByteArray("hello");
}

void tst_Content::binaryDecodesLeniently()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    const QString xml = u"<content type='application/octet-stream'>%1</content>"_s.arg(text);
    const Content c = contentOf(xml);
    QVERIFY(c.isBinary());
    QCOMPARE(c.asByteArray(), expected);
}

void tst_Content::src_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("entryAttributes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("relative-under-nested-base")
        << u"<content src='c/1.html' type='text/html'/>"_s << u"xml:base='2024/'"_s
        << u"http://example.org/feed/2024/c/1.html"_s;
    QTest::newRow("absolute") << u"<content src='https://cdn.example/x.png'/>"_s << QString()
                              << u"https://cdn.example/x.png"_s;
    // The character reference survives XML attribute normalization as a real line feed, while the
    // raw tab arrives as a space. Both must be trimmed before the URL is resolved.
    QTest::newRow("issue-13-trimmed") << u"<content src='&#10; c/1.html\t' type='text/html'/>"_s
                                      << u"xml:base='2024/'"_s
                                      << u"http://example.org/feed/2024/c/1.html"_s;
    // A blank src counts as no src. Resolving an empty reference would instead yield the base URL
    // and make contained content look external.
    QTest::newRow("issue-13-blank-is-null") << u"<content src=' '>x</content>"_s << QString()
                                            << QString();
    QTest::newRow("empty-is-null") << u"<content src=''>x</content>"_s << QString() << QString();
    QTest::newRow("missing-is-null") << u"<content>x</content>"_s << QString() << QString();
}

void tst_Content::src()
{
    QFETCH(QString, content);
    QFETCH(QString, entryAttributes);
    QFETCH(QString, expected);
    const Content c = contentOf(content, entryAttributes);
    QCOMPARE(c.src(), expected);
    QCOMPARE(c.src().isNull(), expected.isNull());
    QCOMPARE(c.isContained(), expected.isEmpty());
}

void tst_Content::defaultConstructed()
{
    const Content c;
    QVERIFY(c.isNull());
    QCOMPARE(c.format(), Content::PlainText);
    QVERIFY(c.isContained());
    QVERIFY(c.asByteArray().isEmpty());
    QCOMPARE(c.debugInfo(),
        u"### Content: ###################\ntype: ##\ncontent: ##\n"
        "### Content end ################\n"_s);
}

void tst_Content::formatIsCachedAndShared()
{
    const Content c = contentOf(u"<content type='html'>x</content>"_s);
    // Copied before c is first asked for its format, yet expected to keep the old answer after the
    // attribute changes, so the cached value cannot live in c alone.
    const Content before = c;
    QVERIFY(c.isEscapedHTML());
    // QDomElement is a handle to a shared node, so setting the attribute on this copy changes the
    // very element that c wraps.
    QDomElement element = c.element();
    element.setAttribute(u"type"_s, u"image/png"_s);
    QCOMPARE(c.format(), Content::EscapedHTML);
    QCOMPARE(before.format(), Content::EscapedHTML);
    Content after;
    after = c;
    QCOMPARE(after.format(), Content::EscapedHTML);
    // A new wrapper on the same element computes its own format.
    QCOMPARE(Content(element).format(), Content::Binary);
}

void tst_Content::dumps_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("expected");
    // The length counts decoded bytes: "hello" gives 5, whatever the size of the base64 text and
    // the spaces around it.
    QTest::newRow("binary-length")
        << u"<content type='image/png'> aGVsbG8= </content>"_s
        << u"### Content: ###################\ntype: #image/png#\nbinary length: #5#\n"
           "### Content end ################\n"_s;
    QTest::newRow("html-with-src")
        << u"<content type='html' src='full.html'>&lt;b&gt;x&lt;/b&gt;</content>"_s
        << u"### Content: ###################\ntype: #html#\n"
           "src: #http://example.org/feed/full.html#\ncontent: #<b>x</b>#\n"
           "### Content end ################\n"_s;
    QTest::newRow("no-type") << u"<content>x</content>"_s
                             << u"### Content: ###################\ntype: ##\ncontent: #x#\n"
                                "### Content end ################\n"_s;
}

void tst_Content::dumps()
{
    QFETCH(QString, content);
    QFETCH(QString, expected);
    QCOMPARE(contentOf(content).debugInfo(), expected);
}

// Atom 0.3 gives a media type and a mode; its conversion keeps both for the reader.
void tst_Content::atom03Modes_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    const QString div = u"<div xmlns='http://www.w3.org/1999/xhtml'><b>caf\u00e9</b></div>"_s;
    // Unlike the XHTML rows above, no xml:base is expected on the div: this feed declares none and
    // is parsed with an empty source URL.
    QTest::newRow("issue-25-xhtml-xml-mode") << u"type='application/xhtml+xml' mode='xml'"_s
                                             << div
                                             << u"<div xmlns=\"http://www.w3.org/1999/xhtml\">"
                                                "<b>caf\u00e9</b></div>"_s;
    QTest::newRow("issue-25-xhtml-escaped-mode")
        << u"type='application/xhtml+xml' mode='escaped'"_s
        << u"&lt;b&gt;caf\u00e9&lt;/b&gt;"_s << u"<b>caf\u00e9</b>"_s;
    QTest::newRow("issue-25-xhtml-base64-mode")
        << u"type='application/xhtml+xml' mode='base64'"_s << u"PGI+Y2Fmw6k8L2I+"_s
        << u"<b>caf\u00e9</b>"_s;
    QTest::newRow("html-escaped-mode") << u"type='text/html' mode='escaped'"_s
                                       << u"&lt;b&gt;caf\u00e9&lt;/b&gt;"_s
                                       << u"<b>caf\u00e9</b>"_s;
    QTest::newRow("plain-default-mode") << u"type='text/plain'"_s << u"a &amp; b"_s
                                        << u"a &amp; b"_s;
    QTest::newRow("issue-25-empty-type") << u"type=''"_s << u"a &amp; b"_s << u"a &amp; b"_s;
}

void tst_Content::atom03Modes()
{
    QFETCH(QString, attributes);
    QFETCH(QString, body);
    QFETCH(QString, expected);
    // The same attributes and body serve the title and the content, so each row checks that both
    // are converted alike.
    const QString xml = u"<feed version='0.3' xmlns='http://purl.org/atom/ns#'>"
                        "<title %1>%2</title><entry><id>e</id><content %1>%2</content></entry>"
                        "</feed>"_s.arg(attributes, body);
    const Orvelle::FeedPtr feed
        = Orvelle::parse(Orvelle::DocumentSource(xml.toUtf8(), QString()), QString());
    QVERIFY(feed);
    QCOMPARE(feed->title(), expected);
    QCOMPARE(feed->items().value(0)->content(), expected);
}

// The test needs no GUI, so it runs on a QCoreApplication. The .moc below is required because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_Content)
#include "tst_content.moc"
