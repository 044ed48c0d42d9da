// Relative URLs, across the four mappings: the base each format gives, and the document's
// address where nothing else does.
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/core/specificitem.h>
#include <Orvelle/json/item.h>
#include <Orvelle/model/enclosure.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/image.h>
#include <Orvelle/model/item.h>
#include "rss2/item_p.h"

#include <QTest>

using namespace Orvelle;
using namespace Qt::StringLiterals;

// Each row of resolution_data() pairs a document with an address and the absolute URLs expected
// from it. resolution() parses the row and compares, while itemBases() looks at the base kept on
// the format's own item type.
class tst_Urls : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot first, then runs resolution() once for each row it added.
    void resolution_data();
    void resolution();
    void itemBases();
};

// A null enclosure or image tells resolution() to skip that check. A null feedLink or itemLink is
// still compared, and matches an empty link because QString treats null and empty as equal.
void tst_Urls::resolution_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("recover"); // reads RDF through the tree instead of the bytes
    QTest::addColumn<QString>("feedLink");
    QTest::addColumn<QString>("itemLink");
    QTest::addColumn<QString>("enclosure");
    QTest::addColumn<QString>("image");

    const QString feedAddress = u"http://feeds.example/dir/feed.xml"_s;

    // The channel link wins over the address passed in. The enclosure and image resolve below
    // /blog/, while /post/1 starts with a slash and so replaces the whole path, keeping just the
    // host.
    const QByteArray rssChannelLink
        = "<rss><channel><link>http://site.example/blog/</link>"
          "<image><url>img/logo.png</url></image>"
          "<item><link>/post/1</link><enclosure url='media/a.mp3'/></item></channel></rss>";
    QTest::newRow("rss2-channel-link") << rssChannelLink << feedAddress << false
                                       << u"http://site.example/blog/"_s
                                       << u"http://site.example/post/1"_s
                                       << u"http://site.example/blog/media/a.mp3"_s
                                       << u"http://site.example/blog/img/logo.png"_s;
    const QByteArray rssXmlBase
        = "<rss xml:base='http://base.example/x/'><channel><link>home/</link>"
          "<image><url>logo.png</url></image>"
          "<item><link>../post/1</link><enclosure url='a.mp3'/></item></channel></rss>";
    QTest::newRow("rss2-xml-base") << rssXmlBase << QString() << false
                                   << u"http://base.example/x/home/"_s
                                   << u"http://base.example/x/post/1"_s
                                   << u"http://base.example/x/home/a.mp3"_s
                                   << u"http://base.example/x/home/logo.png"_s;
    // The address resolves a relative xml:base, which resolves the rest.
    QTest::newRow("rss2-xml-base-under-address")
        << QByteArray("<rss xml:base='sub/'><channel><item><link>/a</link>"
                      "<enclosure url='m.mp3'/></item></channel></rss>")
        << feedAddress << false << QString() << u"http://feeds.example/a"_s
        << u"http://feeds.example/dir/sub/m.mp3"_s << QString();
    // With neither a channel link nor xml:base, the address is the one base left. Its last
    // segment, feed.xml, is dropped before joining, so m/a.mp3 becomes /dir/m/a.mp3. The next
    // three rows share this document and vary the address alone.
    const QByteArray rssBare = "<rss><channel><image><url>i.png</url></image>"
                               "<item><link>/a</link><enclosure url='m/a.mp3'/></item>"
                               "</channel></rss>";
    QTest::newRow("rss2-address") << rssBare << feedAddress << false << QString()
                                  << u"http://feeds.example/a"_s
                                  << u"http://feeds.example/dir/m/a.mp3"_s
                                  << u"http://feeds.example/dir/i.png"_s;
    // A file address follows the same joining rules: /a goes to the root of the file system, and
    // i.png lands beside feed.xml.
    QTest::newRow("rss2-file-address") << rssBare << u"file:///srv/feeds/feed.xml"_s << false
                                       << QString() << u"file:///a"_s
                                       << u"file:///srv/feeds/m/a.mp3"_s
                                       << u"file:///srv/feeds/i.png"_s;
    // With no base at all, relative URLs must come out exactly as written, not empty or altered.
    QTest::newRow("rss2-none") << rssBare << QString() << false << QString() << u"/a"_s
                               << u"m/a.mp3"_s << u"i.png"_s;
    // Resolving may change the path but not the spelling: ../ removes x/, while the capitals in
    // the host, the lower-case %7e and the bare space all stay. Passing the result through QUrl
    // would lower-case the host and fail this row.
    QTest::newRow("issue-25-rss2-escapes-kept")
        << QByteArray("<rss><channel><link>http://Example.COM/blog/x/</link>"
                      "<item><link>../a%7eb c</link></item></channel></rss>")
        << QString() << false << u"http://Example.COM/blog/x/"_s
        << u"http://Example.COM/blog/a%7eb c"_s << QString() << QString();

    // Unlike in RSS 2, the feed's own link is no base here. The entry link resolves to
    // /x/posts/1.html, not /x/home/posts/1.html, although the feed link itself becomes /x/home/.
    const QByteArray atomXmlBase
        = "<feed xmlns='http://www.w3.org/2005/Atom' xml:base='http://base.example/x/'>"
          "<link href='home/'/><logo>logo.png</logo><entry><id>e</id><link href='posts/1.html'/>"
          "<link rel='enclosure' href='a.mp3'/></entry></feed>";
    QTest::newRow("atom-xml-base") << atomXmlBase << feedAddress << false
                                   << u"http://base.example/x/home/"_s
                                   << u"http://base.example/x/posts/1.html"_s
                                   << u"http://base.example/x/a.mp3"_s
                                   << u"http://base.example/x/logo.png"_s;
    // The feed link is / on purpose: if it were taken as a base, the logo would land at /logo.png
    // instead of /dir/logo.png.
    const QByteArray atomBare
        = "<feed xmlns='http://www.w3.org/2005/Atom'><link href='/'/><logo>logo.png</logo>"
          "<entry><id>e</id><link href='posts/1.html'/><link rel='enclosure' href='a.mp3'/>"
          "</entry></feed>";
    QTest::newRow("atom-address") << atomBare << feedAddress << false
                                  << u"http://feeds.example/"_s
                                  << u"http://feeds.example/dir/posts/1.html"_s
                                  << u"http://feeds.example/dir/a.mp3"_s
                                  << u"http://feeds.example/dir/logo.png"_s;
    QTest::newRow("atom-none") << atomBare << QString() << false << u"/"_s << u"posts/1.html"_s
                               << u"a.mp3"_s << u"logo.png"_s;
    // The same spelling rule as in RSS 2, with the base coming from xml:base instead of a channel
    // link.
    QTest::newRow("issue-25-atom-escapes-kept")
        << QByteArray("<feed xmlns='http://www.w3.org/2005/Atom' "
                      "xml:base='http://Example.COM/blog/x/'><entry><id>e</id>"
                      "<link href='../a%7eb c'/></entry></feed>")
        << QString() << false << QString() << u"http://Example.COM/blog/a%7eb c"_s << QString()
        << QString();

    // The %1 sits directly after a closing quote, so whatever fills it must begin with a space. It
    // is the only percent sign in the text, which keeps arg() from replacing anything else.
    const QByteArray rdf
        = "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#' "
          "xmlns='http://purl.org/rss/1.0/'%1><channel rdf:about='c'><link>/</link>"
          "<image rdf:resource='i'/></channel><image rdf:about='i'><url>logo.png</url></image>"
          "<item rdf:about='p1'><link>posts/1</link></item></rdf:RDF>";
    // An empty argument removes the marker and leaves a document without xml:base. The text is
    // plain ASCII, so the trip through Latin-1 loses nothing.
    const QByteArray rdfBare = QString::fromLatin1(rdf).arg(QString()).toLatin1();
    const QByteArray rdfXmlBase
        = QString::fromLatin1(rdf).arg(u" xml:base='http://base.example/x/'"_s).toLatin1();
    QTest::newRow("rdf-address") << rdfBare << feedAddress << false << u"http://feeds.example/"_s
                                 << u"http://feeds.example/dir/posts/1"_s << QString()
                                 << u"http://feeds.example/dir/logo.png"_s;
    // Same document, address and results as the row before, but read through the tree: both RDF
    // readers must resolve alike.
    QTest::newRow("rdf-address-tree") << rdfBare << feedAddress << true
                                      << u"http://feeds.example/"_s
                                      << u"http://feeds.example/dir/posts/1"_s << QString()
                                      << u"http://feeds.example/dir/logo.png"_s;
    // xml:base takes precedence over the address. The channel link / resolves to the host root and
    // is not used as a base, since the item link still lands below /x/.
    QTest::newRow("rdf-xml-base") << rdfXmlBase << feedAddress << false
                                  << u"http://base.example/"_s
                                  << u"http://base.example/x/posts/1"_s << QString()
                                  << u"http://base.example/x/logo.png"_s;
    // The base is absolute, so the tree reader needs no address to reach the same URLs.
    QTest::newRow("rdf-xml-base-tree") << rdfXmlBase << QString() << true
                                       << u"http://base.example/"_s
                                       << u"http://base.example/x/posts/1"_s << QString()
                                       << u"http://base.example/x/logo.png"_s;
    QTest::newRow("rdf-none") << rdfBare << QString() << false << u"/"_s << u"posts/1"_s
                              << QString() << u"logo.png"_s;

    // The home page is / so that a mistaken use of it as a base would show: p/1 would become /p/1
    // rather than /dir/p/1.
    const QByteArray json
        = R"({"version": "https://jsonfeed.org/version/1.1", "title": "t",
              "home_page_url": "/", "icon": "icon.png",
              "items": [{"id": "1", "url": "p/1",
                         "attachments": [{"url": "m.mp3", "mime_type": "audio/mpeg"}]}]})";
    QTest::newRow("json-address") << json << feedAddress << false << u"http://feeds.example/"_s
                                  << u"http://feeds.example/dir/p/1"_s
                                  << u"http://feeds.example/dir/m.mp3"_s
                                  << u"http://feeds.example/dir/icon.png"_s;
    QTest::newRow("json-none") << json << QString() << false << u"/"_s << u"p/1"_s << u"m.mp3"_s
                               << u"icon.png"_s;
}

