/*
 * Tests how link relations are collected from Atom, RSS and JSON feeds and from an HTTP Link
 * header, and how comment counts and addresses are derived from reply data. Parsed feeds are read
 * through Links::feedLinks and their items through Links::thread. Header text goes through
 * Links::parseLinkHeader, whose result is stored in a FetchInfo and handed to feedLinks beside the
 * feed. The abstract item's comment getters are checked too, since they fall back on the same
 * reply data.
 */
#include "extensionstest.h"

#include <Orvelle/extensions/links.h>
#include <Orvelle/loader/fetchinfo.h>
#include <Orvelle/model/item.h>

#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace Orvelle;
using ExtensionsTest::parseBytes;
using ExtensionsTest::rss;
using ExtensionsTest::rssItem;

class tst_Links : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void atomThreadingAndPaging();
    void rssAtomLinks();
    void jsonFeed();
    void none();
    void headerWins();
    void linkHeader_data();
    void linkHeader();
    void commentFallbacks_data();
    void commentFallbacks();
};

// One fixture covers both levels: the feed's paging, archive and hub links, then two items seen
// from opposite ends of a thread. The first item is answered, so it has replies and a total; the
// second is an answer, so it has inReplyTo.
void tst_Links::atomThreadingAndPaging()
{
    const FeedPtr feed = ExtensionsTest::parseFixture(u"atom-threading-paging.xml"_s);
    QVERIFY(feed);
    const Links::FeedLinks links = Links::feedLinks(feed);
    QVERIFY(!links.isNull());
    const QString base = u"https://blog.example.org/"_s;
    QCOMPARE(links.self().href(), base + u"feed/page2.atom"_s);
    QCOMPARE(links.hubs().size(), 2);
    QCOMPARE(links.hubs().at(1).href(), u"https://hub2.example.net/"_s);
    QCOMPARE(links.first().href(), base + u"feed/page1.atom"_s);
    QCOMPARE(links.last().href(), base + u"feed/page9.atom"_s);
    QCOMPARE(links.next().href(), base + u"feed/page3.atom"_s);
    QCOMPARE(links.previous().href(), base + u"feed/page1.atom"_s); // written "prev"
    QCOMPARE(links.current().href(), base + u"feed/"_s);
    QCOMPARE(links.prevArchive().href(), base + u"archive/2024-04.atom"_s);
    QCOMPARE(links.nextArchive().href(), base + u"archive/2024-06.atom"_s);
    QVERIFY(links.isArchive());
    QVERIFY(!links.isComplete());
    // One self, two hubs, five paging links (first, last, next, previous, current) and two archive
    // links: 1 + 2 + 5 + 2 = 10.
    QCOMPARE(links.links().size(), 10); // not the alternate

    const QList<ItemPtr> items = feed->items();
    QCOMPARE(items.size(), 2);
    const Links::Thread thread = Links::thread(items.at(0));
    QVERIFY(!thread.isNull());
    QCOMPARE(thread.total(), 7);
    const QList<Links::Link> replies = thread.replies();
    QCOMPARE(replies.size(), 2);
    QCOMPARE(replies.at(0).href(), base + u"2024/05/post/comments.atom"_s);
    QCOMPARE(replies.at(0).type(), u"application/atom+xml"_s);
    QCOMPARE(replies.at(0).count(), 7);
    QCOMPARE(replies.at(0).updated(), time_t(1714640400));
    // A time of 0 means that none is known, so test for it before showing a date.
    QCOMPARE(replies.at(1).updated(), time_t(0));
    QCOMPARE(items.at(0)->commentsCount(), 7);
    // Of the reply links, the one typed as Atom becomes the abstract item's comments feed.
    QCOMPARE(items.at(0)->commentsFeed(), base + u"2024/05/post/comments.atom"_s);
    QCOMPARE(items.at(0)->commentsLink(), base + u"2024/05/post#comments"_s);

    const Links::Thread reply = Links::thread(items.at(1));
    QVERIFY(!reply.isNull());
    // -1 means that the number is unknown, which keeps it apart from a post known to have 0
    // comments.
    QCOMPARE(reply.total(), -1);
    QCOMPARE(reply.inReplyTo().size(), 1);
    const Links::InReplyTo answered = reply.inReplyTo().first();
    QCOMPARE(answered.ref(), u"tag:blog.example.org,2024:1"_s);
    QCOMPARE(answered.href(), base + u"2024/05/post"_s);
    QCOMPARE(answered.type(), u"text/html"_s);
    QCOMPARE(answered.source(), base + u"feed/page2.atom"_s);
    QCOMPARE(items.at(1)->commentsCount(), -1);
    QVERIFY(items.at(1)->commentsLink().isNull());
}

