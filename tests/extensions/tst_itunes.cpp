/*
 * Tests the iTunes podcast extension by parsing feeds, one from a fixture and the others written
 * inline, and comparing what the ITunes value objects report with fixed expectations. Qt Test
 * calls each private slot, and a slot with a twin ending in _data runs once per row of the table
 * that twin fills. Data mostly goes from bytes to a parsed feed and on to feedInfo or itemInfo;
 * explicitness and duration texts also go straight into their parse functions. The last test looks
 * at the abstract feed instead, where iTunes tags stand in for an image or description that the
 * feed's own format leaves out.
 */
#include "extensionstest.h"

#include <Orvelle/core/constants.h>
#include <Orvelle/extensions/itunes.h>
#include <Orvelle/model/enclosure.h>
#include <Orvelle/model/image.h>
#include <Orvelle/model/item.h>

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Orvelle;
using ExtensionsTest::parseBytes;
using ExtensionsTest::rss;
using ExtensionsTest::rssItem;

// Holds no data, so the slots depend on no order and each can be run alone by name.
class tst_ITunes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTag();
    void absent();
    void googlePlayFallbacks();
    void rdfLiteralsAndResources();
    void namespaceSpellings_data();
    void namespaceSpellings();
    void explicitValues_data();
    void explicitValues();
    void duration_data();
    void duration();
    void abstractFallbacks_data();
    void abstractFallbacks();
};

// Both levels come from one fixture. The first item has readable values, while the second shows
// what is left when tags are missing or unusable: zero, null, empty or Unspecified. The feed
// pointer and the item list are not const because the end of the test lets go of both.
void tst_ITunes::everyTag()
{
    FeedPtr feed = ExtensionsTest::parseFixture(u"podcast-every-tag.xml"_s);
    QVERIFY(feed);
    const ITunes::FeedInfo info = ITunes::feedInfo(feed);
    QVERIFY(!info.isNull());
    QCOMPARE(info.image(), u"https://radio.example.com/art.jpg"_s);
    const QList<ITunes::Category> categories = info.categories();
    QCOMPARE(categories.size(), 2);
    QCOMPARE(categories.at(0).text(), u"Society & Culture"_s);
    QCOMPARE(categories.at(0).subcategories().size(), 1);
    QCOMPARE(categories.at(0).subcategories().at(0).text(), u"Documentary"_s);
    QCOMPARE(categories.at(1).text(), u"History"_s);
    QVERIFY(categories.at(1).subcategories().isEmpty());
    QCOMPARE(info.explicitness(), ITunes::Explicit::Explicit);
    QCOMPARE(info.author(), u"Ada Night"_s);
    QCOMPARE(info.title(), u"Night Shift"_s);
    QCOMPARE(info.summary(), u"Stories told after midnight."_s);
    QCOMPARE(info.subtitle(), u"After midnight"_s);
    QCOMPARE(info.keywords(), QStringList({ u"night"_s, u"radio"_s, u"stories"_s }));
    QCOMPARE(info.type(), ITunes::ShowType::Serial);
    QCOMPARE(info.newFeedUrl(), u"https://new.example.com/feed.xml"_s);
    QVERIFY(info.isBlocked());
    QVERIFY(!info.isComplete());
    QCOMPARE(info.ownerName(), u"Ada Night"_s);
    QCOMPARE(info.ownerEmail(), u"ada@example.com"_s);

    QList<ItemPtr> items = feed->items();
    QCOMPARE(items.size(), 2);
    const ITunes::ItemInfo episode = ITunes::itemInfo(items.at(0));
    QVERIFY(!episode.isNull());
    // 1 hour, 2 minutes and 3 seconds: 3600 + 120 + 3 = 3723.
    QCOMPARE(episode.duration(), 3723u);
    QCOMPARE(episode.image(), u"https://radio.example.com/ep3.jpg"_s);
    QCOMPARE(episode.explicitness(), ITunes::Explicit::Clean);
    QCOMPARE(episode.title(), u"The Lighthouse"_s);
    QCOMPARE(episode.episode(), 3);
    QCOMPARE(episode.season(), 2);
    QCOMPARE(episode.episodeType(), ITunes::EpisodeType::Full);
    QVERIFY(!episode.isBlocked());
    QCOMPARE(episode.summary(), u"Waves and a lamp."_s);
    QCOMPARE(episode.subtitle(), u"Waves"_s);
    QCOMPARE(episode.keywords(), QStringList({ u"sea"_s, u"light"_s }));
    QVERIFY(episode.isClosedCaptioned());
    QCOMPARE(episode.order(), 7);
    // The show's author was read above as "Ada Night", so a null here means that an item does not
    // take over the channel's author.
    QVERIFY(episode.author().isNull());

    const ITunes::ItemInfo second = ITunes::itemInfo(items.at(1));
    QCOMPARE(second.duration(), 3723u);
    QCOMPARE(second.episode(), 0); // -2 is not an episode number
    QCOMPARE(second.season(), 0);
    QCOMPARE(second.explicitness(), ITunes::Explicit::Unspecified);
    QCOMPARE(second.episodeType(), ITunes::EpisodeType::Unspecified);
    QVERIFY(second.image().isNull());
    QVERIFY(second.keywords().isEmpty());
    QVERIFY(second.debugInfo().contains(u"duration: #3723#"_s));

    // The values keep the tree alive: they outlive the feed and its items.
    const ITunes::Category first = info.categories().first();
    const ITunes::ItemInfo kept = episode;
    // The copies above must be taken first. Clearing the list and the feed pointer drops the
    // test's own references to the parsed objects, so the reads that follow work only if the value
    // objects hold on to what they need.
    items.clear();
    feed.clear();
    QCOMPARE(kept.title(), u"The Lighthouse"_s);
    QCOMPARE(first.subcategories().first().text(), u"Documentary"_s);
}

