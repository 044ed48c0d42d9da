/*
 * Checks the RDF document model below the general feed API: item order, the guess whether titles
 * hold markup, syndication schedule, Dublin Core lists, text dumps, references and visitors. Small
 * feeds are put together from strings by item(), sequence() and rss10(), then parseRdf() turns
 * them into an RDF::Document whose accessors are compared with expected values. The table-driven
 * tests take their rows from the function of the same name ending in _data. Larger cases read a
 * stored feed through readTestData().
 */
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/documentvisitor.h>
#include <Orvelle/core/specificitemvisitor.h>
#include "rdf/document_p.h"
#include "rdf/dublincore_p.h"
#include "rdf/image_p.h"
#include "rdf/item_p.h"
#include "rdf/orvelleinfo_p.h"
#include "rdf/parser_p.h"
#include "rdf/textinput_p.h"
#include "support/fixtures.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Orvelle;
using TestSupport::readTestData;

namespace {

// The cast is unchecked, so this suits only input for which the parser yields an RDF::Document.
// The source is a temporary that is gone when the caller gets the pointer, so the document has to
// stand without it.
RDF::DocumentPtr parseRdf(const QByteArray &bytes)
{
    return RDF::Parser().parse(DocumentSource(bytes, QString())).staticCast<RDF::Document>();
}

// A channel about http://example.org/ with the given children, followed by the given items.
QByteArray rss10(const QByteArray &channel, const QByteArray &items)
{
    return "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
           "xmlns=\"http://purl.org/rss/1.0/\" "
           "xmlns:syn=\"http://purl.org/rss/1.0/modules/syndication/\">"
           "<channel rdf:about=\"http://example.org/\"><title>t</title>"
        + channel + "</channel>" + items + "</rdf:RDF>";
}

// Both arguments go in as raw XML, so callers escape text themselves and can pass tags in a title.
QByteArray item(const QByteArray &about, const QByteArray &title)
{
    // An empty address leaves out the attribute altogether, which makes the item a blank node
    // instead of one named by an empty URI.
    const QByteArray attribute = about.isEmpty() ? QByteArray() : " rdf:about=\"" + about + "\"";
    return "<item" + attribute + "><title>" + title + "</title></item>";
}

// Builds the channel's ordered list of items. A member that starts with '<' is inserted as it
// stands, which lets a row supply a malformed entry; anything else is taken as a URI and wrapped
// in a reference.
QByteArray sequence(const QList<QByteArray> &members)
{
    QByteArray seq = "<items><rdf:Seq>";
    for (const QByteArray &member : members)
        seq += member.startsWith('<') ? member : "<rdf:li rdf:resource=\"" + member + "\"/>";
    return seq + "</rdf:Seq></items>";
}

// Accepts documents and items in one object. Both bases bring functions called visit, and a call
// on the derived class would be ambiguous without the two using declarations, which put both sets
// in one scope. The overrides return true, so a true result from visit() tells the tests that the
// call reached the typed method.
class Visitor : public DocumentVisitor, public SpecificItemVisitor
{
public:
    bool visitRDFDocument(RDF::Document *) override { return true; }
    bool visitRDFItem(RDF::Item *) override { return true; }
    using DocumentVisitor::visit;
    using SpecificItemVisitor::visit;
};

} // namespace

class tst_Document : public QObject
{
    Q_OBJECT

private slots:
    void itemOrder_data();
    void itemOrder();
    void titleMarkupGuess_data();
    void titleMarkupGuess();
    void markupGuessedOncePerDocument();
    void updateSchedule_data();
    void updateSchedule();
    void dublinCoreLists();
    void dumps();
    void minimalDump();
    void referenceWithoutNode();
    void outlivesSourceAndParserDocument();
    void visitors();
};

