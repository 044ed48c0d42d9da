/*
 * Checks how RDF feeds appear through the general Feed, Item, Image and Person interfaces. Bytes
 * go through the public parse() by way of parseBytes(), often after withItem() has wrapped a few
 * child elements in a minimal feed, and the tests read the mapped values back. Missing or
 * unreadable values have fixed results, such as a null string, -1 or 0, and many rows pin these
 * down. The last test runs the same path over a folder of collected feeds.
 */
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/core/parsercollection.h>
#include <Orvelle/core/specificdocument.h>
#include <Orvelle/core/specificitem.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/image.h>
#include <Orvelle/model/item.h>
#include <Orvelle/model/person.h>
#include "corpusdir.h"
#include "rdf/dublincore_p.h"
#include "rdf/item_p.h"
#include "support/corpus.h"
#include "support/fixtures.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Orvelle;
using TestSupport::readTestData;

namespace {

// A failed parse gives a null pointer, so tests that use the result directly depend on well-formed
// input.
FeedPtr parseBytes(const QByteArray &bytes)
{
    return parse(DocumentSource(bytes, QString()));
}

// Wraps raw XML in one named item. Only the rdf, RSS 1.0, dc and slash namespaces are declared, so
// children with another prefix need their own declaration.
QByteArray withItem(const QByteArray &itemChildren)
{
    return "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
           "xmlns=\"http://purl.org/rss/1.0/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
           "xmlns:slash=\"http://purl.org/rss/1.0/modules/slash/\">"
           "<channel rdf:about=\"http://example.org/\"><title>t</title></channel>"
           "<item rdf:about=\"http://example.org/i\">"
        + itemChildren + "</item></rdf:RDF>";
}

} // namespace

class tst_Mapping : public QObject
{
    Q_OBJECT

private slots:
    void feedDump();
    void ids();
    void commentsCount_data();
    void commentsCount();
    void dates_data();
    void dates();
    void authors();
    void imageAndIcon();
    void urlsTrimmed();
    void inlineMarkupLiterals();
    void outlivesSource();
    void corpus();
};

void tst_Mapping::feedDump()
{
    const FeedPtr feed = parseBytes(readTestData(u"dump-full.xml"_s));
    QVERIFY(feed);
    // Compares the complete mapped dump with a stored text. The checks after it cover fields that
    // this feed leaves empty.
    QCOMPARE(feed->debugInfo(), QString::fromUtf8(readTestData(u"dump-full.feed.dump"_s)));
    QVERIFY(feed->categories().isEmpty());
    QVERIFY(feed->additionalProperties().isEmpty());
    const ItemPtr first = feed->items().last();
    QVERIFY(first->enclosures().isEmpty());
    QVERIFY(first->categories().isEmpty());
    QVERIFY(first->commentsLink().isNull());
    QVERIFY(first->additionalProperties().isEmpty());
}

void tst_Mapping::ids()
{
    // An item that has a URI of its own uses it as its id, with no hashing.
    const FeedPtr rss10 = parseBytes(withItem("<title>x</title>"));
    QCOMPARE(rss10->items().first()->id(), u"http://example.org/i"_s);

    // RSS 0.90 items are blank nodes: generated ids, the same on every parse.
    const QByteArray bytes = readTestData(u"rss090.xml"_s);
    // Two separate parses of the same bytes must give equal ids in equal order. Otherwise a reader
    // that remembers ids would see old items as new after each fetch.
    const QList<ItemPtr> first = parseBytes(bytes)->items();
    const QList<ItemPtr> second = parseBytes(bytes)->items();
    QCOMPARE(first.size(), 3);
    // The generated form is the prefix followed by exactly 32 lowercase hexadecimal digits.
    const QRegularExpression form(u"^hash:[0-9a-f]{32}$"_s);
    for (int i = 0; i < first.size(); ++i) {
        QVERIFY2(form.match(first.at(i)->id()).hasMatch(), qPrintable(first.at(i)->id()));
        QCOMPARE(second.at(i)->id(), first.at(i)->id());
    }
    // Stable ids alone would not do: one constant value would pass the loop above, so two items
    // are compared as well.
    QVERIFY(first.at(0)->id() != first.at(1)->id());
    QCOMPARE(first.at(0)->link(), u"http://example.org/z"_s);
}