// Goes through the ways of having no iTunes data: a channel without tags, an empty tag, a JSON
// feed, null pointers and a default constructed value. The getters must still answer, with null,
// empty, Unspecified, false or 0, so callers need no check before reading.
void tst_ITunes::absent()
{
    const FeedPtr feed = parseBytes(rssItem(u"<title>x</title><itunes:duration/>"_s));
    QVERIFY(feed);
    // The only iTunes tag in this feed sits in the item, so a null value here also shows that item
    // tags do not count for the channel.
    const ITunes::FeedInfo info = ITunes::feedInfo(feed);
    QVERIFY(info.isNull());
    QVERIFY(info.image().isNull());
    QVERIFY(info.categories().isEmpty());
    QCOMPARE(info.explicitness(), ITunes::Explicit::Unspecified);
    QVERIFY(!info.isBlocked());
    // An empty element is still an iTunes tag, of no value.
    const ITunes::ItemInfo item = ITunes::itemInfo(feed->items().first());
    QVERIFY(!item.isNull());
    QCOMPARE(item.duration(), 0u);

    // JSON Feed has no XML elements to look up; both functions must accept such a feed and give
    // null values.
    const FeedPtr json = parseBytes(
            R"({"version":"https://jsonfeed.org/version/1.1","title":"j","items":[{"id":"1"}]})");
    QVERIFY(json);
    QVERIFY(ITunes::feedInfo(json).isNull());
    QVERIFY(ITunes::itemInfo(json->items().first()).isNull());
    QVERIFY(ITunes::feedInfo(FeedPtr()).isNull());
    QVERIFY(ITunes::itemInfo(ItemPtr()).isNull());
    QVERIFY(ITunes::FeedInfo().title().isNull());
}

// Each googleplay tag must show through an iTunes getter when no usable iTunes tag answers it. Two
// change their name on the way: description is read by summary() and email by ownerEmail().
void tst_ITunes::googlePlayFallbacks()
{
    const FeedPtr feed = parseBytes(rss(
            u"<googleplay:author>Play Author</googleplay:author>"
            "<googleplay:description>Play text</googleplay:description>"
            "<googleplay:image href=\"https://example.com/play.png\"/>"
            "<googleplay:explicit>no</googleplay:explicit>"
            "<googleplay:block>yes</googleplay:block>"
            "<googleplay:email>play@example.com</googleplay:email>"
            "<googleplay:category text=\"Technology\"/>"
            "<itunes:explicit>maybe</itunes:explicit>"_s));
    const ITunes::FeedInfo info = ITunes::feedInfo(feed);
    QVERIFY(!info.isNull());
    QCOMPARE(info.author(), u"Play Author"_s);
    QCOMPARE(info.summary(), u"Play text"_s);
    QCOMPARE(info.image(), u"https://example.com/play.png"_s);
    // An itunes:explicit tag is present, but "maybe" is no known word. It must count as absent, so
    // that the "no" of googleplay:explicit decides and gives Clean.
    QCOMPARE(info.explicitness(), ITunes::Explicit::Clean);
    QVERIFY(info.isBlocked());
    QCOMPARE(info.ownerEmail(), u"play@example.com"_s);
    QCOMPARE(info.categories().size(), 1);
    QCOMPARE(info.categories().first().text(), u"Technology"_s);
}

// RSS 1.0: a tag is a literal (its text) or a resource (its address stands for href); a tag
// with attributes is an anonymous resource, whose made-up name is no address.
void tst_ITunes::rdfLiteralsAndResources()
{
    // The XML declaration has to be the very first thing in a document, so the text starts right
    // after the raw string's opening parenthesis. The item's rdf:about repeats the address in
    // rdf:Seq, which is how RSS 1.0 ties an item to its channel.
    const QByteArray bytes = R"(<?xml version="1.0"?>
<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" xmlns="http://purl.org/rss/1.0/"
 xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd">
 <channel rdf:about="http://e.com/"><title>R</title><link>http://e.com/</link>
  <itunes:author>Rdf Author</itunes:author><itunes:image rdf:resource="http://e.com/art.jpg"/>
  <items><rdf:Seq><rdf:li rdf:resource="http://e.com/1"/></rdf:Seq></items></channel>
 <item rdf:about="http://e.com/1"><title>one</title><link>http://e.com/1</link>
  <itunes:duration>1:00</itunes:duration><itunes:episode>4</itunes:episode>
  <itunes:image href="http://e.com/1.jpg"/><itunes:summary rdf:parseType="Resource"/></item>
</rdf:RDF>)";
    const FeedPtr feed = parseBytes(bytes);
    QVERIFY(feed);
    const ITunes::FeedInfo info = ITunes::feedInfo(feed);
    QVERIFY(!info.isNull());
    QCOMPARE(info.author(), u"Rdf Author"_s);
    QCOMPARE(info.image(), u"http://e.com/art.jpg"_s);
    // The channel has no image element of its own, so the abstract image is filled from the iTunes
    // one.
    QCOMPARE(feed->image()->url(), u"http://e.com/art.jpg"_s);
    const ITunes::ItemInfo item = ITunes::itemInfo(feed->items().first());
    QVERIFY(!item.isNull());
    QCOMPARE(item.duration(), 60u);
    QCOMPARE(item.episode(), 4);
    // The item does have a plain title, "one"; the iTunes getter answers only for an iTunes title.
    QVERIFY(item.title().isNull());
    // In RDF/XML a plain href attribute is a property of an anonymous node, not the value of the
    // tag, so this address is not found. The channel's image above uses rdf:resource and is.
    QVERIFY(item.image().isNull());
    QVERIFY(item.summary().isNull());
}