void tst_Document::itemOrder_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    const QByteArray abc = item("http://example.org/a", "a") + item("http://example.org/b", "b")
        + item("http://example.org/c", "c");
    // The items stand in the document as a, b, c, so this result can come only from the sequence.
    QTest::newRow("sequence-c-a-b")
        << rss10(sequence({"http://example.org/c", "http://example.org/a", "http://example.org/b"}),
                 abc)
        << QStringList{u"c"_s, u"a"_s, u"b"_s};
    // The items are written c, a, b, but without a sequence they come out sorted by URI and not in
    // document order.
    QTest::newRow("no-sequence-by-uri")
        << rss10(QByteArray(), item("http://example.org/c", "c") + item("http://example.org/a", "a")
                                   + item("http://example.org/b", "b"))
        << QStringList{u"a"_s, u"b"_s, u"c"_s};
    // Item b is missing from the sequence and is put before the listed c and a; it is neither
    // dropped nor appended.
    QTest::newRow("unlisted-items-first")
        << rss10(sequence({"http://example.org/c", "http://example.org/a"}), abc)
        << QStringList{u"b"_s, u"c"_s, u"a"_s};
    // A list entry holding text names no item. It is passed over, and the entries after it keep
    // their relative order.
    QTest::newRow("literal-member-skipped")
        << rss10(sequence({"<rdf:li>text</rdf:li>", "http://example.org/b", "http://example.org/a",
                           "http://example.org/c"}),
                 abc)
        << QStringList{u"b"_s, u"a"_s, u"c"_s};
    // Item b stands at places one and three. The first place counts, giving b, a, c; if the last
    // one counted, the result would be a, b, c. The item also appears only once.
    QTest::newRow("listed-twice-first-position")
        << rss10(sequence({"http://example.org/b", "http://example.org/a", "http://example.org/b",
                           "http://example.org/c"}),
                 abc)
        << QStringList{u"b"_s, u"a"_s, u"c"_s};
    // Blank items cannot be listed; they come after named ones, in document order.
    QTest::newRow("blank-items-in-document-order")
        << rss10(QByteArray(), item("", "first") + item("http://example.org/z", "z")
                                   + item("", "second") + item("", "third"))
        << QStringList{u"z"_s, u"first"_s, u"second"_s, u"third"_s};
}

void tst_Document::itemOrder()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QStringList titles;
    for (const RDF::Item &i : parseRdf(bytes)->items())
        titles.append(i.originalTitle());
    QCOMPARE(titles, expected);
}

void tst_Document::titleMarkupGuess_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("firstTitle");
    // XML decoding turns the title into text with a bare ampersand. No title here holds a tag, so
    // the titles are taken as plain text and title() escapes the ampersand again to return HTML.
    QTest::newRow("plain-titles-escaped")
        << item("http://example.org/1", "Tom &amp; Jerry") + item("http://example.org/2", "x")
        << u"Tom &amp; Jerry"_s;
    // The second title decodes to a bold element. That one tag makes the guess "markup" for the
    // whole document, so the first title is handed out as decoded, without escaping.
    QTest::newRow("tag-in-another-title-keeps-markup")
        << item("http://example.org/1", "Tom &amp; Jerry")
            + item("http://example.org/2", "&lt;b&gt;bold&lt;/b&gt;")
        << u"Tom & Jerry"_s;
    // Ten plain titles come first and the only tagged one is eleventh. The addresses end in 11 to
    // 20 and then 99, all two digits, so sorting by URI cannot move the tagged item among the
    // first ten. The guess stays "plain" and the ampersand is escaped.
    QByteArray eleven;
    for (int i = 1; i <= 10; ++i)
        eleven += item("http://example.org/" + QByteArray::number(i + 10), "a &amp; b");
    eleven += item("http://example.org/99", "&lt;b&gt;late&lt;/b&gt;");
    QTest::newRow("tag-after-ten-items-ignored") << eleven << u"a &amp; b"_s;
    // Unescaped tags make the title a literal holding markup, not a nested node.
    QTest::newRow("issue-13-inline-markup-kept")
        << item("http://example.org/1", "Item <b>bold</b>") << u"Item <b>bold</b>"_s;
    // Text around inline tags keeps its entities: the ampersand and the less-than sign stay
    // escaped in the literal, since decoding them beside real tags would change what the markup
    // means.
    QTest::newRow("issue-13-inline-markup-beside-entities")
        << item("http://example.org/1", "<b>New:</b> Fish &amp; <i a=\"1\">chips</i> &lt;3")
        << u"<b>New:</b> Fish &amp; <i a=\"1\">chips</i> &lt;3"_s;
    // XHTML elements lose their prefix and namespace declaration when written back, so the result
    // reads as ordinary HTML.
    QTest::newRow("issue-13-inline-xhtml-without-prefix")
        << item("http://example.org/1", "A <h:em xmlns:h=\"http://www.w3.org/1999/xhtml\">b</h:em>")
        << u"A <em>b</em>"_s;
}

