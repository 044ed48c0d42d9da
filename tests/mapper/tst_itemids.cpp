// Generated item ids, across the three mappings.
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/item.h>

#include <QRegularExpression>
#include <QTest>

using namespace Orvelle;
using namespace Qt::StringLiterals;

// The rows differ only in feed format. One test body parses each document twice and compares the
// generated id of the same item.
class tst_ItemIds : public QObject
{
    Q_OBJECT

private slots:
    void independentOfOtherItems_data();
    void independentOfOtherItems();
};

namespace {

// The documents carry no XML declaration, so a parser reads them as UTF-8 by default, which is
// what toUtf8() supplies.
FeedPtr parseText(const QString &xml)
{
    return parse(DocumentSource(xml.toUtf8(), QString()), QString());
}

// Looks the item up by link because its position shifts when another item is put in front. The
// first match wins, and a null pointer comes back when no item has that link.
ItemPtr itemWithLink(const FeedPtr &feed, const QString &link)
{
    for (const ItemPtr &item : feed->items()) {
        if (item->link() == link)
            return item;
    }
    return ItemPtr();
}

} // namespace

// An anonymous item, then the same document with a new first item whose title has markup:
// in RSS the markup guess over the first items flips and changes how the older item's title is
// normalised, which must not change its id.
void tst_ItemIds::independentOfOtherItems_data()
{
    QTest::addColumn<QString>("document"); // %1: the items
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("newItem");
    QTest::addColumn<bool>("titleChanges");

    // After XML decoding the old title reads "Fish & chips" and the new one "<b>New</b> arrival",
    // so only the new item brings something that looks like a tag.
    QTest::newRow("rss2")
        << u"<rss version='2.0'><channel><title>C</title><link>http://example.org/</link>%1"
           "</channel></rss>"_s
        << u"<item><title>Fish &amp; chips</title><link>http://example.org/a</link>"
           "<description>Plain &amp; simple</description></item>"_s
        << u"<item><title>&lt;b&gt;New&lt;/b&gt; arrival</title>"
           "<link>http://example.org/new</link></item>"_s
        << true;
    // In the RDF formats the items are siblings of the channel, so %1 stands after its end tag.
    // This row's item has no description, which leaves title and link to tell it apart.
    QTest::newRow("rss090")
        << u"<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'"
           " xmlns='http://my.netscape.com/rdf/simple/0.9/'><channel><title>C</title>"
           "<link>http://example.org/</link><description>D</description></channel>%1"
           "</rdf:RDF>"_s
        << u"<item><title>Fish &amp; chips</title><link>http://example.org/a</link></item>"_s
        << u"<item><title>&lt;b&gt;New&lt;/b&gt; arrival</title>"
           "<link>http://example.org/new</link></item>"_s
        << true;
    // The items have no rdf:about attribute, so the document itself gives them no identifier.
    QTest::newRow("rss10-blank-items")
        << u"<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'"
           " xmlns='http://purl.org/rss/1.0/'><channel rdf:about='http://example.org/'>"
           "<title>C</title><link>http://example.org/</link><description>D</description>"
           "</channel>%1</rdf:RDF>"_s
        << u"<item><title>Fish &amp; chips</title><link>http://example.org/a</link>"
           "<description>Plain &amp; simple</description></item>"_s
        << u"<item><title>&lt;b&gt;New&lt;/b&gt; arrival</title>"
           "<link>http://example.org/new</link></item>"_s
        << true;
    // Atom states the kind of text in the type attribute, and a title without one is plain text.
    // Nothing depends on neighbouring items, hence false for titleChanges.
    QTest::newRow("atom")
        << u"<feed xmlns='http://www.w3.org/2005/Atom'><title>C</title>%1</feed>"_s
        << u"<entry><title>Fish &amp; chips</title><link href='http://example.org/a'/>"
           "<summary>Plain &amp; simple</summary></entry>"_s
        << u"<entry><title type='html'>&lt;b&gt;New&lt;/b&gt; arrival</title>"
           "<link href='http://example.org/new'/></entry>"_s
        << false;
}

void tst_ItemIds::independentOfOtherItems()
{
    QFETCH(QString, document);
    QFETCH(QString, item);
    QFETCH(QString, newItem);
    QFETCH(bool, titleChanges);

    const FeedPtr before = parseText(document.arg(item));
    // The new item goes first, so it is among the items that the markup guess looks at.
    const FeedPtr after = parseText(document.arg(newItem + item));
    QVERIFY(before);
    QVERIFY(after);
    QCOMPARE(after->items().size(), 2);
    const ItemPtr old = itemWithLink(before, u"http://example.org/a"_s);
    const ItemPtr again = itemWithLink(after, u"http://example.org/a"_s);
    QVERIFY(old);
    QVERIFY(again);

    const QString id = old->id();
    // No item in the rows has a guid or an Atom id, so the id must be a generated one: "hash:" and
    // exactly 32 lowercase hex digits.
    QVERIFY2(QRegularExpression(u"^hash:[0-9a-f]{32}$"_s).match(id).hasMatch(), qPrintable(id));
    // The premise: in RSS the new item does change what the old one's title reads.
    QCOMPARE(again->title() != old->title(), titleChanges);
    QCOMPARE(again->id(), id);
    // Guards against an id that is stable merely because it is the same for every item.
    QVERIFY(itemWithLink(after, u"http://example.org/new"_s)->id() != id);
}

QTEST_GUILESS_MAIN(tst_ItemIds)
#include "tst_itemids.moc"