// The "read" column says whether an address is taken for the iTunes namespace. Differences in
// letter case and https in place of http are tolerated; another address is not, even if it
// contains the word "itunes".
void tst_ITunes::namespaceSpellings_data()
{
    QTest::addColumn<QString>("ns");
    QTest::addColumn<bool>("read");
    QTest::newRow("canonical") << u"http://www.itunes.com/dtds/podcast-1.0.dtd"_s << true;
    QTest::newRow("capitalised") << u"http://www.itunes.com/DTDs/Podcast-1.0.dtd"_s << true;
    QTest::newRow("https") << u"https://www.itunes.com/dtds/podcast-1.0.dtd"_s << true;
    QTest::newRow("other") << u"http://example.com/itunes"_s << false;
}

void tst_ITunes::namespaceSpellings()
{
    QFETCH(QString, ns);
    QFETCH(bool, read);
    // The prefix is "i" rather than the usual one, so a match can come only from the namespace
    // address.
    const QByteArray bytes = u"<rss version=\"2.0\" xmlns:i=\"%1\"><channel><title>t</title>"
                             "<i:author>A</i:author></channel></rss>"_s.arg(ns).toUtf8();
    const ITunes::FeedInfo info = ITunes::feedInfo(parseBytes(bytes));
    QCOMPARE(!info.isNull(), read);
    // QString compares null and empty as equal, so for the unread row this proves only that no
    // text came through; isNull() above checks the value itself.
    QCOMPARE(info.author(), read ? u"A"_s : QString());
}