// The same relations written as atom:link inside RSS. The relation name matches in any case, as
// "HUB" shows, and fh:complete counts by being there, without a value. The snippet declares
// neither prefix, so it relies on rss() to do so.
void tst_Links::rssAtomLinks()
{
    const FeedPtr feed = parseBytes(
            rss(u"<atom:link rel=\"self\" href=\"https://e.com/rss\"/>"
                "<atom:link rel=\"HUB\" href=\"https://hub.e.com/\"/>"
                "<atom:link rel=\"next\" href=\"not a url\"/>"
                "<fh:complete/>"_s));
    const Links::FeedLinks links = Links::feedLinks(feed);
    QVERIFY(!links.isNull());
    QCOMPARE(links.self().href(), u"https://e.com/rss"_s);
    QCOMPARE(links.hubs().size(), 1);
    QVERIFY(links.next().isNull()); // a target that is not a URL is no link
    QVERIFY(links.isComplete());
}

// JSON keys take the place of link elements: feed_url becomes self and next_url becomes next. The
// second hub has no url and is skipped, so two entries give one link, and a hub's "type" is kept
// as the link's type.
void tst_Links::jsonFeed()
{
    const FeedPtr feed = parseBytes(R"({"version":"https://jsonfeed.org/version/1.1","title":"j",
        "feed_url":"https://e.com/feed.json","next_url":"https://e.com/feed.json?page=2",
        "hubs":[{"type":"WebSub","url":"https://hub.e.com/"},{"type":"x"}],"items":[]})");
    QVERIFY(feed);
    const Links::FeedLinks links = Links::feedLinks(feed);
    QVERIFY(!links.isNull());
    QCOMPARE(links.self().href(), u"https://e.com/feed.json"_s);
    QCOMPARE(links.next().href(), u"https://e.com/feed.json?page=2"_s);
    QCOMPARE(links.hubs().size(), 1);
    QCOMPARE(links.hubs().first().type(), u"WebSub"_s);
}

void tst_Links::none()
{
    const FeedPtr feed = parseBytes(rssItem(u"<title>x</title>"_s));
    QVERIFY(Links::feedLinks(feed).isNull());
    QVERIFY(Links::thread(feed->items().first()).isNull());
    // Even a null thread answers -1 and not 0.
    QCOMPARE(Links::thread(feed->items().first()).total(), -1);
    QVERIFY(Links::feedLinks(FeedPtr()).isNull());
    QVERIFY(Links::thread(ItemPtr()).isNull());
}

// A relation found in the header replaces the document's links of that relation instead of joining
// them: one hub is left, the header's. Relations the header does not mention, here next, still
// come from the document.
void tst_Links::headerWins()
{
    const FeedPtr feed = parseBytes(rss(u"<atom:link rel=\"self\" href=\"https://e.com/old\"/>"
                                        "<atom:link rel=\"hub\" href=\"https://doc-hub.e.com/\"/>"
                                        "<atom:link rel=\"next\" href=\"https://e.com/2\"/>"_s));
    FetchInfo fetch;
    fetch.setFinalUrl(QUrl(u"https://e.com/feeds/rss"_s));
    fetch.setLinks(Links::parseLinkHeader("<../new>; rel=self, <https://hub.e.com/>; rel=hub"));
    const Links::FeedLinks links = Links::feedLinks(feed, fetch);
    QCOMPARE(links.self().href(), u"https://e.com/new"_s);
    QCOMPARE(links.hubs().size(), 1);
    QCOMPARE(links.hubs().first().href(), u"https://hub.e.com/"_s);
    QCOMPARE(links.next().href(), u"https://e.com/2"_s);
    // A header alone makes the links present.
    const FeedPtr bare = parseBytes(rss(QString()));
    // Sets the baseline: without the fetch this feed has no links, so the next result can come
    // only from the header.
    QVERIFY(Links::feedLinks(bare).isNull());
    QVERIFY(!Links::feedLinks(bare, fetch).isNull());
}

