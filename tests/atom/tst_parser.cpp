/*
 * Checks how Atom documents are recognised, read and, for Atom 0.3, rewritten into Atom 1.0 form.
 * Some tests call Parser directly, some go through Orvelle::parse and the parser registry, and
 * others use the AtomTest helpers to get at the feed document. The registry keeps the error of the
 * last parse, so it is read right after the call it belongs to. Larger results are compared with
 * text dumps stored as fixtures, and the later tests look at nested base addresses, unknown
 * elements and object lifetime.
 */
#include <Orvelle/atom/parser.h>

#include <Orvelle/atom/content.h>
#include <Orvelle/atom/entrydocument.h>
#include <Orvelle/atom/feeddocument.h>
#include "atomtest.h"
#include <Orvelle/core/constants.h>
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/documentvisitor.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/core/parsercollection.h>
#include <Orvelle/model/feed.h>
#include "support/fixtures.h"

#include <QDomDocument>
#include <QDomElement>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Orvelle::Atom;
using TestSupport::readTestData;
using Orvelle::DocumentSource;

namespace {

// Records which kind of document the visitor was sent to, so that a test can check the dispatch
// without casting the document. An empty name means that neither function was called.
class AtomVisitor : public Orvelle::DocumentVisitor
{
public:
    // The comma expression stores the name first and then yields true as the return value.
    bool visitAtomFeedDocument(FeedDocument *) override { return (seen = u"feed"_s), true; }
    bool visitAtomEntryDocument(EntryDocument *) override { return (seen = u"entry"_s), true; }
    QString seen;
};

QString dumpFixture(const QString &name)
{
    return QString::fromUtf8(readTestData(name));
}

} // namespace

// The accept and parseThroughRegistry tests take their rows from the _data slot declared just
// before them, and Qt Test pairs the two by name.
class tst_Parser : public QObject
{
    Q_OBJECT

private slots:
    void format();
    void accept_data();
    void accept();
    void parseThroughRegistry_data();
    void parseThroughRegistry();
    void entryDocument();
    void feedDump();
    void atom03Conversion();
    void atom03ConversionLeavesSourceAlone();
    void atom03XmlContentStaysWellFormed();
    void atom10WithVersionAttributeKeepsTypes();
    void deeplyNestedAtom03();
    void nestedXmlBase();
    void unhandledElements();
    void feedOutlivesSource();
};

void tst_Parser::format()
{
    // parseThroughRegistry passes this same name to Orvelle::parse to pick the parser, so the two
    // have to match.
    QCOMPARE(Parser().format(), u"atom"_s);
}

// Acceptance depends on the namespace of the root element and not on its name: a service root in
// the Atom namespace is accepted, a feed root without a namespace is not. Whether the document is
// usable is decided later, when it is parsed. The broken column marks input that is not
// well-formed XML and therefore logs a warning.
void tst_Parser::accept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("broken");
    QTest::newRow("atom10-feed") << QByteArray("<feed xmlns='http://www.w3.org/2005/Atom'/>")
                                 << true << false;
    QTest::newRow("atom03-feed") << QByteArray("<feed xmlns='http://purl.org/atom/ns#'/>") << true
                                 << false;
    QTest::newRow("any-root-in-atom-namespace")
        << QByteArray("<service xmlns='http://www.w3.org/2005/Atom'/>") << true << false;
    QTest::newRow("feed-without-namespace") << QByteArray("<feed/>") << false << false;
    QTest::newRow("rss") << QByteArray("<rss version='2.0'><channel/></rss>") << false << false;
    QTest::newRow("truncated") << QByteArray("<feed xmlns='http://www.w3.org/2005/Atom'><title>")
                               << false << true;
    QTest::newRow("empty") << QByteArray() << false << true;
}

void tst_Parser::accept()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    QFETCH(bool, broken);
    // The expected message must be announced before the source is read. Qt Test also fails the row
    // if the warning never comes, so this checks that broken input is reported.
    if (broken)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"on line"_s));
    QCOMPARE(Parser().accept(DocumentSource(bytes, QString())), accepted);
}

