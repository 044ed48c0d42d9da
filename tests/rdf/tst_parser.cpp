/*
 * Runs the RDF parser on fixture files, inline documents and a hand-built DOM, and checks both the
 * graph it reads and the feed document on top of that graph. Many tests go through parseRdf(),
 * which calls the RDF parser directly, and then compare item titles in order. Others use the
 * library's general parse(), which reports a document that is not valid as a null feed with an
 * error code. The remaining ones call the parser or the XML reader themselves, to check
 * acceptance, repeated parsing and deep nesting.
 */
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/core/parsercollection.h>
#include <Orvelle/model/feed.h>
#include "rdf/document_p.h"
#include "rdf/image_p.h"
#include "rdf/item_p.h"
#include "rdf/literal_p.h"
#include "rdf/model_p.h"
#include "rdf/parser_p.h"
#include "rdf/property_p.h"
#include "rdf/rdfvocab_p.h"
#include "rdf/rdfxmlreader_p.h"
#include "rdf/resource_p.h"
#include <Orvelle/rdf/rss09vocab.h>
#include "rdf/rssvocab_p.h"
#include "rdf/sequence_p.h"
#include "rdf/statement_p.h"
#include "support/fixtures.h"

#include <QDomDocument>
#include <QDomElement>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;
using namespace Orvelle;
using TestSupport::readTestData;

namespace {

// Skips accept() and the choice of parser. The cast is not checked at run time and relies on the
// RDF parser returning an RDF::Document. An input without a channel still gives a document here,
// one whose isValid() is false.
QSharedPointer<RDF::Document> parseRdf(const QByteArray &bytes)
{
    const DocumentSource source(bytes, QString());
    return RDF::Parser().parse(source).staticCast<RDF::Document>();
}

// Keeps the order of the items, so comparing the result checks order as well as content.
QStringList titles(const QList<RDF::Item> &items)
{
    QStringList result;
    for (const RDF::Item &item : items)
        result.append(item.originalTitle());
    return result;
}

// Makes RSS 1.0 the default namespace, so elements without a prefix are RSS 1.0 terms. The root
// element is left open: each user has to append the closing tag.
const QByteArray rdfOpen = "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                           "xmlns=\"http://purl.org/rss/1.0/\">";

} // namespace

class tst_Parser : public QObject
{
    Q_OBJECT

private slots:
    void accept_data();
    void accept();
    void readsRss10Graph();
    void convertsRss090();
    void parsingTwiceGivesTheSameFeed();
    void withoutChannelIsInvalid();
    void emptyAboutKeepsBlankItemsApart();
    void firstChannelInDocumentOrder();
    void aboutAndResourceTrimmed();
    void deepNesting();
    void deepNestingThroughParse();
};

// The rows show that the namespace of the root element decides, and not its name: rdf:Description
// is accepted, while RDF without a namespace is refused.
void tst_Parser::accept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("rdf-root") << rdfOpen + "</rdf:RDF>" << true;
    QTest::newRow("other-root-in-rdf-namespace")
        << QByteArray("<rdf:Description xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/>")
        << true;
    QTest::newRow("rdf-name-without-namespace") << QByteArray("<RDF/>") << false;
    QTest::newRow("rss-root") << QByteArray("<rss version=\"2.0\"><channel/></rss>") << false;
    // An RSS 1.0 element as root is not enough either, as its namespace is not the RDF one.
    QTest::newRow("rss10-namespace-root")
        << QByteArray("<channel xmlns=\"http://purl.org/rss/1.0/\"/>") << false;
    QTest::newRow("not-xml") << QByteArray("<rdf:RDF") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void tst_Parser::accept()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    // Picks out the two rows that are not well-formed XML, "not-xml" and "empty", which log a
    // warning. The condition has to fit exactly, because Qt Test fails a test whose expected
    // message does not come.
    if (bytes.isEmpty() || !bytes.endsWith('>'))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u".*"_s));
    const RDF::Parser parser;
    QCOMPARE(parser.accept(DocumentSource(bytes, QString())), accepted);
    QCOMPARE(parser.format(), u"rdf"_s);
}

