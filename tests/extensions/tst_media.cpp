/*
 * Tests the Media RSS extension at two levels: the Media value objects themselves, and the
 * abstract items and feed image that use media data where the format's own fields are absent.
 * Bytes from a fixture or an inline snippet are parsed, then Media::feedInfo or Media::itemInfo
 * leads to groups, contents and metadata. Metadata is inherited downwards, from channel to item to
 * group to content, and the nearest level wins. Tables drive the checks of inheritance, medium
 * names and fallbacks, and the tests share no state.
 */
#include "extensionstest.h"

#include <Orvelle/extensions/media.h>
#include <Orvelle/model/enclosure.h>
#include <Orvelle/model/image.h>
#include <Orvelle/model/item.h>

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Orvelle;
using ExtensionsTest::parseBytes;
using ExtensionsTest::rss;
using ExtensionsTest::rssItem;

class tst_Media : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void videoChannel();
    void imageSite();
    void contentAttributes();
    void descriptiveElements();
    void inheritance_data();
    void inheritance();
    void medium_data();
    void medium();
    void absent();
    void abstractFallbacks_data();
    void abstractFallbacks();
};

// The entry's media sits inside one group. contents() lists only what stands directly in the item,
// so it is empty here and the video has to be reached through groups().
void tst_Media::videoChannel()
{
    const FeedPtr feed = ExtensionsTest::parseFixture(u"video-channel.xml"_s);
    QVERIFY(feed);
    const Media::FeedInfo channel = Media::feedInfo(feed);
    QVERIFY(!channel.isNull());
    QCOMPARE(channel.channelId(), u"UCabc123"_s);
    QVERIFY(channel.playlistId().isNull());

    const ItemPtr entry = feed->items().first();
    const Media::ItemInfo info = Media::itemInfo(entry);
    QVERIFY(!info.isNull());
    QCOMPARE(info.videoId(), u"dQw4w9WgXcQ"_s);
    QCOMPARE(info.channelId(), u"UCabc123"_s);
    QCOMPARE(info.groups().size(), 1);
    QVERIFY(info.contents().isEmpty());
    const Media::Metadata metadata = info.metadata();
    QCOMPARE(metadata.title(), u"Building a bench"_s);
    QCOMPARE(metadata.description(), u"Oak, glue & patience.\nPart one of three."_s);
    // This flag decides how the text reaches the abstract item. Plain text is turned into HTML
    // there, with "&" written as "&amp;" and the line break as "<br/>"; text marked as HTML is
    // passed on as markup, as descriptiveElements() shows.
    QVERIFY(!metadata.isDescriptionHtml());
    QCOMPARE(info.thumbnail(), u"https://img.example.com/vi/dQw4w9WgXcQ/hqdefault.jpg"_s);
    const Media::Community community = metadata.community();
    QCOMPARE(community.starCount(), qint64(1523));
    // QCOMPARE allows a small relative difference between doubles, so a parsed decimal need not
    // match to the last bit.
    QCOMPARE(community.starAverage(), 4.91);
    QCOMPARE(community.starMax(), 5.0);
    QCOMPARE(community.views(), qint64(98765));
    QCOMPARE(community.favorites(), qint64(0));
    const Media::Content video = info.groups().first().defaultContent();
    QCOMPARE(video.width(), 640u);
    QCOMPARE(video.height(), 390u);
    QCOMPARE(video.metadata().title(), u"Building a bench"_s); // from its group

    // The abstract item: the group's description, escaped, and its content as the enclosure.
    QCOMPARE(entry->description(), u"Oak, glue &amp; patience.<br/>Part one of three."_s);
    QVERIFY(entry->content().isNull());
    QCOMPARE(entry->enclosures().size(), 1);
    QCOMPARE(entry->enclosures().first()->url(),
             u"https://video.example.com/v/dQw4w9WgXcQ?version=3"_s);
    QCOMPARE(entry->enclosures().first()->type(), u"application/x-shockwave-flash"_s);
    QCOMPARE(entry->enclosures().first()->title(), u"Building a bench"_s);
}