// The value -1 means that no count is known, which keeps it apart from a stated count of zero.
void tst_Mapping::commentsCount_data()
{
    QTest::addColumn<QByteArray>("children");
    QTest::addColumn<int>("count");
    QTest::newRow("number") << QByteArray("<slash:comments>12</slash:comments>") << 12;
    QTest::newRow("zero") << QByteArray("<slash:comments>0</slash:comments>") << 0;
    QTest::newRow("not-a-number") << QByteArray("<slash:comments>many</slash:comments>") << -1;
    // This number is above 2147483647, the largest 32-bit int. It is treated as unreadable and
    // neither cut off nor wrapped round.
    QTest::newRow("too-large") << QByteArray("<slash:comments>99999999999</slash:comments>") << -1;
    QTest::newRow("empty-element") << QByteArray("<slash:comments/>") << -1;
    QTest::newRow("missing") << QByteArray() << -1;
}

void tst_Mapping::commentsCount()
{
    QFETCH(QByteArray, children);
    QFETCH(int, count);
    const ItemPtr item = parseBytes(withItem(children))->items().first();
    QCOMPARE(item->commentsCount(), count);
    // A comment count alone must not make up a comments feed or a posting address.
    QVERIFY(item->commentsFeed().isNull());
    QVERIFY(item->commentPostUri().isNull());
}

// The expected values are seconds since 1970 in UTC, and 0 stands for a missing or unreadable
// date.
void tst_Mapping::dates_data()
{
    QTest::addColumn<QByteArray>("children");
    QTest::addColumn<qint64>("date");
    QTest::newRow("iso") << QByteArray("<dc:date>2003-12-13T18:30:02Z</dc:date>")
                         << qint64(1071340202);
    // 13:30:02 at five hours behind UTC is 18:30:02 UTC, so this row shares the number of the one
    // before it.
    QTest::newRow("iso-offset") << QByteArray("<dc:date>2003-12-13T13:30:02-05:00</dc:date>")
                                << qint64(1071340202);
    // A date without a time is placed at noon UTC: 1079352000 is 12492 whole days plus 43200
    // seconds. At noon most time zones still show the same calendar day, which midnight would not
    // give.
    QTest::newRow("date-only-noon-utc") << QByteArray("<dc:date>2004-03-15</dc:date>")
                                        << qint64(1079352000);
    // Dublin Core dates are normally ISO 8601, but the mail-style form is read too.
    QTest::newRow("rfc-fallback") << QByteArray("<dc:date>Sat, 13 Dec 2003 18:30:02 GMT</dc:date>")
                                  << qint64(1071340202);
    QTest::newRow("issue-13-trimmed") << QByteArray("<dc:date>\n  2003-12-13T18:30:02Z </dc:date>")
                                      << qint64(1071340202);
    QTest::newRow("garbage") << QByteArray("<dc:date>yesterday</dc:date>") << qint64(0);
    QTest::newRow("missing") << QByteArray() << qint64(0);
}

void tst_Mapping::dates()
{
    QFETCH(QByteArray, children);
    QFETCH(qint64, date);
    const ItemPtr item = parseBytes(withItem(children))->items().first();
    // The one dc:date feeds both accessors. The casts give both sides the same type, which
    // QCOMPARE needs.
    QCOMPARE(qint64(item->datePublished()), date);
    QCOMPARE(qint64(item->dateUpdated()), date);
}