void tst_Parser::readsRss10Graph()
{
    const auto doc = parseRdf(readTestData(u"rss10-sequence.xml"_s));
    QVERIFY(doc->isValid());
    const RDF::ResourcePtr channel = doc->resource();
    RDF::Model model = channel->model();

    // Literals keep their blanks; the accessor normalises.
    QCOMPARE(channel->property(RDF::RSSVocab::self()->title())->asString(),
             u"  Example channel  "_s);

    const auto items = model.resourcesWithType(RDF::RSSVocab::self()->item());
    QCOMPARE(items.size(), 4);
    int anonymous = 0;
    for (const RDF::ResourcePtr &item : items)
        anonymous += item->isAnon() ? 1 : 0;
    QCOMPARE(anonymous, 1); // the item without rdf:about is still an item

    // rdf:li members go to the sequence's list, as the very nodes of the items, with no
    // rdf:li statement.
    const RDF::NodePtr seqNode = channel->property(RDF::RSSVocab::self()->items())->object();
    // The cast on the next line does no check of its own, so the kind of node is tested first.
    QVERIFY(seqNode->isSequence());
    const RDF::SequencePtr seq = seqNode.staticCast<RDF::Sequence>();
    QCOMPARE(seq->items().size(), 3);
    // The URI is already in the model, so createResource() serves as a lookup here. Equal pointers
    // prove that the sequence holds the item's own node.
    QCOMPARE(seq->items().first(), RDF::NodePtr(model.createResource(u"http://example.org/c"_s)));
    QVERIFY(!seq->hasProperty(RDF::RDFVocab::self()->li()));

    // An empty property element points at a blank node: no text.
    const RDF::ResourcePtr a = model.createResource(u"http://example.org/a"_s);
    // A free-standing property is enough for the query, which matches predicates by URI.
    const RDF::PropertyPtr subject(new RDF::Property(u"http://purl.org/dc/elements/1.1/subject"_s));
    const RDF::StatementPtr empty = a->property(subject);
    QVERIFY(!empty->isNull());
    QVERIFY(empty->asResource()->isAnon());
    QVERIFY(empty->asString().isNull());

    // The sequence names three of the four items and sets their order. The item it does not name
    // is kept and comes before them.
    QCOMPARE(titles(doc->items()), (QStringList{u"Unlisted"_s, u"C"_s, u"A"_s, u"B"_s}));
}

void tst_Parser::convertsRss090()
{
    const auto doc = parseRdf(readTestData(u"rss090.xml"_s));
    QVERIFY(doc->isValid());
    QCOMPARE(doc->title(), u"Old channel"_s);
    // The expected text contains the escaped form of the ampersand, so the description is handed
    // out as markup and not as plain text.
    QCOMPARE(doc->description(), u"RSS 0.90 &amp; friends"_s);
    QCOMPARE(doc->image().url(), u"http://example.org/logo.gif"_s);
    QVERIFY(doc->resource()->isAnon());

    // Document order, kept through the generated sequence (URI order would be random here).
    const QList<RDF::Item> items = doc->items();
    QCOMPARE(titles(items), (QStringList{u"Zulu"_s, u"Alpha"_s, u"Mike"_s}));
    for (const RDF::Item &item : items) {
        // Conversion adds the RSS 1.0 title and leaves the 0.90 one in place, so both queries
        // succeed on the same node.
        QVERIFY(item.resource()->hasProperty(RDF::RSS09Vocab::self()->title()));
        QVERIFY(item.resource()->hasProperty(RDF::RSSVocab::self()->title()));
    }
    const RDF::Model model = doc->resource()->model();
    // The type is treated differently from the titles: the 0.90 type must be gone, so that the
    // channel is not found under both vocabularies.
    QVERIFY(model.resourcesWithType(RDF::RSS09Vocab::self()->channel()).isEmpty());
}

void tst_Parser::parsingTwiceGivesTheSameFeed()
{
    // The item numbering is written into the shared DOM; a second parse must read it the same.
    const DocumentSource source(readTestData(u"rss090.xml"_s), QString());
    const RDF::Parser parser;
    const auto first = parser.parse(source).staticCast<RDF::Document>();
    const auto second = parser.parse(source).staticCast<RDF::Document>();
    QCOMPARE(titles(second->items()), titles(first->items()));
    QCOMPARE(second->debugInfo(), first->debugInfo());
}

void tst_Parser::withoutChannelIsInvalid()
{
    const QByteArray bytes = rdfOpen + "<item rdf:about=\"x\"><title>t</title></item></rdf:RDF>";
    const auto doc = parseRdf(bytes);
    QVERIFY(!doc->isValid());
    // An invalid document can still be queried; its accessors give null or empty values.
    QVERIFY(doc->title().isNull());
    QVERIFY(doc->items().isEmpty());
    QVERIFY(doc->image().isNull());

    // The general parse() turns the invalid document into a null feed. The reason is then read
    // from the shared parser collection, so no other parse may come between these two lines.
    QVERIFY(parse(DocumentSource(bytes, QString())).isNull());
    QCOMPARE(parserCollection()->lastError(), InvalidDocument);
}

void tst_Parser::emptyAboutKeepsBlankItemsApart()
{
    // rdf:about="" names the document itself; blank items must not merge into it.
    const QByteArray bytes = rdfOpen
        + "<channel rdf:about=\"\"><title>Channel</title></channel>"
          "<item><title>First</title></item><item><title>Second</title></item></rdf:RDF>";
    const auto doc = parseRdf(bytes);
    QVERIFY(doc->isValid());
    QCOMPARE(doc->title(), u"Channel"_s);
    // Neither item has an rdf:about, so each needs a blank node of its own. With no sequence
    // present the items come in document order.
    QCOMPARE(titles(doc->items()), (QStringList{u"First"_s, u"Second"_s}));
}

