// The vocabularies read over the library's compact tree answer exactly as over the DOM of the
// same bytes: every typed value and every fallback of the abstract model, on nodes with and
// without their index, for every XML fixture of the suite and the cases below where the two
// walks differ (the channel's own elements after its items, vocabulary attributes, bases,
// comments and CDATA).

#include "support/fixtures.h"

#include <Orvelle/extensions/itunes.h>
#include <Orvelle/extensions/links.h>
#include <Orvelle/extensions/media.h>
#include <Orvelle/extensions/podcast.h>
#include <Orvelle/model/enclosure.h>
#include "core/elementref_p.h"
#include "core/xmltree_p.h"
#include "extensions/extensionvalue_p.h"
#include "extensions/fallbacks_p.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Orvelle;
using Extensions::Node;

namespace {

// Declared once on the root element, so the snippets can use these prefixes freely. A case that
// needs another prefix or another spelling of a namespace writes its own root instead.
const QString itemPrefixes = uR"(xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd" xmlns:podcast="https://podcastindex.org/namespace/1.0" xmlns:media="http://search.yahoo.com/mrss/" xmlns:atom="http://www.w3.org/2005/Atom")"_s;

// The argument goes in as raw markup, so callers escape it themselves. It follows the channel's
// title, and the result is UTF-8 bytes because the reader takes bytes.
QByteArray rss(const QString &channel)
{
    return (u"<rss version=\"2.0\" "_s + itemPrefixes + u"><channel><title>t</title>"_s + channel
            + u"</channel></rss>"_s)
            .toUtf8();
}

// The channel or feed element of a document and its items or entries; for an entry document
// the entry alone.
struct Shape
{
    // Stays null for an entry document, which makes describe() leave out the channel lines.
    ElementRef channel;
    QList<ElementRef> items;
};

// Matches by local name alone, so RSS and Atom take the same path, and the same steps run over the
// tree and the DOM. Only direct children of the channel count as items: in RSS 1.0, where items
// stand beside the channel, the list stays empty and just the channel is compared.
Shape shapeOf(const ElementRef &root)
{
    Shape shape;
    const QString name = root.localName();
    if (name == "entry"_L1) {
        shape.items.append(root);
        return shape;
    }
    // An Atom feed is its own channel. Setting it here also ends the search below before its first
    // step.
    if (name == "feed"_L1)
        shape.channel = root;
    for (ElementRef child = root.firstChildElement(); !child.isNull() && shape.channel.isNull();
         child = child.nextSiblingElement()) {
        if (child.localName() == "channel"_L1)
            shape.channel = child;
    }
    for (ElementRef child = shape.channel.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.localName() == "item"_L1 || child.localName() == "entry"_L1)
            shape.items.append(child);
    }
    return shape;
}

// Builds the value straight from the nodes, without a parsed feed, and uses its debug text for the
// comparison. A field that debugInfo() leaves out is therefore not compared.
template<typename T>
QString dump(const Extensions::Levels &levels)
{
    return ExtensionValueAccess::make<T>(levels).debugInfo();
}