void tst_Mapping::authors()
{
    // The second item puts its contributor before its creators and includes a creator made only of
    // spaces, so both the order and the dropping of blank names can be seen.
    const QByteArray bytes
        = "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
          "xmlns=\"http://purl.org/rss/1.0/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
          "<channel rdf:about=\"c\"><dc:creator>Jane Doe</dc:creator></channel>"
          "<item rdf:about=\"i1\"><title>no dc</title></item>"
          "<item rdf:about=\"i2\"><dc:contributor>Ann &lt;ann@example.org&gt;</dc:contributor>"
          "<dc:creator>   </dc:creator><dc:creator>Bob</dc:creator></item></rdf:RDF>";
    const FeedPtr feed = parseBytes(bytes);
    QCOMPARE(feed->authors().size(), 1);
    QCOMPARE(feed->authors().first()->name(), u"Jane Doe"_s);
    QVERIFY(feed->authors().first()->email().isNull());

    const QList<ItemPtr> items = feed->items();
    // An item without Dublin Core data does not take over the channel's creator.
    QVERIFY(items.at(0)->authors().isEmpty());
    const QList<PersonPtr> authors = items.at(1)->authors();
    QCOMPARE(authors.size(), 2); // creators first, then contributors
    QCOMPARE(authors.at(0)->name(), u"Bob"_s);
    // The combined form, a name followed by an address in angle brackets, is split into its two
    // parts.
    QCOMPARE(authors.at(1)->name(), u"Ann"_s);
    QCOMPARE(authors.at(1)->email(), u"ann@example.org"_s);
}

void tst_Mapping::imageAndIcon()
{
    const FeedPtr without = parseBytes(withItem(QByteArray()));
    // The image pointer is set even when the feed has no image. Callers test isNull() on the
    // object, not the pointer.
    QVERIFY(without->image());
    QVERIFY(without->image()->isNull());
    QVERIFY(without->icon()->isNull());

    const FeedPtr with = parseBytes(readTestData(u"dump-full.xml"_s));
    const ImagePtr image = with->image();
    QVERIFY(!image->isNull());
    QCOMPARE(image->title(), u"Logo"_s);
    QVERIFY(image->description().isNull());
    // No width is given for this image, which reads as 0. The image is not reused as the icon
    // either.
    QCOMPARE(image->width(), 0u);
    QVERIFY(with->icon()->isNull());

    // A reference alone describes no image.
    const FeedPtr referenceOnly = parseBytes(
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
        "xmlns=\"http://purl.org/rss/1.0/\"><channel rdf:about=\"http://example.org/\">"
        "<title>t</title><image rdf:resource=\"http://example.org/logo.png\"/></channel>"
        "</rdf:RDF>");
    QVERIFY(referenceOnly->image());
    QVERIFY(referenceOnly->image()->isNull());
    // The URI in the reference must not turn up as the image address, since no image node
    // describes it.
    QVERIFY(referenceOnly->image()->url().isNull());

    // RSS 0.90 images stand beside the channel.
    QCOMPARE(parseBytes(readTestData(u"rss090.xml"_s))->image()->url(),
             u"http://example.org/logo.gif"_s);
}

void tst_Mapping::urlsTrimmed()
{
    // Indented elements: the white space around the text is no part of the URL.
    const QByteArray bytes
        = "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
          "xmlns=\"http://purl.org/rss/1.0/\" "
          "xmlns:wfw=\"http://wellformedweb.org/CommentAPI/\">"
          "<channel rdf:about=\"http://example.org/\"><title>t</title>"
          "<link>\n  http://example.org/\n</link>"
          "<image rdf:resource=\"http://example.org/logo.png\"/></channel>"
          "<image rdf:about=\"http://example.org/logo.png\"><url> http://example.org/logo.png\t</url>"
          "<link>\nhttp://example.org/ </link></image>"
          "<item rdf:about=\"http://example.org/i\"><link>\n  http://example.org/i\n</link>"
          "<wfw:commentRss> http://example.org/i/comments.rss </wfw:commentRss>"
          "<wfw:comment>\n http://example.org/i/post\n</wfw:comment></item></rdf:RDF>";
    const FeedPtr feed = parseBytes(bytes);
    // Each address below comes from its own element, padded in different ways with newlines,
    // spaces or a tab, so trimming has to hold for every one of these fields.
    QCOMPARE(feed->link(), u"http://example.org/"_s);
    QCOMPARE(feed->image()->url(), u"http://example.org/logo.png"_s);
    QCOMPARE(feed->image()->link(), u"http://example.org/"_s);
    const ItemPtr item = feed->items().first();
    QCOMPARE(item->link(), u"http://example.org/i"_s);
    QCOMPARE(item->commentsFeed(), u"http://example.org/i/comments.rss"_s);
    QCOMPARE(item->commentPostUri(), u"http://example.org/i/post"_s);
}