void tst_Document::titleMarkupGuess()
{
    QFETCH(QByteArray, items);
    QFETCH(QString, firstTitle);
    // The rows put the title under test on the item whose URI sorts first, because items() does
    // not follow document order for named items.
    const QList<RDF::Item> list = parseRdf(rss10(QByteArray(), items))->items();
    QCOMPARE(list.first().title(), firstTitle);
    // An item that was never parsed has no title to escape or guess about, and it returns a null
    // string.
    QVERIFY(RDF::Item().title().isNull());
}

void tst_Document::markupGuessedOncePerDocument()
{
    const RDF::DocumentPtr doc
        = parseRdf(rss10(QByteArray(), item("http://example.org/1", "&lt;i&gt;x&lt;/i&gt;")));
    // Each flag starts with the opposite of the expected answer, so the check fails if the call
    // leaves it alone.
    bool markup = false;
    doc->guessItemTitleMarkup(&markup);
    QVERIFY(markup);
    // A copy starts with the guess made so far.
    const RDF::Document copy(*doc);
    bool copied = false;
    copy.guessItemTitleMarkup(&copied);
    QVERIFY(copied);
    // The single item has no description, yet the answer "no markup" is written out. Titles and
    // descriptions are guessed separately: the same document has just answered true for titles.
    bool description = true;
    doc->guessItemDescriptionMarkup(&description);
    QVERIFY(!description);
    doc->guessItemTitleMarkup(nullptr); // allowed

    // With no items nothing is written on the first call.
    const RDF::DocumentPtr empty = parseRdf(rss10(QByteArray(), QByteArray()));
    // Starting at true tells "not written" apart from "written as false".
    bool untouched = true;
    empty->guessItemTitleMarkup(&untouched);
    QVERIFY(untouched);
}