// Every typed value and fallback of the channel and of each item, as lines; `index` reads the
// nodes through their index of vocabulary children, as the accessors do.
QStringList describe(const Shape &shape, bool index)
{
    const auto node = [index](const ElementRef &element) {
        return index ? Node(element).indexed() : Node(element);
    };
    const std::initializer_list<Extensions::Vocab> every = {
        Extensions::Vocab::ITunes, Extensions::Vocab::GooglePlay, Extensions::Vocab::Podcast,
        Extensions::Vocab::Media,  Extensions::Vocab::YouTube,    Extensions::Vocab::Thread,
        Extensions::Vocab::History, Extensions::Vocab::Atom,
    };
    QStringList lines;
    if (!shape.channel.isNull()) {
        const Node channel = node(shape.channel);
        lines << u"channel has vocabulary: %1"_s.arg(channel.hasChildIn(every, {}));
        lines << dump<ITunes::FeedInfo>({ channel }) << dump<Podcast::FeedInfo>({ channel })
              << dump<Media::FeedInfo>({ channel }) << dump<Links::FeedLinks>({ channel });
        // The label tells which value a differing line belongs to. Joined to it, a null and an
        // empty string read the same, so these lines do not tell the two apart.
        lines << u"image "_s + Extensions::fallbackFeedImage(channel);
        lines << u"description "_s + Extensions::fallbackFeedDescription(channel);
    }
    for (const ElementRef &element : shape.items) {
        const Node item = node(element);
        // Looked up from the item rather than taken from shape.channel, so the way from an item to
        // its channel is compared too. The item goes first in the levels and the channel second;
        // types given the item alone see nothing of the channel.
        const Node channel = Extensions::channelOf(item);
        Extensions::Levels levels { item };
        if (!channel.isNull())
            levels.append(channel);
        lines << u"item has vocabulary: %1"_s.arg(item.hasChildIn(every, {}));
        lines << dump<ITunes::ItemInfo>({ item }) << dump<Podcast::ItemInfo>(levels)
              << dump<Media::ItemInfo>(levels) << dump<Links::Thread>({ item });
        lines << u"description "_s + Extensions::fallbackItemDescription(item);
        lines << u"duration %1"_s.arg(Extensions::itemDuration(item));
        // The two strings go into one arg() call, so a place marker inside the first is not filled
        // by the second.
        lines << u"comments %1 %2 %3"_s.arg(Extensions::fallbackCommentsCount(item))
                         .arg(Extensions::fallbackCommentsFeed(item),
                              Extensions::fallbackCommentsLink(item));
        for (const EnclosurePtr &enclosure : Extensions::mediaEnclosures(item))
            lines << u"enclosure %1 %2 %3 %4"_s.arg(enclosure->url(), enclosure->type())
                             .arg(enclosure->length())
                             .arg(enclosure->duration());
    }
    return lines;
}

// Null when the two agree, else the first line where they part.
QString difference(const QStringList &tree, const QStringList &dom)
{
    // Runs to the end of the longer list. Past its end value(i) gives a null string, so with 5
    // lines against 6 the lists part at index 5 if that line has any text.
    for (qsizetype i = 0; i < qMax(tree.size(), dom.size()); ++i) {
        if (tree.value(i) != dom.value(i))
            return u"line %1:\ntree: %2\nDOM:  %3"_s.arg(i).arg(tree.value(i), dom.value(i));
    }
    return QString();
}

} // namespace

class tst_Nodes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void treeAgreesWithDom_data();
    void treeAgreesWithDom();
    void valuesOutliveTheTree();
    void moreChildrenThanTheIndexLinks();
};

void tst_Nodes::treeAgreesWithDom_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("address");

    // Vocabulary elements stand before, between and after the items. A walk that stopped at the
    // first item would miss the second and third persons' worth of data, the image, the thumbnail
    // and the rating.
    QTest::newRow("channel elements after the items")
            << rss(uR"(<itunes:author>Before</itunes:author>
<item><title>a</title><podcast:episode>1</podcast:episode></item>
<podcast:person role="guest">Between</podcast:person>
<item><title>b</title><media:content url="b.mp4"/></item>
<!-- trailing -->
<itunes:image href="art.jpg"/><podcast:person>After</podcast:person>
<media:thumbnail url="thumb.jpg" width="10" height="20"/>
<media:rating>adult</media:rating>)"_s)
            << u"https://show.example.com/feed/"_s;
    QTest::newRow("channel ending in its own element only")
            << rss(u"<itunes:summary>No items</itunes:summary>"_s) << QString();
    QTest::newRow("vocabulary attributes, namespace spelled otherwise")
            << uR"(<feed xmlns="http://www.w3.org/2005/Atom" xmlns:t="HTTP://PURL.org/syndication/Thread/1.0/"
 xmlns:u="https://purl.org/syndication/thread/1.0" xml:base="https://blog.example.org/a/">