void tst_Mapping::inlineMarkupLiterals()
{
    // Three kinds of content share one item: a title and a description with inline tags, and a
    // subject that holds a proper RDF node. The link in the description is relative and comes back
    // as written.
    const FeedPtr feed = parseBytes(withItem(
        "<title>Item <b>bold</b></title><description>Read <a href=\"/x\">more</a></description>"
        "<dc:subject><rdf:Description><rdf:value>nested</rdf:value></rdf:Description>"
        "</dc:subject>"));
    const ItemPtr item = feed->items().first();
    QCOMPARE(item->title(), u"Item <b>bold</b>"_s);
    QCOMPARE(item->description(), u"Read <a href=\"/x\">more</a>"_s);
    // A property element holding only a node element stays a node.
    const SpecificItemPtr specific = item->specificItem();
    // The cast yields a bare pointer into the object held by the named smart pointer above, which
    // must stay in scope while it is used.
    const auto *rdfItem = dynamic_cast<RDF::Item *>(specific.data());
    QVERIFY(rdfItem);
    // The subject's value is a node, not a literal, so no text is returned for it, not even the
    // nested value.
    QVERIFY(rdfItem->dublinCore().subject().isNull());
}

void tst_Mapping::outlivesSource()
{
    // Declared outside the block so that the feed is first used after its source has been
    // destroyed.
    FeedPtr feed;
    {
        const DocumentSource source(readTestData(u"dump-full.xml"_s), QString());
        feed = parse(source);
    }
    const QList<ItemPtr> items = feed->items();
    feed.reset(); // the items keep the graph on their own
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.last()->title(), u"Opening day"_s);
    QCOMPARE(items.last()->commentsCount(), 3);
    QCOMPARE(items.last()->commentsFeed(), u"http://example.org/1/comments.rss"_s);
    QCOMPARE(items.last()->commentPostUri(), u"http://example.org/1/comment"_s);
    SpecificItemPtr specific = items.last()->specificItem();
    QCOMPARE(static_cast<RDF::Item *>(specific.data())->link(), u"http://example.org/1"_s);
}

void tst_Mapping::corpus()
{
    ORVELLE_CORPUS_OR_SKIP();
    // A bare rdf:RDF root (no channel at all) is an invalid document; every other file maps.
    int files = 0;
    for (const TestSupport::CorpusFile &listed : TestSupport::corpusFiles(CorpusDir::path(), u"rdf"_s)) {
        const QString &path = listed.filePath;
        const QByteArray bytes = TestSupport::readFile(path);
        // The source is kept in a variable because its DOM tree is examined after the parse to
        // decide which outcome to expect.
        const DocumentSource source(bytes, QString());
        const FeedPtr feed = parse(source);
        ++files;
        // A root with no child element must give no feed and the error InvalidDocument. The error
        // is read straight after the parse because the parser collection is shared, and the next
        // parse may replace it.
        if (source.asDomDocument().documentElement().firstChildElement().isNull()) {
            QVERIFY2(!feed, qPrintable(path));
            QCOMPARE(parserCollection()->lastError(), InvalidDocument);
            continue;
        }
        QVERIFY2(feed, qPrintable(path));
        QVERIFY(!feed->debugInfo().isEmpty());
        QVERIFY(!feed->specificDocument()->debugInfo().isEmpty());
        // Named and blank items alike need an id, whether it is their own URI or a generated one.
        for (const ItemPtr &item : feed->items())
            QVERIFY(!item->id().isEmpty());
    }
    // Without this an empty file list would let the test pass with nothing checked.
    QVERIFY(files > 0);
}

QTEST_GUILESS_MAIN(tst_Mapping)
#include "tst_mapping.moc"