// Each row gives the channel's children, the expected period and frequency, and the exact dump.
// The dump tells a default from a stated period: both may read as daily, but the period line is
// printed only when a known period was found. The frequency line is there even for the default of
// 1.
void tst_Document::updateSchedule_data()
{
    QTest::addColumn<QByteArray>("children");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<QString>("dump");
    using Info = RDF::OrvelleInfo;
    QTest::newRow("nothing") << QByteArray() << int(Info::Daily) << 1
                             << u"syn:updateFrequency: #1#\n"_s;
    QTest::newRow("hourly") << QByteArray("<syn:updatePeriod>hourly</syn:updatePeriod>")
                            << int(Info::Hourly) << 1
                            << u"syn:updatePeriod: #hourly#\nsyn:updateFrequency: #1#\n"_s;
    QTest::newRow("weekly") << QByteArray("<syn:updatePeriod>weekly</syn:updatePeriod>")
                            << int(Info::Weekly) << 1
                            << u"syn:updatePeriod: #weekly#\nsyn:updateFrequency: #1#\n"_s;
    // With two periods in the channel, the first is used and the second has no effect.
    QTest::newRow("monthly-yearly-first-wins")
        << QByteArray("<syn:updatePeriod>monthly</syn:updatePeriod>"
                      "<syn:updatePeriod>yearly</syn:updatePeriod>")
        << int(Info::Monthly) << 1
        << u"syn:updatePeriod: #monthly#\nsyn:updateFrequency: #1#\n"_s;
    // The period is matched exactly, with no trimming and no change of case, so a leading space or
    // a capital letter falls back to daily. The base date further down is trimmed.
    QTest::newRow("leading-blank-is-daily")
        << QByteArray("<syn:updatePeriod> weekly</syn:updatePeriod>") << int(Info::Daily) << 1
        << u"syn:updateFrequency: #1#\n"_s;
    QTest::newRow("capital-is-daily")
        << QByteArray("<syn:updatePeriod>Weekly</syn:updatePeriod>") << int(Info::Daily) << 1
        << u"syn:updateFrequency: #1#\n"_s;
    // Text that is no number gives the default of 1, not 0.
    QTest::newRow("frequency-not-a-number")
        << QByteArray("<syn:updateFrequency>often</syn:updateFrequency>") << int(Info::Daily) << 1
        << u"syn:updateFrequency: #1#\n"_s;
    // A zero that is really written in the feed is kept and not replaced by the default 1.
    QTest::newRow("frequency-zero-and-base")
        << QByteArray("<syn:updateFrequency>0</syn:updateFrequency>"
                      "<syn:updateBase>2003-12-13T18:30:02Z</syn:updateBase>")
        << int(Info::Daily) << 0
        << u"syn:updateFrequency: #0#\nsyn:updateBase: #Sat Dec 13 18:30:02 2003#\n"_s;
    QTest::newRow("issue-13-base-trimmed")
        << QByteArray("<syn:updateBase>\n 2003-12-13T18:30:02Z\n</syn:updateBase>")
        << int(Info::Daily) << 1
        << u"syn:updateFrequency: #1#\nsyn:updateBase: #Sat Dec 13 18:30:02 2003#\n"_s;
    // A negative frequency passes through unchanged, so users of this value must check its range.
    // A base that cannot be read as a date leaves no line in the dump.
    QTest::newRow("frequency-negative-base-garbage")
        << QByteArray("<syn:updateFrequency>-3</syn:updateFrequency>"
                      "<syn:updateBase>soon</syn:updateBase>")
        << int(Info::Daily) << -3 << u"syn:updateFrequency: #-3#\n"_s;
}

void tst_Document::updateSchedule()
{
    QFETCH(QByteArray, children);
    QFETCH(int, period);
    QFETCH(int, frequency);
    QFETCH(QString, dump);
    // The document pointer is a temporary that is released at the end of this statement, so the
    // info object has to go on working without it.
    const RDF::OrvelleInfo info = parseRdf(rss10(children, QByteArray()))->orvelleInfo();
    QCOMPARE(int(info.updatePeriod()), period);
    QCOMPARE(info.updateFrequency(), frequency);
    QCOMPARE(info.debugInfo(), dump);
}

void tst_Document::dublinCoreLists()
{
    const QByteArray bytes
        = "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
          "xmlns=\"http://purl.org/rss/1.0/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
          "<channel rdf:about=\"c\"><dc:creator>One</dc:creator><dc:creator/>"
          "<dc:creator>Two</dc:creator><dc:contributor>Three</dc:contributor>"
          "<dc:date>not a date</dc:date></channel></rdf:RDF>";
    const RDF::DublinCore dc = parseRdf(bytes)->dublinCore();
    QCOMPARE(dc.creators(), (QStringList{u"One"_s, u"Two"_s})); // the blank node is left out
    // The single-value accessor returns the first entry of the list.
    QCOMPARE(dc.creator(), u"One"_s);
    QCOMPARE(dc.contributors(), QStringList{u"Three"_s});
    // An unreadable date counts as 0, the same value that stands for no date.
    QCOMPARE(dc.date(), 0u);
    QVERIFY(dc.title().isNull());
    // The dump shows contributors before creators and only the first creator, although the list
    // holds two. The unreadable date gets no line.
    QCOMPARE(dc.debugInfo(), u"dc:contributor: #Three#\ndc:creator: #One#\n"_s);

    QVERIFY(parseRdf(rss10(QByteArray(), QByteArray()))->dublinCore().debugInfo().isEmpty());
}