// The rows tell three failures apart. NotWellFormedXml means the bytes could not be read as XML,
// NoParserAccepted that the root was turned down, and InvalidDocument that the root was accepted
// but did not lead to a usable feed.
void tst_Parser::parseThroughRegistry_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("title");

    QTest::newRow("atom10") << QByteArray("<feed xmlns='http://www.w3.org/2005/Atom'>"
                                          "<title>T</title></feed>")
                            << int(Orvelle::Success) << u"T"_s;
    // Elements are matched by namespace, so a prefix on the root and its children makes no
    // difference.
    QTest::newRow("prefixed-root") << QByteArray("<a:feed xmlns:a='http://www.w3.org/2005/Atom'>"
                                                 "<a:title>T</a:title></a:feed>")
                                   << int(Orvelle::Success) << u"T"_s;
    QTest::newRow("atom03") << QByteArray("<feed version='0.3' xmlns='http://purl.org/atom/ns#'>"
                                          "<title>T</title></feed>")
                            << int(Orvelle::Success) << u"T"_s;
    // The Atom namespace gets this past accept(), but a lone entry is not a feed, so the result is
    // an invalid document and not a refused one.
    QTest::newRow("standalone-entry")
        << QByteArray("<entry xmlns='http://www.w3.org/2005/Atom'><title>T</title></entry>")
        << int(Orvelle::InvalidDocument) << QString();
    QTest::newRow("other-root-name") << QByteArray("<service xmlns='http://www.w3.org/2005/Atom'/>")
                                     << int(Orvelle::InvalidDocument) << QString();
    // Differs from the atom03 row just in the missing version attribute, so the old namespace
    // alone is not enough to be read as a feed.
    QTest::newRow("atom03-without-version")
        << QByteArray("<feed xmlns='http://purl.org/atom/ns#'><title>T</title></feed>")
        << int(Orvelle::InvalidDocument) << QString();
    QTest::newRow("atom03-standalone-entry")
        << QByteArray("<entry xmlns='http://purl.org/atom/ns#'><title>T</title></entry>")
        << int(Orvelle::InvalidDocument) << QString();
    QTest::newRow("feed-in-no-namespace") << QByteArray("<feed><title>T</title></feed>")
                                          << int(Orvelle::NoParserAccepted) << QString();
    // The byte E9 is an accented e in Latin-1 but not valid UTF-8 at this place, so the title is
    // right only if the encoding in the XML declaration is followed.
    QTest::newRow("latin1-declared")
        << QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?>"
                      "<feed xmlns='http://www.w3.org/2005/Atom'><title>Caf\xe9</title></feed>")
        << int(Orvelle::Success) << u"Caf\u00e9"_s;
    QTest::newRow("truncated") << QByteArray("<feed xmlns='http://www.w3.org/2005/Atom'><title>T")
                               << int(Orvelle::NotWellFormedXml) << QString();
    QTest::newRow("empty") << QByteArray() << int(Orvelle::NotWellFormedXml) << QString();
    // Each entity holds ten of the one before: 10^10 characters in the title.
    QByteArray bomb = "<?xml version='1.0'?><!DOCTYPE feed [<!ENTITY a 'aaaaaaaaaa'>";
    // Entity b is ten times "&a;" and so stands for 100 characters, c for 1000, and after nine
    // rounds j reaches 10^10.
    for (char name = 'b'; name <= 'j'; ++name) {
        // name - 1 is an int, and the cast turns it back into the letter of the entity before.
        const QByteArray previous = QByteArray("&") + char(name - 1) + ';';
        bomb += QByteArray("<!ENTITY ") + name + " '" + previous.repeated(10) + "'>";
    }
    bomb += "]><feed xmlns='http://www.w3.org/2005/Atom'><title>&j;</title></feed>";
    // The document has to be refused as an XML error; expanding the title would need gigabytes of
    // memory.
    QTest::newRow("entity-expansion-bomb") << bomb << int(Orvelle::NotWellFormedXml) << QString();
}

void tst_Parser::parseThroughRegistry()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, error);
    QFETCH(QString, title);
    // A warning is expected just for XML errors; the other failures are told through the error
    // code alone.
    if (error == Orvelle::NotWellFormedXml)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"on line"_s));
    const Orvelle::FeedPtr feed = Orvelle::parse(DocumentSource(bytes, QString()), u"atom"_s);
    QCOMPARE(int(Orvelle::parserCollection()->lastError()), error);
    // The feed pointer is null exactly when the error is something other than Success, so a caller
    // may test either.
    QCOMPARE(feed.isNull(), error != Orvelle::Success);
    if (feed)
        QCOMPARE(feed->title(), title);
}