// Two items side by side: the first brings its own thumbnails, the second has none and shows what
// comes from the channel and what stays with the content.
void tst_Media::imageSite()
{
    const FeedPtr feed = ExtensionsTest::parseFixture(u"image-thumbnails.xml"_s);
    QVERIFY(feed);
    // The channel's thumbnail stands in for the missing <image>; the namespace has no slash.
    QCOMPARE(feed->image()->url(), u"https://photos.example.com/logo.png"_s);
    const QList<ItemPtr> items = feed->items();
    const Media::ItemInfo first = Media::itemInfo(items.at(0));
    QCOMPARE(first.metadata().thumbnails().size(), 3);
    // A thumbnail without a usable address stays in the list, so code that walks thumbnails() must
    // check url() itself.
    QVERIFY(first.metadata().thumbnails().at(2).url().isNull());
    QCOMPARE(first.thumbnail(), u"https://photos.example.com/p/1_m.jpg"_s);
    QCOMPARE(first.metadata().credits().size(), 1);
    QCOMPARE(first.metadata().credits().first().name(), u"Ann Lens"_s);
    QCOMPARE(first.metadata().credits().first().role(), u"photographer"_s);
    QCOMPARE(first.metadata().keywords(), QStringList({ u"harbour"_s, u"dawn"_s, u"boats"_s }));
    QCOMPARE(first.metadata().ratings().first().value(), u"nonadult"_s); // from the channel
    QCOMPARE(first.metadata().ratings().first().attribute(u"scheme"_s), u"urn:simple"_s);
    QCOMPARE(items.at(0)->enclosures().size(), 1);
    QCOMPARE(items.at(0)->enclosures().first()->length(), qint64(204800));
    QCOMPARE(items.at(0)->description(), u"<p>Boats.</p>"_s);

    const Media::ItemInfo second = Media::itemInfo(items.at(1));
    // The item has no thumbnail of its own: the channel's is inherited before the content.
    QCOMPARE(second.thumbnail(), u"https://photos.example.com/logo.png"_s);
    const Media::Content content = second.contents().first();
    QCOMPARE(content.medium(), Media::Medium::Image);
    QCOMPARE(content.fileSize(), qint64(0));
    QCOMPARE(content.metadata().title(), u"Only the content has a title"_s);
    // Inheritance runs downwards only: the content's title does not rise to the item that holds
    // it.
    QVERIFY(second.metadata().title().isNull());
    QCOMPARE(items.at(1)->enclosures().size(), 1);
    // The content's medium is known to be an image, yet the enclosure's type stays null: no type
    // is made up from the medium.
    QVERIFY(items.at(1)->enclosures().first()->type().isNull());
    QVERIFY(items.at(1)->description().isNull());
}

// Covers a content with its attributes filled in, one outside the group with unusable values, and
// a second feed whose group marks no default.
void tst_Media::contentAttributes()
{
    const FeedPtr feed = parseBytes(rssItem(
            u"<media:group><media:content url=\"https://e.com/low.mp4\" bitrate=\"128\"/>"
            "<media:content url=\"https://e.com/hi.mp4\" fileSize=\"12216320\" type=\"video/mp4\""
            " medium=\"video\" isDefault=\"true\" expression=\"sample\" bitrate=\"1500.5\""
            " framerate=\"25\" samplingrate=\"44.1\" channels=\"2\" duration=\"185.9\""
            " height=\"720\" width=\"1280\" lang=\"en\"/></media:group>"
            "<media:content url=\"https://e.com/x\" expression=\"nonstop\" channels=\"-1\""
            " width=\"wide\" duration=\"ages\" bitrate=\"nan\"/>"_s));
    const Media::ItemInfo info = Media::itemInfo(feed->items().first());
    // The low bitrate version comes first in the group, but isDefault picks the second one.
    const Media::Content hi = info.groups().first().defaultContent();
    QCOMPARE(hi.url(), u"https://e.com/hi.mp4"_s);
    QCOMPARE(hi.fileSize(), qint64(12216320));
    QCOMPARE(hi.type(), u"video/mp4"_s);
    QCOMPARE(hi.medium(), Media::Medium::Video);
    QVERIFY(hi.isDefault());
    QCOMPARE(hi.expression(), Media::Expression::Sample);
    QCOMPARE(hi.bitrate(), 1500.5);
    QCOMPARE(hi.framerate(), 25.0);
    QCOMPARE(hi.samplingrate(), 44.1);
    QCOMPARE(hi.channels(), 2);
    // The fraction is cut off and not rounded: "185.9" gives 185, the same way iTunes durations
    // are read.
    QCOMPARE(hi.duration(), 185u);
    QCOMPARE(hi.height(), 720u);
    QCOMPARE(hi.width(), 1280u);
    QCOMPARE(hi.lang(), u"en"_s);
    const Media::Content odd = info.contents().first();
    QCOMPARE(odd.expression(), Media::Expression::Nonstop);
    // Numbers that are negative or cannot be read give 0, so for these getters 0 also stands for
    // "not known".
    QCOMPARE(odd.channels(), 0);
    QCOMPARE(odd.width(), 0u);
    QCOMPARE(odd.duration(), 0u);
    // "nan" needs care of its own, since number parsers commonly accept it. A NaN let through
    // would compare unequal to everything, itself included.
    QCOMPARE(odd.bitrate(), 0.0);
    QCOMPARE(odd.medium(), Media::Medium::Unspecified);
    // Without an isDefault the group's first is its default.
    const FeedPtr plain = parseBytes(rssItem(
            u"<media:group><media:content url=\"https://e.com/1\"/><media:content "
             "url=\"https://e.com/2\"/>"
            "</media:group>"_s));
    QCOMPARE(Media::itemInfo(plain->items().first()).groups().first().defaultContent().url(),
             u"https://e.com/1"_s);
    // The contents of a group are alternative forms of one object, so two of them make a single
    // enclosure.
    QCOMPARE(plain->items().first()->enclosures().size(), 1);
}