// A broken entry is dropped without losing its neighbours, and links keep the order in which they
// are written. Where no type is given the expected string ends in a blank, because the third part
// is empty.
void tst_Links::linkHeader_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QStringList>("expected"); // "rel href type"
    QTest::newRow("one") << QByteArray("<https://h.com/>; rel=\"hub\"")
                         << QStringList { u"hub https://h.com/ "_s };
    // One target with two relations gives two links, one per relation in the written order.
    QTest::newRow("two-rels") << QByteArray("<https://e.com/>; rel=\"self canonical\"")
                              << QStringList { u"self https://e.com/ "_s,
                                               u"canonical https://e.com/ "_s };
    // Commas separate entries only outside angle brackets and quotes, so neither "a,b" in the
    // target nor "a, b" in the title splits the first entry. Parameter names match in any case, as
    // REL shows.
    QTest::newRow("comma-in-quotes-and-target")
            << QByteArray("<https://e.com/a,b>; rel=next; title=\"a, b\"; type=\"text/xml\", "
                          "<https://h.com/>; REL=hub")
            << QStringList { u"next https://e.com/a,b text/xml"_s, u"hub https://h.com/ "_s };
    QTest::newRow("first-rel-counts") << QByteArray("<https://e.com/>; rel=self; rel=hub")
                                      << QStringList { u"self https://e.com/ "_s };
    QTest::newRow("no-brackets-skipped") << QByteArray("https://e.com/; rel=self, <https://h/>; "
            "rel=hub")
                                         << QStringList { u"hub https://h/ "_s };
    // Without a closing bracket the target has no end, so the entry gives no link.
    QTest::newRow("unclosed") << QByteArray("<https://e.com/; rel=self") << QStringList();
    QTest::newRow("no-rel") << QByteArray("<https://e.com/>") << QStringList();
    QTest::newRow("empty") << QByteArray() << QStringList();
    QTest::newRow("separators-only") << QByteArray(" , ,; ;") << QStringList();
}

void tst_Links::linkHeader()
{
    QFETCH(QByteArray, header);
    QFETCH(QStringList, expected);
    QStringList actual;
    // Each link is flattened into one string, so a single list comparison covers number, order and
    // fields.
    for (const Links::Link &link : Links::parseLinkHeader(header))
        actual.append(link.rel() + u' ' + link.href() + u' ' + link.type());
    QCOMPARE(actual, expected);
}

// The two reply links differ in their type: application/rss+xml supplies the comments feed and
// text/html the comments page.
void tst_Links::commentFallbacks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("commentsLink");
    QTest::addColumn<QString>("commentsFeed");
    const QString replies = u"<thr:total>4</thr:total>"
                            "<atom:link rel=\"replies\" type=\"application/rss+xml\" "
                            "href=\"https://e.com/c.rss\"/>"
                            "<atom:link rel=\"replies\" type=\"text/html\" "
                            "href=\"https://e.com/c\"/>"_s;
    // The item's own elements win in all three places, for example the count 2 from slash:comments
    // over the 4 from thr:total.
    QTest::newRow("rss-own-fields-win")
            << rssItem(u"<slash:comments xmlns:slash=\"http://purl.org/rss/1.0/modules/slash/\">2"
                       "</slash:comments><comments>https://e.com/own</comments>"
                       "<wfw:commentRss xmlns:wfw=\"http://wellformedweb.org/CommentAPI/\">"
                       "https://e.com/own.rss</wfw:commentRss>"_s + replies)
            << 2 << u"https://e.com/own"_s << u"https://e.com/own.rss"_s;
    QTest::newRow("rss-thread-fallbacks") << rssItem(replies) << 4 << u"https://e.com/c"_s
                                          << u"https://e.com/c.rss"_s;
    QTest::newRow("rss-none") << rssItem(u"<title>x</title>"_s) << -1 << QString() << QString();
    // The whole text must be a number. The leading 12 is not picked out, and the count stays
    // unknown.
    QTest::newRow("rss-total-not-a-number")
            << rssItem(u"<thr:total>12abc</thr:total>"_s) << -1 << QString() << QString();
}

void tst_Links::commentFallbacks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(QString, commentsLink);
    QFETCH(QString, commentsFeed);
    // The feed pointer is a temporary that is gone after this statement. Only the item is kept, so
    // its getters must work without the caller holding the feed.
    const ItemPtr item = parseBytes(bytes)->items().first();
    QCOMPARE(item->commentsCount(), count);
    QCOMPARE(item->commentsLink(), commentsLink);
    // Null and empty strings compare as equal, so null is checked separately.
    QCOMPARE(item->commentsLink().isNull(), commentsLink.isNull());
    QCOMPARE(item->commentsFeed(), commentsFeed);
    QCOMPARE(item->commentsFeed().isNull(), commentsFeed.isNull());
}

QTEST_GUILESS_MAIN(tst_Links)
#include "tst_links.moc"