// For an entry root the parser returns an entry document that can be identified through the
// visitor but holds no entry. It is not valid, and its dump consists of the opening and closing
// lines alone. This is the case behind the standalone-entry row above.
void tst_Parser::entryDocument()
{
    const DocumentSource source(QByteArray("<entry xmlns='http://www.w3.org/2005/Atom'>"
                                           "<title>T</title></entry>"),
        QString());
    const Orvelle::SpecificDocumentPtr doc = Parser().parse(source);
    QVERIFY(!doc->isValid());
    AtomVisitor visitor;
    QVERIFY(visitor.visit(doc.data()));
    QCOMPARE(visitor.seen, u"entry"_s);
    QCOMPARE(doc->debugInfo(),
        u"### EntryDocument: ##################\n"
        "### EntryDocument end ###############\n"_s);

    // A document made on an entry element does read it.
    const EntryDocument direct(source.asDomDocument().documentElement());
    QVERIFY(direct.isValid());
    QVERIFY(direct.debugInfo().contains(u"\n### Entry: ###################\ntitle: #T#\n"_s));
}

void tst_Parser::feedDump()
{
    const auto doc
        = AtomTest::feedFromBytes(readTestData(u"atom10-feed.xml"_s));
    // Tests the pointer before using it, so a failed parse is reported as a test failure and does
    // not crash the run.
    QVERIFY(doc && doc->isValid());
    AtomVisitor visitor;
    QVERIFY(visitor.visit(doc.data()));
    QCOMPARE(visitor.seen, u"feed"_s);
    QCOMPARE(doc->debugInfo(), dumpFixture(u"atom10-feed.document.dump"_s));
}

// Reads an Atom 0.3 feed through the Atom 1.0 classes. By the time the document is available its
// elements are in the 1.0 namespace under their 1.0 names, so the getters need no special case for
// the old format.
void tst_Parser::atom03Conversion()
{
    const auto doc
        = AtomTest::feedFromBytes(readTestData(u"atom03-feed.xml"_s));
    QVERIFY(doc && doc->isValid());
    QCOMPARE(doc->element().namespaceURI(), atom1Namespace());
    QCOMPARE(doc->title(), u"Fish &lt;&amp;&gt; Chips"_s);
    QCOMPARE(
        doc->firstElementByTagNameNS(atom1Namespace(), u"title"_s).attribute(u"type"_s), u"html"_s);
    QCOMPARE(doc->subtitle(), u"Daily &amp; fresh"_s);
    QCOMPARE(doc->firstElementByTagNameNS(atom1Namespace(), u"subtitle"_s).attribute(u"type"_s),
        u"text"_s);
    QCOMPARE(doc->rights(), u"(c) 2004 Jo"_s);
    // 1079344800 is 10:00 UTC on 15 March 2004.
    QCOMPARE(doc->updated(), 1079344800u);
    QCOMPARE(doc->generator().uri(), u"http://gen.example/"_s);
    QCOMPARE(doc->authors().value(0).uri(), u"http://jo.example/"_s);
    QCOMPARE(doc->xmlLang(), u"en"_s);

    const QList<Entry> entries = doc->entries();
    QCOMPARE(entries.size(), 2);
    const Entry first = entries.at(0);
    // These are 10:00 UTC on 14 March and 09:00 UTC on 15 March 2004, so a mix-up of the two dates
    // would show.
    QCOMPARE(first.published(), 1079258400u);
    QCOMPARE(first.updated(), 1079341200u);
    QCOMPARE(first.authors().value(0).name(), u"Jo"_s);
    QVERIFY(first.summary().startsWith(u"<div xmlns=\"http://www.w3.org/1999/xhtml\""_s));
    // The content keeps its full media type, while the title above has the short form "html". Both
    // must be recognised as escaped HTML.
    QCOMPARE(first.content().type(), u"text/html"_s);
    QVERIFY(first.content().isEscapedHTML());
    QCOMPARE(first.content().asString(), u"<p>Body</p>"_s);
    // An old element with no 1.0 counterpart, such as created, is moved to the new namespace but
    // stays in the list of unhandled elements. The Dublin Core element keeps its own namespace.
    const QList<QDomElement> unhandled = first.unhandledElements();
    QCOMPARE(unhandled.size(), 2);
    QCOMPARE(unhandled.at(0).localName(), u"created"_s);
    QCOMPARE(unhandled.at(0).namespaceURI(), atom1Namespace());
    QCOMPARE(unhandled.at(1).namespaceURI(), u"http://purl.org/dc/elements/1.1/"_s);
    QCOMPARE(entries.at(1).xmlLang(), u"de"_s);

    QCOMPARE(doc->debugInfo(), dumpFixture(u"atom03-feed.document.dump"_s));
}