// Parses the row's document, compares its URLs, then parses it again under another address to
// compare the item's id.
void tst_Urls::resolution()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, address);
    QFETCH(bool, recover);
    QFETCH(QString, feedLink);
    QFETCH(QString, itemLink);
    QFETCH(QString, enclosure);
    QFETCH(QString, image);
    const DocumentSource::Options options
        = recover ? DocumentSource::Recover : DocumentSource::NoOptions;
    const FeedPtr feed = parse(DocumentSource(document, address, options), QString());
    QVERIFY(feed);
    QCOMPARE(feed->link(), feedLink);
    const QList<ItemPtr> items = feed->items();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first()->link(), itemLink);
    // Tests for null, not empty, so a row that expects an empty string would still be compared.
    // The size check comes first because first() on an empty list is not allowed.
    if (!enclosure.isNull()) {
        QCOMPARE(items.first()->enclosures().size(), 1);
        QCOMPARE(items.first()->enclosures().first()->url(), enclosure);
    }
    if (!image.isNull())
        QCOMPARE(feed->image()->url(), image);

    // Ids hash what the feed writes: the address never changes them.
    const FeedPtr elsewhere
        = parse(DocumentSource(document, u"http://other.example/"_s, options), QString());
    QVERIFY(elsewhere);
    QCOMPARE(elsewhere->items().first()->id(), items.first()->id());
}