// A single item carries one of nearly every descriptive element. The common ones have getters of
// their own; for others, such as hash, license, price and status, the test asks for an XML
// attribute by name through attribute().
void tst_Media::descriptiveElements()
{
    const FeedPtr feed = parseBytes(rssItem(
            u"<media:description type=\"html\">&lt;b&gt;Bold&lt;/b&gt;</media:description>"
            "<media:category scheme=\"http://search.yahoo.com/mrss/category_schema\" "
            "label=\"Music\">"
            "music/rock</media:category>"
            "<media:player url=\"https://e.com/player\" width=\"400\" height=\"200\"/>"
            "<media:copyright>2024 Example</media:copyright>"
            "<media:text type=\"plain\" lang=\"en\" start=\"00:00:03.000\" end=\"00:00:10.000\">"
            "Hello</media:text>"
            "<media:restriction relationship=\"Allow\" type=\"country\">au us</media:restriction>"
            "<media:hash algo=\"md5\">dfdec888b72151965a34b4b59031290a</media:hash>"
            "<media:comments><media:comment>Great</media:comment><media:comment>Nice"
            "</media:comment></media:comments>"
            "<media:embed url=\"https://e.com/embed.swf\" width=\"512\" height=\"323\"/>"
            "<media:license type=\"text/html\" "
            "href=\"https://creativecommons.org/\">CC</media:license>"
            "<media:price type=\"rent\" price=\"19.99\" currency=\"EUR\"/>"
            "<media:status state=\"blocked\" reason=\"https://e.com/why\"/>"
            "<media:subTitle type=\"application/smil\" lang=\"en-us\" "
            "href=\"https://e.com/sub.smil\"/>"
            "<media:peerLink type=\"application/x-bittorrent\" href=\"https://e.com/t.torrent\"/>"
            "<media:location description=\"My house\" start=\"00:01\" end=\"01:00\"/>"
            "<media:rights status=\"userCreated\"/>"
            "<media:community><media:tags>news: 5, abc:3, "
            "reuters</media:tags></media:community>"_s));
    const Media::Metadata m = Media::itemInfo(feed->items().first()).metadata();
    QVERIFY(m.isDescriptionHtml());
    QCOMPARE(m.categories().first().term(), u"music/rock"_s);
    QCOMPARE(m.categories().first().label(), u"Music"_s);
    QCOMPARE(m.player().url(), u"https://e.com/player"_s);
    QCOMPARE(m.player().width(), 400u);
    QCOMPARE(m.copyright(), u"2024 Example"_s);
    // Start times are handed on as written and not turned into seconds.
    QCOMPARE(m.texts().first().start(), u"00:00:03.000"_s);
    // The feed writes "Allow"; the getter returns it in lower case, so callers can compare it with
    // one spelling.
    QCOMPARE(m.restrictions().first().relationship(), u"allow"_s);
    // The element's text is a list parted by blanks: "au us" gives two entries.
    QCOMPARE(m.restrictions().first().entities(), QStringList({ u"au"_s, u"us"_s }));
    QCOMPARE(m.hashes().first().attribute(u"algo"_s), u"md5"_s);
    QCOMPARE(m.comments(), QStringList({ u"Great"_s, u"Nice"_s }));
    QCOMPARE(m.embed().height(), 323u);
    QCOMPARE(m.licenses().first().attribute(u"href"_s), u"https://creativecommons.org/"_s);
    QCOMPARE(m.prices().first().attribute(u"price"_s), u"19.99"_s);
    QCOMPARE(m.status().attribute(u"state"_s), u"blocked"_s);
    // For this element the address is written in href, not url, but is still read through url().
    QCOMPARE(m.subTitles().first().url(), u"https://e.com/sub.smil"_s);
    QCOMPARE(m.subTitles().first().lang(), u"en-us"_s);
    QCOMPARE(m.peerLinks().first().type(), u"application/x-bittorrent"_s);
    QCOMPARE(m.locations().first().attribute(u"description"_s), u"My house"_s);
    QCOMPARE(m.rights().attribute(u"status"_s), u"userCreated"_s);
    // Tags are split at commas and cut at the colon, so "news: 5" gives "news" and its weight is
    // lost. A tag without a weight, like "reuters", is taken whole.
    QCOMPARE(m.community().tags(), QStringList({ u"news"_s, u"abc"_s, u"reuters"_s }));
    // XML parsing has already turned "&lt;b&gt;" into "<b>". As the type is html, the result is
    // used as it is; escaping it again would show the tags to the reader.
    QCOMPARE(feed->items().first()->description(), u"<b>Bold</b>"_s);
    QVERIFY(m.debugInfo().contains(u"copyright: #2024 Example#"_s));
}