// QDom objects are handles on a shared tree, so a rewrite in place would also change the document
// held by the source. The conversion therefore has to work on a copy, and the old namespace and
// the tagline element must still be found in the source afterwards.
void tst_Parser::atom03ConversionLeavesSourceAlone()
{
    const DocumentSource source(
        readTestData(u"atom03-feed.xml"_s), QString());
    const Orvelle::SpecificDocumentPtr doc = Parser().parse(source);
    QVERIFY(doc->isValid());
    const QDomElement root = source.asDomDocument().documentElement();
    QCOMPARE(root.namespaceURI(), atom0_3Namespace());
    QVERIFY(!root.firstChildElement(u"tagline"_s).isNull());
    // Parsing the same source again converts again and gives the same result.
    QCOMPARE(Parser().parse(source)->debugInfo(), doc->debugInfo());
}

void tst_Parser::atom03XmlContentStaysWellFormed()
{
    // Attributes in the XML namespace keep their prefix in the converted tree, so the
    // serialised content can be read back.
    const auto doc
        = AtomTest::feedFromBytes(readTestData(u"atom03-feed.xml"_s));
    const Content content = doc->entries().value(1).content();
    QVERIFY(content.isXML());
    const QString xml = content.asString();
    QVERIFY2(xml.contains(u"xml:lang=\"de\""_s), qPrintable(xml));
    QDomDocument reparsed;
    // The second argument turns on namespace processing, which attributeNS() below relies on. The
    // xml prefix is built into XML and needs no declaration, whereas another undeclared prefix
    // would make the reading fail.
    QVERIFY2(reparsed.setContent(xml, true), qPrintable(xml));
    const QDomElement div = reparsed.documentElement();
    QCOMPARE(div.attributeNS(Orvelle::xmlNamespace(), u"lang"_s), u"de"_s);
    QCOMPARE(div.firstChildElement().text(), u"Inhalt"_s);
}

void tst_Parser::atom10WithVersionAttributeKeepsTypes()
{
    const auto doc = AtomTest::feed(
        u"<title type='html'>&lt;b&gt;T&lt;/b&gt;</title><subtitle>a &amp; b</subtitle>"
        "<rights type='xhtml'><div xmlns='http://www.w3.org/1999/xhtml'>R</div></rights>"
        "<generator uri='http://gen.example/'>G</generator>"_s,
        u"version='0.3'"_s);
    QVERIFY(doc->isValid());
    QCOMPARE(doc->title(), u"<b>T</b>"_s);
    QCOMPARE(doc->subtitle(), u"a &amp; b"_s);
    QVERIFY(doc->rights().startsWith(u"<div"_s));
    QCOMPARE(doc->generator().uri(), u"http://gen.example/"_s);
}

void tst_Parser::deeplyNestedAtom03()
{
    // The DOM accepts up to 1000 levels; the rewrite must walk them without deep recursion.
    const int depth = 996;
    // The 996 nested elements together with feed, entry and content make 999 levels, just inside
    // the limit.
    QByteArray bytes = "<feed version='0.3' xmlns='http://purl.org/atom/ns#'><entry>"
                       "<content type='application/xml' mode='xml'>";
    for (int i = 0; i < depth; ++i)
        bytes += "<modified>";
    bytes += "deep";
    for (int i = 0; i < depth; ++i)
        bytes += "</modified>";
    bytes += "</content></entry></feed>";

    const DocumentSource source(bytes, QString());
    // Makes sure the DOM took the deep document, so that a later failure points to the rewrite and
    // not to the XML reader.
    QVERIFY(!source.asDomDocument().isNull());
    const Orvelle::FeedPtr feed = Orvelle::parse(source);
    QVERIFY(feed);
    // The cast is not checked at run time; it holds because the Atom parser builds a FeedDocument
    // for a feed root.
    const auto doc = feed->specificDocument().staticCast<FeedDocument>();
    QDomElement element = doc->entries().value(0).content().element();
    int levels = 0;
    // Steps down one child at a time and checks that modified has become updated in the 1.0
    // namespace on each level. When the loop ends, element is the innermost one, and the count
    // shows that no level was lost.
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.firstChildElement()) {
        QCOMPARE(child.namespaceURI(), atom1Namespace());
        QCOMPARE(child.localName(), u"updated"_s);
        element = child;
        ++levels;
    }
    QCOMPARE(levels, depth);
    QCOMPARE(element.text(), u"deep"_s);
    // Serialising the content and writing the dump also walk the deep tree, so they have to cope
    // with it as well.
    QVERIFY(feed->items().value(0)->content().contains(u"deep"_s));
    QVERIFY(!feed->debugInfo().isEmpty());
}