<title>f</title><id>f</id>
<entry><id>e</id><title>e</title><t:total> 3 </t:total>
<link rel="replies" href="c.atom" type="application/atom+xml" t:count="2" t:updated="2024-05-01T10:00:00Z"/>
<link rel="replies" href="c.html" type="text/html" u:count="x" count="9"/>
<t:in-reply-to ref="tag:p" href="../p" type="text/html"/></entry></feed>)"_s.toUtf8()
            << u"https://blog.example.org/"_s;
    QTest::newRow("bases, empty and missing attributes")
            << rss(uR"(<item xml:base="/items/"><itunes:image href=""/>
<media:group><media:content url="" medium="video"/><media:content url="v.mp4" isDefault="true" fileSize=""/>
<media:thumbnail url="t.jpg" width=""/></media:group><media:thumbnail url="http://x/ a.jpg"/>
<itunes:image>cover.png</itunes:image></item>)"_s)
            << u"https://host.example/podcast/feed.xml"_s;
    // The spaces are written as character references because an XML reader turns a literal tab in
    // an attribute into a plain space, while a referenced one survives.
    QTest::newRow("addresses with spacing, wide letters and markup characters")
            << rss(uR"(<item><media:content url=" &#xA0;https://a.example/1.mp4&#x9;"/>
<media:thumbnail url="&#xA0;t.jpg&#xA0;" width="1"/><podcast:transcript url="https://a.example/中.vtt"/>
<podcast:chapters url="https://a.example/&lt;x&gt;.json"/><podcast:person href=" p/ q "/>
<podcast:person href="&#x85;more/x&#xA0;y.html"/></item>)"_s)
            << u"https://host.example/podcast/feed.xml"_s;
    QTest::newRow("comments, CDATA and markup in text")
            << rss(uR"(<item><itunes:summary><!-- c --> <![CDATA[<b>bold</b>]]> tail </itunes:summary>
<media:description type="html"><![CDATA[<p>x</p>]]></media:description>
<itunes:duration>
 01:02:03.5 </itunes:duration><podcast:person role="host">A <i>B</i></podcast:person></item>)"_s)
            << QString();
    // Each decoy has the length and the first and last letters of a name the vocabularies
    // read, and stands before it; the persons outnumber the index's slots.
    QString persons;
    // The marker %1 occurs twice and one arg() fills both, so decoy 7 stands right before P7.
    for (int i = 0; i < 40; ++i)
        persons += u"<podcast:pxrson>decoy %1</podcast:pxrson><podcast:person role=\"guest\">P%1</podcast:person>"_s.arg(i);
    // A lookup that trusted the key without comparing the whole name would read season 9 instead
    // of 2 and duration 99 instead of 61.
    QTest::newRow("names that share their index keys")
            << rss(uR"(<item><podcast:saason>9</podcast:saason><podcast:season>2</podcast:season>
<itunes:duratixn>99</itunes:duratixn><itunes:duration>61</itunes:duration>
<podcast:transcrxpt url="x.vtt"/><podcast:transcript url="t.vtt" type="text/vtt"/>
<podcast:alternateEnclosurx type="x"/><podcast:alternateEnclosure type="audio/opus" length="5"/>
<itunes:isClosedCaptionxd>Yes</itunes:isClosedCaptionxd><itunes:isClosedCaptioned>No</itunes:isClosedCaptioned>
<podcast:tzt>no</podcast:tzt><podcast:txt purpose="verify">yes</podcast:txt><itunes:episode>7</itunes:episode>
<media:tumbnail url="no.jpg"/><media:thumbnail url="yes.jpg"/>)"_s + persons + u"</item>"_s)
            << QString();
    QTest::newRow("entry document")
            << uR"(<entry xmlns="http://www.w3.org/2005/Atom" xmlns:thr="http://purl.org/syndication/thread/1.0">
<id>e</id><title>e</title><thr:total>4</thr:total><link rel="replies" href="r.atom"/></entry>)"_s.toUtf8()
            << u"https://a.example/e.atom"_s;

    for (const TestSupport::Fixture &fixture : TestSupport::everyFixture()) {
        const QByteArray bytes = TestSupport::readFile(fixture.path);
        // Fixtures that cannot be read as a tree get no row, since the test requires one. The row
        // keeps the bytes and not this tree, because the test reads them again with an address.
        if (XmlTree::read(bytes))
            QTest::newRow(qPrintable(fixture.name)) << bytes << u"https://fixture.example/"_s;
    }
}