void tst_Document::dumps()
{
    const RDF::DocumentPtr doc = parseRdf(readTestData(u"dump-full.xml"_s));
    // The whole dump is compared with a stored text, so a change to its format also needs the
    // fixture changed.
    QCOMPARE(doc->debugInfo(), QString::fromUtf8(readTestData(u"dump-full.document.dump"_s)));
}

void tst_Document::minimalDump()
{
    // No image: an empty image block all the same; no text input: no block.
    QCOMPARE(parseRdf(rss10(QByteArray(), QByteArray()))->debugInfo(),
             u"### Document: ###################\n"
             "title: #t#\nlink: ##\ndescription: ##\n"
             "syn:updateFrequency: #1#\n"
             "### Image: ###################\nurl: ##\ntitle: ##\nlink: ##\n"
             "### Image end ################\n"
             "### Document end ################\n"_s);
    // Even a default-constructed document prints the image block, though it is not valid.
    QVERIFY(RDF::Document().debugInfo().contains(u"### Image: "_s));
    QVERIFY(!RDF::Document().isValid());
}

void tst_Document::referenceWithoutNode()
{
    // issue-24: a reference alone describes no text input, as it describes no image.
    const RDF::DocumentPtr referred
        = parseRdf(rss10("<image rdf:resource=\"http://example.org/logo.png\"/>"
                         "<textinput rdf:resource=\"http://example.org/search\"/>",
                         QByteArray()));
    QVERIFY(referred->image().isNull());
    QVERIFY(referred->textInput().isNull());
    QVERIFY(!referred->debugInfo().contains(u"### TextInput"_s));

    // The same reference now has a node with a matching URI beside the channel, and that node
    // supplies the name.
    const RDF::DocumentPtr described
        = parseRdf(rss10("<textinput rdf:resource=\"http://example.org/search\"/>",
                         "<textinput rdf:about=\"http://example.org/search\"><title>Search"
                         "</title><name>q</name></textinput>"));
    QVERIFY(!described->textInput().isNull());
    QCOMPARE(described->textInput().name(), u"q"_s);
}

void tst_Document::outlivesSourceAndParserDocument()
{
    // Declared outside the block so that the items are used after the source, the parser and the
    // document pointer have gone. The titles, descriptions and Dublin Core data read below must
    // therefore be kept alive by the items themselves.
    QList<RDF::Item> items;
    {
        const DocumentSource source(readTestData(u"dump-full.xml"_s), QString());
        const RDF::DocumentPtr doc
            = RDF::Parser().parse(source).staticCast<RDF::Document>();
        items = doc->items();
    }
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.last().title(), u"Opening day"_s);
    QCOMPARE(items.last().description(), u"We open <b>today</b>"_s);
    QCOMPARE(items.last().dublinCore().subject(), u"news"_s);
}

void tst_Document::visitors()
{
    const RDF::DocumentPtr doc = parseRdf(readTestData(u"dump-full.xml"_s));
    Visitor visitor;
    // The object is passed as its general base type, so the visitor has to find the concrete type
    // by itself.
    QVERIFY(visitor.visit(static_cast<SpecificDocument *>(doc.data())));
    // A named copy is needed because visit() takes the address of a modifiable item.
    RDF::Item first = doc->items().first();
    QVERIFY(visitor.visit(static_cast<SpecificItem *>(&first)));
    // The base visitor has no handler of its own for RDF items and reports false, which shows that
    // the true results above come from the overrides.
    QVERIFY(!SpecificItemVisitor().visit(&first));
}

QTEST_GUILESS_MAIN(tst_Document)
#include "tst_document.moc"