// A relative xml:base is completed by the one outside it, so the entry's links end up below
// blog/2024/05/ while those of the feed stay below blog/. The source element of the entry brings a
// base of its own, which leads to another host.
void tst_Parser::nestedXmlBase()
{
    const auto doc
        = AtomTest::feedFromBytes(readTestData(u"xml-base-nested.xml"_s));
    QCOMPARE(doc->icon(), u"http://example.org/blog/favicon.ico"_s);
    QCOMPARE(doc->logo(), u"http://example.org/blog/images/logo.png"_s);
    QCOMPARE(doc->links().value(0).href(), u"http://example.org/blog/index.html"_s);
    QCOMPARE(doc->authors().value(0).uri(), u"http://example.org/blog/people/jo"_s);

    const QList<Entry> entries = doc->entries();
    const Entry entry = entries.value(0);
    QCOMPARE(entry.links().value(0).href(), u"http://example.org/blog/2024/05/hello"_s);
    QCOMPARE(entry.links().value(1).href(), u"http://example.org/blog/2024/05/media/hello.ogg"_s);
    QCOMPARE(entry.content().src(), u"http://example.org/blog/2024/05/media/hello-full.ogg"_s);
    const Source source = entry.source();
    QCOMPARE(source.links().value(0).href(), u"http://mirror.example/feed"_s);
    // The icon of a source is returned as written, unlike its links and author addresses and
    // unlike the icon of the feed above.
    QCOMPARE(source.icon(), u"icon.png"_s);
    QCOMPARE(source.authors().value(0).uri(), u"http://mirror.example/who"_s);
    // The entry's own source author wins over the feed's, with the source's base.
    QCOMPARE(entry.authors().value(0).uri(), u"http://mirror.example/who"_s);
    QCOMPARE(entries.value(1).links().value(0).href(), u"http://other.example/y"_s);

    // With a base but no logo or icon element, the result must be null and not the base address
    // itself.
    const auto bare = AtomTest::feed(u"<title>T</title>"_s, u"xml:base='http://example.org/'"_s);
    QVERIFY(bare->logo().isNull());
    QVERIFY(bare->icon().isNull());
}

void tst_Parser::unhandledElements()
{
    QVERIFY(AtomTest::feed(u"<entry/><id>1</id><title>t</title>"_s)->unhandledElements().isEmpty());

    // An element is known by namespace and name together, so x:logo is listed although Atom has a
    // logo of its own. The tagline is listed because it is a 0.3 name in a 1.0 feed, where no
    // conversion takes place. The list follows document order.
    const auto doc = AtomTest::feed(u"<id>1</id><x:logo xmlns:x='urn:x'>l</x:logo><entry/>"
                                    "<tagline>old</tagline><y:z xmlns:y='urn:y'/>"_s);
    const QList<QDomElement> unhandled = doc->unhandledElements();
    QCOMPARE(unhandled.size(), 3);
    QCOMPARE(unhandled.at(0).namespaceURI(), u"urn:x"_s);
    QCOMPARE(unhandled.at(1).localName(), u"tagline"_s);
    QCOMPARE(unhandled.at(2).localName(), u"z"_s);
}

// The source is destroyed at the end of the inner block, so the feed has to keep its own hold on
// the document tree. With the 0.3 fixture, that is the converted tree.
void tst_Parser::feedOutlivesSource()
{
    Orvelle::FeedPtr feed;
    {
        const DocumentSource source(
            readTestData(u"atom03-feed.xml"_s), QString());
        feed = Orvelle::parse(source);
    }
    QVERIFY(feed);
    QCOMPARE(feed->items().size(), 2);
    QCOMPARE(feed->items().value(0)->title(), u"First"_s);
    QCOMPARE(feed->link(), u"http://example.org/"_s);
}

// No window system is needed, as the application object is a QCoreApplication.
QTEST_GUILESS_MAIN(tst_Parser)
#include "tst_parser.moc"