// What a reader of item content resolves against: the same bases as the item's own URLs.
void tst_Urls::itemBases()
{
    const QString address = u"http://feeds.example/dir/feed.xml"_s;
    // The item has no URL of its own, so the address must be available from the item even when
    // nothing in it needed resolving.
    const FeedPtr json = parse(
        DocumentSource(R"({"version": "https://jsonfeed.org/version/1.1", "title": "t",
                           "items": [{"id": "1"}]})",
                       address),
        QString());
    QVERIFY(json);
    const SpecificItemPtr specific = json->items().first()->specificItem();
    // The cast gives null if the parser produced another format's item, and the check below then
    // ends the test before the pointer is used. The raw pointer is borrowed, so the smart pointer
    // stays in a local for as long as it is needed.
    const auto *jsonItem = dynamic_cast<JSON::Item *>(specific.data());
    QVERIFY(jsonItem);
    QCOMPARE(jsonItem->address(), address);

    const QByteArray rss = "<rss><channel>%1<item><title>x</title></item></channel></rss>";
    // Two cases: a channel link becomes the item's base, and with the marker replaced by nothing
    // the base falls back to the document's address.
    for (const auto &[channel, base] :
         { std::pair { QByteArray("<link>http://site.example/</link>"), u"http://site.example/"_s },
           std::pair { QByteArray(), address } }) {
        // replace() edits in place, so each pass works on a copy and the template keeps its %1 for
        // the next one.
        const FeedPtr feed
            = parse(DocumentSource(QByteArray(rss).replace("%1", channel), address), QString());
        QVERIFY(feed);
        const SpecificItemPtr rssItem = feed->items().first()->specificItem();
        const auto *item = dynamic_cast<RSS2::Item *>(rssItem.data());
        QVERIFY(item);
        QCOMPARE(item->base(), base);
    }
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_Urls)
#include "tst_urls.moc"
