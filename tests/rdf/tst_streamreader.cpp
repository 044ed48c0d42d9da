// The graph read straight from the bytes must be the graph read from the tree, and every shape
// the byte reader leaves to the tree must be left to it.

#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/core/specificdocument.h>
#include <Orvelle/model/feed.h>
#include "core/dombuilder_p.h"
#include "corpusdir.h"
#include "rdf/model_p.h"
#include "rdf/property_p.h"
#include "rdf/rdfxmlreader_p.h"
#include "rdf/resource_p.h"
#include "rdf/sequence_p.h"
#include "rdf/statement_p.h"
#include "support/corpus.h"
#include "support/fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Orvelle;

namespace {

// Blank nodes are numbered in the order they first appear; both readers make the nodes in the
// same order, so equal graphs give equal texts.
class GraphText
{
public:
    // Statements go first, since naming their nodes fills the list of sequences that the second
    // loop then writes out. Each line is a statement or a sequence with its members in order, so a
    // difference in member order shows too.
    explicit GraphText(const RDF::Model &model)
    {
        const QList<RDF::StatementPtr> statements = model.statements();
        for (const RDF::StatementPtr &statement : statements) {
            lines.append(label(statement->subject()) + u' ' + label(statement->predicate())
                         + u' ' + label(statement->object()));
        }
        // Walks by index and reads the size afresh on each pass: label() may append to the list
        // and reallocate it, which would break an iterator. A sequence held only inside another
        // one is reached this way as well.
        for (qsizetype i = 0; i < sequences.size(); ++i) { // grows while members are named
            QStringList members;
            const QList<RDF::NodePtr> items = sequences.at(i).second->items();
            for (const RDF::NodePtr &item : items)
                members.append(label(item));
            lines.append(sequences.at(i).first + u" = ("_s + members.join(u' ') + u')');
        }
    }
    QStringList lines;

private:
    // A literal becomes its quoted text, a blank node _:0, _:1 and so on, and any other node its
    // URI in angle brackets. Literals return first, because the cast to Resource further down is
    // unchecked.
    QString label(const RDF::NodePtr &node)
    {
        if (node->isLiteral())
            return u'"' + node->text() + u'"';
        const QString text = node->isAnon()
            ? u"_:"_s + QString::number(blank(node->id()))
            : u'<' + node.staticCast<RDF::Resource>()->uri() + u'>';
        // A sequence is queued only when its id is new. One that is used in several statements is
        // written once, and one that contains itself cannot keep the constructor's loop running.
        if (node->isSequence() && !named.contains(node->id())) {
            named.insert(node->id());
            sequences.append({text, node.staticCast<RDF::Sequence>()});
        }
        return text;
    }
    // Ids differ between two models, so they cannot be compared. If the first two blank nodes met
    // have ids 57 and 60, they become 0 and 1, and so do their counterparts in the other model.
    int blank(RDF::NodeId id)
    {
        const auto it = blanks.constFind(id);
        if (it != blanks.constEnd())
            return it.value();
        // Taken before the insert, so the first node gets 0.
        const int number = int(blanks.size());
        blanks.insert(id, number);
        return number;
    }
    QHash<RDF::NodeId, int> blanks;
    QSet<RDF::NodeId> named;
    QList<QPair<QString, RDF::SequencePtr>> sequences;
};

// Unprefixed names in the rows are RSS 1.0 terms, o: marks RSS 0.9 ones and x: a foreign
// vocabulary. The root stays open here; document() closes it.
const QByteArray rdfOpen = "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                           "xmlns=\"http://purl.org/rss/1.0/\" xmlns:dc=\"http://purl.org/dc/"
                           "elements/1.1/\" xmlns:x=\"urn:x\" "
                           "xmlns:o=\"http://my.netscape.com/rdf/simple/0.9/\">";

// The first two strings name the o:item elements of the numbered rows. Unprefixed items are in
// another namespace.
const RDF::ItemNumbering numbering { u"http://my.netscape.com/rdf/simple/0.9/"_s, u"item"_s,
                                     u"urn:test:numbering#"_s, u"index"_s };

// The body goes in unchecked, so that rows can hand over broken XML on purpose.
QByteArray document(const QByteArray &body)
{
    return rdfOpen + body + "</rdf:RDF>";
}

// The feed's dump and its document's through the tree and, for a new source, the way parse()
// chooses, with the error codes.
QString parsed(const DocumentSource &source)
{
    ErrorCode error = Success;
    const FeedPtr feed = parse(source, QString(), &error);
    // The code comes first, so that two refusals for different reasons do not compare equal.
    QString text = u"error "_s + QString::number(int(error)) + u'\n';
    if (feed)
        text += feed->debugInfo() + feed->specificDocument()->debugInfo();
    return text;
}

} // namespace