void tst_Parser::firstChannelInDocumentOrder()
{
    QByteArray bytes = rdfOpen;
    // The URIs count down while the titles count up: Channel 0 has the URI ending in /19 and
    // Channel 19 the one ending in /0. Picking the first channel by URI would thus give the wrong
    // title.
    for (int i = 0; i < 20; ++i)
        bytes += "<channel rdf:about=\"http://example.org/" + QByteArray::number(19 - i)
            + "\"><title>Channel " + QByteArray::number(i) + "</title></channel>";
    bytes += "</rdf:RDF>";
    QCOMPARE(parseRdf(bytes)->title(), u"Channel 0"_s);
}

void tst_Parser::aboutAndResourceTrimmed()
{
    // Blanks around the URIs must neither become part of them nor keep the sequence from
    // naming its items.
    const QByteArray bytes = rdfOpen
        + "<channel rdf:about=\" http://example.org/\"><title>C</title>"
          "<items><rdf:Seq><rdf:li rdf:resource=\"&#10;http://example.org/b \"/>"
          "<rdf:li rdf:resource=\"http://example.org/a\"/></rdf:Seq></items></channel>"
          "<item rdf:about=\"http://example.org/a&#9;\"><title>A</title></item>"
          "<item rdf:about=\" http://example.org/b\"><title>B</title></item></rdf:RDF>";
    // The newline and the tab are written as character references because XML turns literal ones
    // in attributes into spaces, and the parser would then not see them.
    const auto doc = parseRdf(bytes);
    QVERIFY(doc->isValid());
    QCOMPARE(doc->resource()->uri(), u"http://example.org/"_s);
    const QList<RDF::Item> items = doc->items();
    // The sequence lists b before a, while the items stand in the document as A, B. The result B,
    // A therefore shows that the trimmed references found their items.
    QCOMPARE(titles(items), (QStringList{u"B"_s, u"A"_s}));
    QCOMPARE(items.first().resource()->uri(), u"http://example.org/b"_s);
}

void tst_Parser::deepNesting()
{
    // Deeper than a parsed document can be, read on a small stack: a recursive reader
    // would overflow it.
    QDomDocument dom;
    const QString rss = u"http://purl.org/rss/1.0/"_s;
    QDomElement root = dom.createElementNS(RDF::RDFVocab::self()->namespaceURI(), u"rdf:RDF"_s);
    dom.appendChild(root);
    QDomElement node = dom.createElementNS(rss, u"channel"_s);
    root.appendChild(node);
    const int depth = 10000;
    // Each turn puts a link into the current channel and a new channel into that link, so the tree
    // grows by two levels a turn and ends with 10001 channels.
    for (int i = 0; i < depth; ++i) {
        QDomElement property = dom.createElementNS(rss, u"link"_s);
        node.appendChild(property);
        node = dom.createElementNS(rss, u"channel"_s);
        property.appendChild(node);
    }
    // Just the innermost channel gets a title, so reading it back proves that the whole chain was
    // followed.
    node.appendChild(dom.createElementNS(rss, u"title"_s))
        .appendChild(dom.createTextNode(u"bottom"_s));

    RDF::Model model;
    RDF::ResourcePtr top;
    RDF::RSSVocab::self(); // create the vocabularies on this thread
    QScopedPointer<QThread> thread(QThread::create([&] {
        top = RDF::RdfXmlReader().readResource(model, root.firstChildElement());
    }));
    // The stack size has to be set before start() to take effect. 256 KiB over 10000 turns leaves
    // about 26 bytes for each, less than a recursive call would need.
    thread->setStackSize(256 * 1024);
    thread->start();
    // The lambda uses model, root and top by reference, so the thread must have ended before they
    // are read below or go out of scope.
    QVERIFY(thread->wait());

    RDF::ResourcePtr current = top;
    // Walks down the links one by one, as every level is a blank node that can be reached just
    // from its parent.
    for (int i = 0; i < depth; ++i)
        current = current->property(RDF::RSSVocab::self()->link())->asResource();
    QCOMPARE(current->property(RDF::RSSVocab::self()->title())->asString(), u"bottom"_s);
    // One channel for each turn of the loop plus the outermost one. Blank nodes merged by mistake
    // would make the number smaller.
    QCOMPARE(model.resourcesWithType(RDF::RSSVocab::self()->channel()).size(), depth + 1);
}

void tst_Parser::deepNestingThroughParse()
{
    // Each level nests two elements, and the 2 taken off leaves room for the root and the outer
    // channel. With a limit of 100, for example, levels is 48, which gives 96 + 2 = 98 nested
    // elements.
    const int levels = DocumentSource::maximumDepth() / 2 - 2;
    QByteArray bytes = rdfOpen + "<channel><title>Deep</title>";
    for (int i = 0; i < levels; ++i)
        bytes += "<link><channel>";
    for (int i = 0; i < levels; ++i)
        bytes += "</channel></link>";
    bytes += "</channel></rdf:RDF>";
    const FeedPtr feed = parse(DocumentSource(bytes, QString()));
    QVERIFY(feed);
    QCOMPARE(feed->title(), u"Deep"_s);
    // The debug output has to cope with the deep graph too, not just the reader.
    QVERIFY(!feed->specificDocument()->debugInfo().isEmpty());
}

QTEST_GUILESS_MAIN(tst_Parser)
#include "tst_parser.moc"