// Three words mean Explicit and three mean Clean, whatever their case and the blanks around them.
// The other texts give Unspecified, "1" included: a number is not read as a yes.
void tst_ITunes::explicitValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ITunes::Explicit>("expected");
    QTest::newRow("true") << u"true"_s << ITunes::Explicit::Explicit;
    QTest::newRow("yes-capital") << u"Yes"_s << ITunes::Explicit::Explicit;
    QTest::newRow("explicit-upper") << u" EXPLICIT "_s << ITunes::Explicit::Explicit;
    QTest::newRow("false") << u"false"_s << ITunes::Explicit::Clean;
    QTest::newRow("no") << u"No"_s << ITunes::Explicit::Clean;
    QTest::newRow("clean") << u"clean"_s << ITunes::Explicit::Clean;
    QTest::newRow("empty") << u""_s << ITunes::Explicit::Unspecified;
    QTest::newRow("null") << QString() << ITunes::Explicit::Unspecified;
    QTest::newRow("other-word") << u"sometimes"_s << ITunes::Explicit::Unspecified;
    QTest::newRow("number") << u"1"_s << ITunes::Explicit::Unspecified;
    // Letters next to ASCII ones: "@" is "`" with one bit set, not a letter; the long s folds to
    // "s" as Qt folds case, so "yeſ" reads as "yes"; a wide letter is another letter.
    QTest::newRow("near-letter") << u"n@"_s << ITunes::Explicit::Unspecified;
    // This row depends on Unicode case folding. A comparison that folds only ASCII letters would
    // turn the result into Unspecified.
    QTest::newRow("long-s") << u"ye\u017F"_s << ITunes::Explicit::Explicit;
    QTest::newRow("wide-letters") << u"\uFF59\uFF45\uFF53"_s << ITunes::Explicit::Unspecified;
}

void tst_ITunes::explicitValues()
{
    // QFETCH finds a column by its name and needs the very type it was added with, so both slots
    // must change together.
    QFETCH(QString, text);
    QFETCH(ITunes::Explicit, expected);
    QCOMPARE(ITunes::parseExplicit(text), expected);
}

// The rule: one to three fields parted by colons, read as seconds, as minutes and seconds, or as
// hours, minutes and seconds. Only the last may have a fraction, which is cut off and not rounded.
// Unreadable or oversized input gives 0, so a caller cannot tell it from a length of zero.
void tst_ITunes::duration_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("seconds");
    QTest::newRow("seconds") << u"3723"_s << 3723u;
    QTest::newRow("h-mm-ss") << u"1:02:03"_s << 3723u;
    QTest::newRow("hh-mm-ss") << u"01:02:03"_s << 3723u;
    QTest::newRow("m-ss") << u"2:03"_s << 123u;
    QTest::newRow("mm-ss") << u"02:03"_s << 123u;
    // Minutes are not limited to 59: 62 * 60 + 3 = 3723.
    QTest::newRow("minutes-over-59") << u"62:03"_s << 3723u;
    QTest::newRow("fraction-in-seconds") << u"01:02:03.500"_s << 3723u;
    QTest::newRow("fraction-alone") << u"3723.7"_s << 3723u;
    QTest::newRow("fraction-without-whole") << u".5"_s << 0u;
    QTest::newRow("padding-spaces") << u"  1:02:03 "_s << 3723u;
    QTest::newRow("spaces-in-fields") << u"1: 02 :03"_s << 3723u;
    // The first three fields count as hours, minutes and seconds, 3600 + 120 + 3; the "04" is
    // dropped.
    QTest::newRow("four-fields-rightmost-ignored") << u"1:02:03:04"_s << 3723u;
    QTest::newRow("empty") << u""_s << 0u;
    // An empty field spoils the whole text. It is not taken as zero minutes, which would give
    // 3603.
    QTest::newRow("empty-field") << u"1::03"_s << 0u;
    QTest::newRow("empty-last-field") << u"1:"_s << 0u;
    // Unlike "1:" above, the last field is not empty here. Its missing whole part counts as 0
    // seconds, so the minute stands: 60 + 0.
    QTest::newRow("fraction-alone-in-last-field") << u"1:.5"_s << 60u;
    QTest::newRow("two-fractions") << u"3.5.5"_s << 0u;
    QTest::newRow("letters") << u"an hour"_s << 0u;
    QTest::newRow("fraction-in-minutes") << u"1.5:03"_s << 0u;
    QTest::newRow("bad-fraction") << u"3.x"_s << 0u;
    QTest::newRow("negative-counts-as-zero") << u"-5"_s << 0u;
    // 2000000 * 3600 is 7200000000, more than the 4294967295 a 32-bit unsigned can hold. The
    // result must be 0 and not the wrapped remainder, 2905032704.
    QTest::newRow("beyond-32-bits") << u"2000000:00:00"_s << 0u;
    QTest::newRow("beyond-int") << u"99999999999"_s << 0u;
}