class tst_StreamReader : public QObject
{
    Q_OBJECT

private slots:
    void sameGraph_data();
    void sameGraph();
    void sameFeed_data();
    void sameFeed();
    void sameCorpusFeed_data();
    void sameCorpusFeed();
    void brokenAfterTheRootIsNotWellFormed();
    void repeatedStatementsStoredOnce();
    void textsOutliveTheGraph();
};

void tst_StreamReader::sameGraph_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("streams");

    const auto row = [](const char *name, const QByteArray &body, bool streams) {
        QTest::newRow(name) << body << streams;
    };
    row("channel-with-sequence",
        "<channel rdf:about=\"http://e.org/\"><title>T</title><items><rdf:Seq>"
        "<rdf:li rdf:resource=\"http://e.org/1\"/><rdf:li resource=\"http://e.org/2\"/>"
        "</rdf:Seq></items></channel><item rdf:about=\"http://e.org/1\"><title>One</title></item>",
        true);
    row("texts", "<item rdf:about=\"i\"><title>a &amp; b</title><dc:subject>x<![CDATA[<y>]]>z"
                 "</dc:subject><description>a <!-- c --> b<?pi x?></description></item>",
        true);
    row("spacing", "<item rdf:about=\" i \">\n  <title>  </title>\n  <link>\n http://e.org/ \n"
                   "</link><dc:subject><![CDATA[ ]]></dc:subject><x:e><![CDATA[]]></x:e></item>",
        true);
    row("empty-properties", "<item><title/><x:a></x:a><x:b rdf:resource=\"\"/></item>"
                            "<item rdf:about=\"\"/><item rdf:about=\"\"><title/></item>",
        true);
    row("nested-nodes",
        "<item rdf:about=\"i\"><x:by><x:Person rdf:about=\"p\"><x:name>N</x:name>"
        "<x:knows>\n<x:Person><x:name>M</x:name></x:Person>\n</x:knows></x:Person></x:by>"
        "<x:in> <![CDATA[ ]]> <rdf:Bag/> </x:in></item>",
        true);
    row("resource-wins-over-content",
        "<item rdf:about=\"i\"><x:r rdf:resource=\" r \">text<x:Node/></x:r><x:s x:resource=\"s\"/>"
        "</item>",
        true);
    row("no-namespace", "<item xmlns=\"\" about=\"i\"><title>T</title><plain>p</plain></item>"
                        "<x:Thing/>",
        true);
    row("text-outside-properties", "text<item rdf:about=\"i\">more<title>T</title>tail</item>",
        true);
    // Texts in several tokens are joined in one buffer, shared by every property of the read.
    row("texts-in-many-tokens",
        "<item rdf:about=\"i\"><title>&lt;p&gt;one &#8211; two<![CDATA[ <three> ]]>&amp;"
        "<!-- c -->four</title><link>single</link><description>a&amp;b</description>"
        "<x:p>\n<x:N><x:q>x&amp;y</x:q></x:N>\n</x:p><dc:subject>&#169;</dc:subject></item>",
        true);
    // Texts of many tokens larger than the blocks the reader keeps texts in.
    row("texts-across-blocks",
        "<item rdf:about=\"i\"><title>" + QByteArray("0123456789&amp;").repeated(3000)
            + "</title><description>" + QByteArray("x&lt;").repeated(20000)
            + "</description><link>l</link></item>",
        true);
    // The same statement twice, and a node described twice, are stored once.
    row("repeated-statements",
        "<item rdf:about=\"i\"><x:r rdf:resource=\"a\"/><x:r rdf:resource=\"a\"/><title>T</title>"
        "</item><item rdf:about=\"i\"><x:r rdf:resource=\"a\"/><title>T</title></item>",
        true);
    // A subject with more statements than a short scan covers: found again by key.
    row("long-subject",
        "<item rdf:about=\"i\">" + [] {
            QByteArray properties;
            for (int i = 0; i < 45; ++i) // the last five repeat the first five
                properties += "<x:r rdf:resource=\"r" + QByteArray::number(i % 40) + "\"/><x:t>"
                    + QByteArray::number(i) + "</x:t>";
            return properties;
        }() + "</item>",
        true);
    // A property named like a sequence read before it: the sequence keeps its members.
    row("sequence-and-property-share-a-uri",
        "<x:Holder rdf:about=\"h\"><x:list><rdf:Seq rdf:about=\"urn:xli\"><rdf:li rdf:resource="
        "\"a\"/></rdf:Seq></x:list></x:Holder><x:Thing rdf:about=\"t\"><x:li>text</x:li>"
        "</x:Thing><rdf:Seq rdf:about=\"urn:xli\"><rdf:li rdf:resource=\"b\"/></rdf:Seq>",
        true);

    row("markup-literal", "<item rdf:about=\"i\"><description>Item <b>bold</b></description></item>",
        false);
    row("text-after-node", "<item rdf:about=\"i\"><x:p><x:N/> tail</x:p></item>", false);
    row("two-nodes-in-a-property", "<item rdf:about=\"i\"><x:p><x:A/><x:B/></x:p></item>", false);
    row("two-abouts", "<item rdf:about=\"a\" x:about=\"b\"><title>T</title></item>", false);
    row("two-resources", "<item rdf:about=\"a\"><x:p rdf:resource=\"a\" x:resource=\"b\"/></item>",
        false);
    row("numbered-items",
        "<o:channel><o:title>C</o:title></o:channel><o:item><o:title>A</o:title></o:item>"
        "<x:Holder><x:r rdf:resource=\"r\"><o:item/></x:r><x:p><o:item><o:title>B</o:title>"
        "</o:item></x:p></x:Holder><o:item/>",
        true);
    row("numbered-item-as-property", "<item rdf:about=\"i\"><o:item>text</o:item></item>", false);
    row("not-well-formed", "<item rdf:about=\"i\"><title>T</item>", false);
}