void tst_Media::inheritance_data()
{
    // Where media:title stands, and which one a content sees.
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("content-wins") << u"C"_s << u"I"_s << u"G"_s << u"X"_s << u"X"_s;
    QTest::newRow("group-over-item") << u"C"_s << u"I"_s << u"G"_s << QString() << u"G"_s;
    QTest::newRow("item-over-channel") << u"C"_s << u"I"_s << QString() << QString() << u"I"_s;
    QTest::newRow("channel-only") << u"C"_s << QString() << QString() << QString() << u"C"_s;
    QTest::newRow("none") << QString() << QString() << QString() << QString() << QString();
}

void tst_Media::inheritance()
{
    QFETCH(QString, channel);
    QFETCH(QString, item);
    QFETCH(QString, group);
    QFETCH(QString, content);
    QFETCH(QString, expected);
    // Gives no element at all for a null text. An empty media:title would be a different case from
    // a missing one, and these rows are about missing ones.
    const auto title = [](const QString &text) {
        return text.isNull() ? QString() : u"<media:title>%1</media:title>"_s.arg(text);
    };
    // The second argument of rssItem() goes to the channel, so the channel's title ends up outside
    // the item. arg() binds only to the literal right before it, so %1 is filled with the
    // content's title and the other pieces are left alone.
    const FeedPtr feed = parseBytes(rssItem(
            title(item) + u"<media:group>"_s + title(group)
                    + u"<media:content url=\"https://e.com/a\">%1</media:content></media:group>"_s
                              .arg(title(content)),
            title(channel)));
    const Media::Content value =
            Media::itemInfo(feed->items().first()).groups().first().contents().first();
    QCOMPARE(value.metadata().title(), expected);
    // Separates null from empty, which the comparison above treats as equal.
    QCOMPARE(value.metadata().title().isNull(), expected.isNull());
}

// Case and surrounding blanks do not matter. An unknown word gives Unspecified, just as a missing
// attribute does, so the two cannot be told apart afterwards.
void tst_Media::medium_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Media::Medium>("expected");
    QTest::newRow("image") << u"image"_s << Media::Medium::Image;
    QTest::newRow("audio") << u"audio"_s << Media::Medium::Audio;
    QTest::newRow("video-upper") << u" VIDEO"_s << Media::Medium::Video;
    QTest::newRow("document") << u"document"_s << Media::Medium::Document;
    QTest::newRow("executable") << u"executable"_s << Media::Medium::Executable;
    QTest::newRow("other") << u"hologram"_s << Media::Medium::Unspecified;
    QTest::newRow("empty") << QString() << Media::Medium::Unspecified;
}