void tst_ITunes::duration()
{
    QFETCH(QString, text);
    QFETCH(uint, seconds);
    QCOMPARE(ITunes::parseDuration(text), seconds);
    // The abstract enclosure reads the same rule.
    const FeedPtr feed = parseBytes(rssItem(
            u"<enclosure url=\"https://e.com/a.mp3\" type=\"audio/mpeg\" length=\"1\"/>"
            "<itunes:duration>%1</itunes:duration>"_s.arg(text.toHtmlEscaped())));
    // The length attribute of an RSS enclosure is a size in bytes and not a time, so this value
    // can come only from itunes:duration. The string pieces join into one literal before arg() is
    // applied, which is how %1 in the last piece gets filled.
    QCOMPARE(feed->items().first()->enclosures().first()->duration(), seconds);
}

// The format's own element comes first, then the iTunes image, or the summary and after it the
// subtitle. A null QString in a column means that the getter must return null.
void tst_ITunes::abstractFallbacks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("description");
    const QString art = u"<itunes:image href=\"https://e.com/art.jpg\"/>"_s;
    QTest::newRow("rss-image-wins")
            << rss(u"<image><url>https://e.com/logo.png</url><title>t</title>"
                   "<link>https://e.com/</link></image>"_s + art)
            << u"https://e.com/logo.png"_s << QString();
    QTest::newRow("rss-itunes-image") << rss(art) << u"https://e.com/art.jpg"_s << QString();
    // This address has a raw space in it. The expected image is null: such an address is dropped,
    // not passed on as it stands.
    QTest::newRow("rss-itunes-image-relative")
            << rss(u"<itunes:image href=\"https://e.com/a b.jpg\"/>"_s) << QString() << QString();
    QTest::newRow("rss-description-wins")
            << rss(u"<description>Own</description><itunes:summary>S</itunes:summary>"_s)
            << QString() << u"Own"_s;
    // The XML parser turns "&amp;" into "&", giving the plain text "Tom & Jerry". The abstract
    // description is HTML, so the text is escaped again. The subtitle is passed over because a
    // summary exists.
    QTest::newRow("rss-summary") << rss(u"<itunes:summary>Tom &amp; Jerry</itunes:summary>"
                                        "<itunes:subtitle>Sub</itunes:subtitle>"_s)
                                 << QString() << u"Tom &amp; Jerry"_s;
    QTest::newRow("rss-subtitle") << rss(u"<itunes:subtitle>Sub</itunes:subtitle>"_s) << QString()
                                  << u"Sub"_s;
    const QString atom = u"<feed xmlns=\"http://www.w3.org/2005/Atom\""
                         " xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\">"
                         "<title>t</title>%1</feed>"_s;
    QTest::newRow("atom-logo-wins")
            << atom.arg(u"<logo>https://e.com/logo.png</logo>"_s + art).toUtf8()
            << u"https://e.com/logo.png"_s << QString();
    QTest::newRow("atom-itunes") << atom.arg(art + u"<itunes:summary>S</itunes:summary>"_s).toUtf8()
                                 << u"https://e.com/art.jpg"_s << u"S"_s;
}

void tst_ITunes::abstractFallbacks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, image);
    QFETCH(QString, description);
    const FeedPtr feed = parseBytes(bytes);
    QVERIFY(feed);
    // image() is dereferenced for every row, so it has to return an object even when the feed has
    // no image; the object's own isNull() tells the two cases apart.
    QCOMPARE(feed->image()->url(), image);
    QCOMPARE(feed->image()->isNull(), image.isNull());
    QCOMPARE(feed->description(), description);
    // Needed beside the comparison above, which would also accept an empty string where null is
    // expected.
    QCOMPARE(feed->description().isNull(), description.isNull());
    // The raw elements stay where hosts found them before.
    QCOMPARE(feed->additionalProperties().contains(itunesNamespace() + u"image"_s),
             bytes.contains("itunes:image"));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because a class with Q_OBJECT is defined in this source file, and its generated code must see
// that definition.
QTEST_GUILESS_MAIN(tst_ITunes)
#include "tst_itunes.moc"
