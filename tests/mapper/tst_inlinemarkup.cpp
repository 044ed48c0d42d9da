// Unescaped inline markup in RSS and RDF texts, across the mappings: it reaches callers as
// the HTML it is, not as its bare text.
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/item.h>

#include <QCryptographicHash>
#include <QTest>

using namespace Orvelle;
using namespace Qt::StringLiterals;

// The tests go through parse() and read only the common Feed and Item fields, so one table serves
// all the RSS and RDF dialects.
class tst_InlineMarkup : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void generatedIdHashesTheMarkup();
};

// Expected values are HTML, not plain text. A plain title holding an ampersand is therefore
// expected as &amp;, while a description that was escaped markup comes back as the markup itself.
void tst_InlineMarkup::texts_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("feedTitle");
    QTest::addColumn<QString>("itemTitle");
    QTest::addColumn<QString>("itemDescription");

    // Mixed content: elements, text and an empty br side by side. The ampersand, decoded by the
    // XML parser, must be escaped again for the result to be valid HTML.
    QTest::newRow("issue-25-rss2")
        << QByteArray("<rss version='2.0'><channel><title>The <i>Daily</i></title>"
                      "<item><title>A <b>bold</b> title</title>"
                      "<description><p>Fish &amp; chips</p><br/>more</description></item>"
                      "</channel></rss>")
        << u"The <i>Daily</i>"_s << u"A <b>bold</b> title"_s
        << u"<p>Fish &amp; chips</p><br/>more"_s;
    // The null description means "not checked", as this item has none.
    QTest::newRow("rss091") << QByteArray("<rss version='0.91'><channel><title>T</title>"
                                          "<item><title><em>Only</em> markup</title></item>"
                                          "</channel></rss>")
                            << u"T"_s << u"<em>Only</em> markup"_s << QString();
    // Escaped markup and plain text read as before.
    QTest::newRow("rss2-escaped-and-plain")
        << QByteArray("<rss version='2.0'><channel><title>T</title>"
                      "<item><title>a &amp; b</title><description>&lt;b&gt;x&lt;/b&gt;"
                      "</description></item></channel></rss>")
        << u"T"_s << u"a &amp; b"_s << u"<b>x</b>"_s;
    // The title holds no text of its own, only an element, so a reader that looked at direct text
    // alone would find it empty.
    const QByteArray rdf
        = "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#' "
          "xmlns='http://purl.org/rss/1.0/'><channel rdf:about='c'><title>T</title></channel>"
          "<item rdf:about='i'><title><b>Bold</b></title>"
          "<description>x <i>y</i></description></item></rdf:RDF>";
    QTest::newRow("issue-25-rdf-element-only") << rdf << u"T"_s << u"<b>Bold</b>"_s
                                               << u"x <i>y</i>"_s;
    // RSS 0.90 has its own namespace and no rdf:about here, so it is told apart from the RSS 1.0
    // document above.
    const QByteArray rss090
        = "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#' "
          "xmlns='http://my.netscape.com/rdf/simple/0.9/'><channel><title>T</title>"
          "<link>http://a/</link></channel><item><title><b>Bold</b></title>"
          "<link>http://a/1</link></item></rdf:RDF>";
    QTest::newRow("rss090") << rss090 << u"T"_s << u"<b>Bold</b>"_s << QString();
}

void tst_InlineMarkup::texts()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, feedTitle);
    QFETCH(QString, itemTitle);
    QFETCH(QString, itemDescription);
    const FeedPtr feed = parse(DocumentSource(document, QString()), QString());
    QVERIFY(feed);
    QCOMPARE(feed->title(), feedTitle);
    // Checked before first() is called, which must not be used on an empty list.
    QCOMPARE(feed->items().size(), 1);
    const ItemPtr item = feed->items().first();
    QCOMPARE(item->title(), itemTitle);
    // Tests for null, not empty: a row that expects an empty description can still say so with a
    // non-null empty string.
    if (!itemDescription.isNull())
        QCOMPARE(item->description(), itemDescription);
}

// The id hashes the title as written; with markup, that is the markup.
void tst_InlineMarkup::generatedIdHashesTheMarkup()
{
    // The item has neither guid nor link, leaving the title as the only thing an id can be made
    // from.
    const FeedPtr feed = parse(DocumentSource("<rss><channel><item><title>A <b>bold</b> title"
                                              "</title></item></channel></rss>",
                                              QString()),
                               QString());
    QVERIFY(feed);
    // The form is "hash:" followed by the MD5 in lower-case hex. Hashing the bare text "A bold
    // title" would give a different id, so the comparison also tells which of the two was used.
    const QString expected = u"hash:"_s
        + QString::fromLatin1(
            QCryptographicHash::hash("A <b>bold</b> title", QCryptographicHash::Md5).toHex());
    QCOMPARE(feed->items().first()->id(), expected);
}

QTEST_GUILESS_MAIN(tst_InlineMarkup)
#include "tst_inlinemarkup.moc"