void tst_Media::medium()
{
    QFETCH(QString, text);
    QFETCH(Media::Medium, expected);
    QCOMPARE(Media::parseMedium(text), expected);
}

// Getters can be chained on an item without media data, as in metadata().player().url(): each step
// returns a value, and the last one is simply null.
void tst_Media::absent()
{
    const FeedPtr feed = parseBytes(rssItem(u"<title>x</title>"_s));
    QVERIFY(Media::feedInfo(feed).isNull());
    const Media::ItemInfo info = Media::itemInfo(feed->items().first());
    QVERIFY(info.isNull());
    QVERIFY(info.thumbnail().isNull());
    QVERIFY(info.metadata().community().isNull());
    QVERIFY(info.metadata().player().url().isNull());
    // An empty list is valid input and gives a null result.
    QVERIFY(Media::bestThumbnail({}).isNull());
    QVERIFY(Media::ItemInfo().groups().isEmpty());
}

// The rows fix the order of sources for the abstract item: its own elements, then media data, then
// the iTunes summary. An empty list in the last column means that no enclosure may appear.
void tst_Media::abstractFallbacks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("enclosures");
    const QString media = u"<media:description>a &lt; b</media:description>"
                          "<media:content url=\"https://e.com/m.mp3\" type=\"audio/mpeg\"/>"_s;
    // The item's own enclosure replaces the media one; they are not put together into a list of
    // two.
    QTest::newRow("own-description-and-enclosure-win")
            << rssItem(u"<description>Own</description>"
                       "<enclosure url=\"https://e.com/own.mp3\" type=\"audio/mpeg\" "
                       "length=\"1\"/>"_s
                       + media)
            << u"Own"_s << QStringList { u"https://e.com/own.mp3"_s };
    // The parser reads the text as "a < b"; it is plain text, so it is escaped for the HTML
    // description and ends up as "a &lt; b" again.
    QTest::newRow("media-fills-both") << rssItem(media) << u"a &lt; b"_s
                                      << QStringList { u"https://e.com/m.mp3"_s };
    // An item with a full body gets no description from its media text, but the enclosure is still
    // filled in: the two fallbacks work independently.
    QTest::newRow("content-keeps-description-empty")
            << rssItem(u"<content:encoded "
                    "xmlns:content=\"http://purl.org/rss/1.0/modules/content/\">"
                       "C</content:encoded>"_s + media)
            << QString() << QStringList { u"https://e.com/m.mp3"_s };
    QTest::newRow("itunes-summary-after-media")
            << rssItem(u"<itunes:summary>Sum</itunes:summary>"_s) << u"Sum"_s << QStringList();
    // The channel's metadata does reach the item's metadata(), as inheritance() shows with the
    // title. The abstract description must not follow it, or every item would repeat the channel's
    // text.
    QTest::newRow("channel-description-not-inherited")
            << rssItem(u"<title>x</title>"_s, u"<media:description>Chan</media:description>"_s)
            << QString() << QStringList();
}

void tst_Media::abstractFallbacks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, description);
    QFETCH(QStringList, enclosures);
    const FeedPtr feed = parseBytes(bytes);
    const ItemPtr item = feed->items().first();
    // Read before description() and enclosures() are called, so the id is taken before the test
    // asks for any fallback. The check at the end covers the two rows without an own description,
    // content or title. Both must give the same id although their media and iTunes data differ,
    // which shows that fallback text stays out of it.
    const QString id = item->id();
    QCOMPARE(item->description(), description);
    QCOMPARE(item->description().isNull(), description.isNull());
    QStringList urls;
    for (const EnclosurePtr &enclosure : item->enclosures())
        urls.append(enclosure->url());
    QCOMPARE(urls, enclosures);
    // Generated ids keep their rule: only what the item writes itself, no fallback.
    if (!bytes.contains("<description>") && !bytes.contains("encoded>")
        && !bytes.contains("<title>x"))
        QCOMPARE(id, u"hash:d41d8cd98f00b204e9800998ecf8427e"_s);
}

// The main function made here also handles the command line, so one slot, or one row as in
// medium:image, can be run by name.
QTEST_GUILESS_MAIN(tst_Media)
#include "tst_media.moc"