void tst_StreamReader::sameGraph()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, streams);
    const QByteArray bytes = document(body);

    RDF::Model streamed;
    QCOMPARE(RDF::RdfXmlReader().readModel(bytes, numbering, &streamed), streams);
    if (!streams)
        return;
    QDomDocument tree;
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    DomBuildError error;
    QVERIFY(buildDomDocument(&device, &tree, &error));
    RDF::numberItems(tree, numbering);
    const RDF::Model read = RDF::RdfXmlReader().readModel(tree);
    QCOMPARE(GraphText(streamed).lines, GraphText(read).lines);
}

void tst_StreamReader::sameFeed_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QDir fixtures(QFINDTESTDATA("data"));
    const QStringList names = fixtures.entryList({u"*.xml"_s}, QDir::Files, QDir::Name);
    // Without this, a wrong data path would leave just the three handwritten rows, and the test
    // would still pass.
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << TestSupport::readFile(fixtures.filePath(name));
    QTest::newRow("broken-after-the-root") << document("<item rdf:about=\"i\"><title>T</item>");
    QTest::newRow("no-channel") << document("<item rdf:about=\"i\"><title>T</title></item>");
    // The elements nest maximumDepth() levels below rdf:RDF, one more than the maximum when the
    // root counts as the first. They are never closed either, and both ways must still report the
    // same error.
    QTest::newRow("too-deep")
        << document(QByteArray("<x:a>").repeated(DocumentSource::maximumDepth()));
}