void tst_Nodes::treeAgreesWithDom()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, address);
    const std::shared_ptr<const XmlTree> tree = XmlTree::read(bytes, address);
    QVERIFY(tree);
    const Shape onTree = shapeOf(ElementRef(tree->documentElement()));
    const Shape onDom = shapeOf(ElementRef(tree->domDocument().documentElement()));
    // Makes sure the first shape really reads the compact tree; otherwise the test could compare
    // the DOM with itself and pass.
    QVERIFY(onTree.channel.onTree() || onTree.channel.isNull());
    QCOMPARE(onTree.items.size(), onDom.items.size());

    // One reference serves for all four combinations of source and index: if the other three equal
    // it, they equal each other. This proves agreement only, so a mistake shared by all four would
    // pass.
    const QStringList expected = describe(onDom, true);
    QCOMPARE(difference(describe(onDom, false), expected), QString());
    QCOMPARE(difference(describe(onTree, true), expected), QString());
    QCOMPARE(difference(describe(onTree, false), expected), QString());
}

void tst_Nodes::valuesOutliveTheTree()
{
    std::shared_ptr<const XmlTree> tree = XmlTree::read(
            rss(uR"(<itunes:image href="https://a.example/show.jpg"/><item><itunes:title>One</itunes:title>
<media:group><media:content url="https://a.example/1.mp4"/></media:group></item>)"_s));
    QVERIFY(tree);
    const Shape shape = shapeOf(ElementRef(tree->documentElement()));
    QCOMPARE(shape.items.size(), 1);
    const Node item = Node(shape.items.first()).indexed();
    const ITunes::ItemInfo episode = ExtensionValueAccess::make<ITunes::ItemInfo>(item);
    const Media::ItemInfo media
            = ExtensionValueAccess::make<Media::ItemInfo>({ item, Extensions::channelOf(item) });
    const ITunes::FeedInfo show = ExtensionValueAccess::make<ITunes::FeedInfo>(
            Node(shape.channel).indexed());
    tree.reset(); // the values are the tree's last owners now
    // The reads must come after the reset. Done earlier, they would say nothing about whether the
    // values keep their data alive.
    QCOMPARE(episode.title(), u"One"_s);
    QCOMPARE(show.image(), u"https://a.example/show.jpg"_s);
    const QList<Media::Group> groups = media.groups();
    QCOMPARE(groups.size(), 1);
    // The group's single content carries no isDefault, and is still the one returned.
    QCOMPARE(groups.first().defaultContent().url(), u"https://a.example/1.mp4"_s);
}

void tst_Nodes::moreChildrenThanTheIndexLinks()
{
    // Past 65,534 vocabulary children an index scans its entries instead of following links.
    QString persons;
    for (int i = 0; i < 66000; ++i)
        persons += u"<podcast:person>P%1</podcast:person>"_s.arg(i);
    // Three more elements bring the count to 66,003, past the limit. One season stands at the very
    // start and the other at the very end, so the lookups must cover the whole range.
    const std::shared_ptr<const XmlTree> tree = XmlTree::read(rss(
            u"<item><podcast:season>3</podcast:season>"_s + persons
            + u"<itunes:episode>8</itunes:episode><podcast:season>4</podcast:season></item>"_s));
    QVERIFY(tree);
    const Shape shape = shapeOf(ElementRef(tree->documentElement()));
    QCOMPARE(shape.items.size(), 1);
    const Node item = Node(shape.items.first()).indexed();
    const QList<Node> found = item.children(Extensions::Vocab::Podcast, "person"_L1);
    QCOMPARE(found.size(), 66000);
    QCOMPARE(found.last().text(), u"P65999"_s);
    // Two seasons exist, 3 and 4, and childText() gives the first in document order, while
    // children() gives both.
    QCOMPARE(item.childText(Extensions::Vocab::Podcast, "season"_L1), u"3"_s);
    QCOMPARE(item.children(Extensions::Vocab::Podcast, "season"_L1).size(), 2);
    QCOMPARE(item.childText(Extensions::Vocab::ITunes, "episode"_L1), u"8"_s);
    // The name season occurs here only in the podcast vocabulary, so a match on the local name
    // alone would fail this.
    QVERIFY(!item.has(Extensions::Vocab::ITunes, "season"_L1));
}

QTEST_GUILESS_MAIN(tst_Nodes)
#include "tst_nodes.moc"