void tst_StreamReader::sameFeed()
{
    QFETCH(QByteArray, bytes);
    // Two parses of missing bytes could fail alike and compare equal.
    QVERIFY(!bytes.isNull());

    // Each way needs a source of its own, since building the tree changes how that source is read
    // afterwards.
    const DocumentSource fromTree(bytes, u"http://example.org/feed"_s);
    fromTree.asDomDocument(); // a source with its tree built is read from the tree
    const DocumentSource fromBytes(bytes, u"http://example.org/feed"_s);
    QCOMPARE(parsed(fromBytes), parsed(fromTree));
}

void tst_StreamReader::sameCorpusFeed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    if (!CorpusDir::present())
        return; // the test function skips, or fails where the corpus is required
    const QList<TestSupport::CorpusFile> files = TestSupport::corpusFiles(CorpusDir::path(), u"rdf"_s);
    QVERIFY(!files.isEmpty());
    for (const TestSupport::CorpusFile &file : files)
        QTest::newRow(qPrintable(file.path)) << TestSupport::readFile(file.filePath);
}

void tst_StreamReader::sameCorpusFeed()
{
    // Has to come before sameFeed(), which fetches a row: without a corpus there are none.
    ORVELLE_CORPUS_OR_SKIP();
    // Works because both data functions name their column "bytes".
    sameFeed();
}

// The warning must be announced before the parse that causes it. QTest also fails the test if an
// announced message never arrives.
void tst_StreamReader::brokenAfterTheRootIsNotWellFormed()
{
    // The parser accepts by the document element and finds the bytes broken as it reads them.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"mismatch"_s));
    ErrorCode error = Success;
    const FeedPtr feed = parse(DocumentSource(document("<channel><title>T</channel>"), QString()),
                               QString(), &error);
    QVERIFY(!feed);
    // Tells this failure apart from NoParserAccepted, which would mean that no parser took the
    // document.
    QCOMPARE(error, NotWellFormedXml);
}

void tst_StreamReader::repeatedStatementsStoredOnce()
{
    // Both readers share the store, so the comparison above cannot see a statement kept twice.
    QByteArray body = "<item rdf:about=\"i\">";
    for (int i = 0; i < 45; ++i) // past the short scan of a subject's statements
        body += "<x:r rdf:resource=\"r" + QByteArray::number(i % 40) + "\"/>";
    body += "</item><item rdf:about=\"i\"><x:r rdf:resource=\"r0\"/></item>";
    RDF::Model model;
    QVERIFY(RDF::RdfXmlReader().readModel(document(body), numbering, &model));
    const RDF::ResourcePtr item = model.createResource(u"i"_s);
    QCOMPARE(item->properties(model.createProperty(u"urn:xr"_s)).size(), 40);
    QCOMPARE(model.statements().size(), 41); // and the one type statement
}

void tst_StreamReader::textsOutliveTheGraph()
{
    // The graph keeps its texts in blocks of its own: what a caller was given is a copy.
    const QByteArray bytes = document(
        "<channel rdf:about=\"c\"><title>Channel &amp; more</title><items><rdf:Seq>"
        "<rdf:li rdf:resource=\"i\"/></rdf:Seq></items></channel>"
        "<item rdf:about=\"i\"><title>Item &lt;1&gt;</title><dc:creator>Jo</dc:creator>"
        "</item>");
    QString channelTitle;
    QString itemTitle;
    QList<PersonPtr> authors;
    {
        const FeedPtr feed = parse(DocumentSource(bytes, QString()));
        QVERIFY(feed);
        channelTitle = feed->title();
        QCOMPARE(feed->items().size(), 1);
        itemTitle = feed->items().first()->title();
        authors = feed->items().first()->authors();
    }
    QCOMPARE(channelTitle, u"Channel &amp; more"_s);
    QCOMPARE(itemTitle, u"Item <1>"_s);
    QCOMPARE(authors.size(), 1);
    QCOMPARE(authors.first()->name(), u"Jo"_s);
}

QTEST_GUILESS_MAIN(tst_StreamReader)
#include "tst_streamreader.moc"
