#include "loader/feeddetector_p.h"

#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

class tst_FeedDetector : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void findFeedUrl_data();
    void findFeedUrl();
    void stopsAtZeroByte();
};

void tst_FeedDetector::findFeedUrl_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QUrl>("pageUrl");
    QTest::addColumn<QUrl>("expected");

    const QUrl blog(u"http://example.com/blog/"_s);
    const QUrl article(u"http://example.com/blog/index.html?page=2#top"_s);

    QTest::newRow("link-rss-absolute")
        << QByteArray("<html><head><link rel=\"alternate\" type=\"application/rss+xml\" "
                      "href=\"http://feeds.example.org/news.rss\"></head></html>")
        << blog << QUrl(u"http://feeds.example.org/news.rss"_s);
    // An "s" between type and href defeats the first pattern; the second one still finds it.
    QTest::newRow("link-title-with-s")
        << QByteArray("<link rel=\"alternate\" type=\"application/rss+xml\" "
                      "title=\"Latest posts\" href=\"http://example.com/posts.rss\">")
        << blog << QUrl(u"http://example.com/posts.rss"_s);
    QTest::newRow("link-atom-type")
        << QByteArray("<link rel=\"alternate\" type=\"application/atom+xml\" "
                      "href=\"http://example.com/atom.xml\">")
        << blog << QUrl(u"http://example.com/atom.xml"_s);
    QTest::newRow("link-upper-case-and-line-breaks") << QByteArray(
        "<LINK\n  REL=\"Alternate\"\n\tTYPE=\"application/rss+xml\"\n"
        "  HREF=\"/feed.rss\">") << blog << QUrl(u"http://example.com/feed.rss"_s);
    QTest::newRow("link-href-before-rel")
        << QByteArray("<link href=\"http://example.com/feed.rss\" rel=\"alternate\" "
                      "type=\"application/rss+xml\"><p>text</p>")
        << blog << QUrl();
    QTest::newRow("link-empty-href")
        << QByteArray("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"\">") << blog
        << QUrl();

    // Relative targets are URL references resolved against the page address.
    QTest::newRow("relative-on-directory")
        << QByteArray("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"feed.rss\">")
        << blog << QUrl(u"http://example.com/blog/feed.rss"_s);
    QTest::newRow("relative-on-file")
        << QByteArray("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"feed.rss\">")
        << article << QUrl(u"http://example.com/blog/feed.rss"_s);
    QTest::newRow("relative-dot-dot")
        << QByteArray("<link rel=\"alternate\" type=\"application/rss+xml\" "
                      "href=\"../feeds/all.rss\">")
        << article << QUrl(u"http://example.com/feeds/all.rss"_s);
    QTest::newRow("root-relative-drops-page-query")
        << QByteArray("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"/feed.xml\">")
        << article << QUrl(u"http://example.com/feed.xml"_s);
    QTest::newRow("root-relative-keeps-own-query")
        << QByteArray("<link rel=\"alternate\" type=\"application/rss+xml\" "
                      "href=\"/rss.php?id=3\">")
        << QUrl(u"https://user@example.com:8443/index.html"_s)
        << QUrl(u"https://user@example.com:8443/rss.php?id=3"_s);
    QTest::newRow("scheme-relative")
        << QByteArray("<link rel=\"alternate\" type=\"application/rss+xml\" "
                      "href=\"//cdn.example.net/feed.rss\">")
        << QUrl(u"https://example.com/"_s) << QUrl(u"https://cdn.example.net/feed.rss"_s);

    // Anchors: only upper-case markup matches, and only feed-like targets count.
    QTest::newRow("anchors-lower-case-ignored")
        << QByteArray("<html><body><a href=\"http://example.com/feed.rss\">feed</a></body>") << blog
        << QUrl();
    // The lower-case scheme is skipped: the target is captured from its two slashes on.
    QTest::newRow("anchor-lower-case-scheme")
        << QByteArray("<HTML><BODY><A HREF=\"http://example.com/news.rdf\">RSS</A></BODY>")
        << QUrl(u"https://example.com/"_s) << QUrl(u"https://example.com/news.rdf"_s);
    QTest::newRow("anchor-prefers-page-host")
        << QByteArray("<A HREF=\"//elsewhere.org/other.rss\">x</A>"
                      "<A HREF=\"//example.com/mine.xml\">y</A>")
        << blog << QUrl(u"http://example.com/mine.xml"_s);
    QTest::newRow("anchor-relative-is-on-page-host")
        << QByteArray("<A HREF=\"//elsewhere.org/other.rss\">x</A><A HREF=\"/mine.rss\">y</A>")
        << blog << QUrl(u"http://example.com/mine.rss"_s);
    QTest::newRow("anchor-first-feed-when-none-on-host") << QByteArray(
        "<A HREF=\"//one.org/a.rss\">a</A><A HREF=\"//two.org/b.rss\">b</A>"
        "<A HREF=\"//two.org/about.html\">c</A>") << blog << QUrl(u"http://one.org/a.rss"_s);
    QTest::newRow("anchors-without-feed-suffix")
        << QByteArray("<A HREF=\"/about.html\">about</A><A HREF=\"//other.org/x\">x</A>") << blog
        << QUrl();
    QTest::newRow("anchor-suffix-is-case-sensitive")
        << QByteArray("<A HREF=\"/feed.RSS\">feed</A>") << blog << QUrl();
    QTest::newRow("link-wins-over-anchor")
        << QByteArray("<A HREF=\"/anchor.rss\">a</A><link rel=\"alternate\" "
                      "type=\"application/rss+xml\" href=\"/linked.rss\">")
        << blog << QUrl(u"http://example.com/linked.rss"_s);

    QTest::newRow("empty-page") << QByteArray() << blog << QUrl();

    // Hostile pages: the search stays bounded and still finds a link after the junk.
    const QByteArray link("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"/f.rss\">");
    QTest::newRow("link-after-rel-spam")
        << QByteArray("REL=ALTERNATE ").repeated(20000) + link << blog
        << QUrl(u"http://example.com/f.rss"_s);
    QTest::newRow("anchor-after-anchor-spam")
        << QByteArray("<A x").repeated(50000) + "<A HREF=\"/f.rss\">" << blog
        << QUrl(u"http://example.com/f.rss"_s);
    // Feeds are announced in the head: the tail of a huge page is not searched.
    QTest::newRow("link-past-searched-length")
        << QByteArray(600 * 1024, 'x') + link << blog << QUrl();
}

void tst_FeedDetector::findFeedUrl()
{
    QFETCH(QByteArray, page);
    QFETCH(QUrl, pageUrl);
    QFETCH(QUrl, expected);
    QCOMPARE(Orvelle::findFeedUrl(page, pageUrl), expected);
}

void tst_FeedDetector::stopsAtZeroByte()
{
    const QByteArray link("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"/f.rss\">");
    const QUrl page(u"http://example.com/"_s);
    QCOMPARE(Orvelle::findFeedUrl(link, page), QUrl(u"http://example.com/f.rss"_s));
    QVERIFY(Orvelle::findFeedUrl(QByteArray("<html>\0", 7) + link, page).isEmpty());
}

QTEST_GUILESS_MAIN(tst_FeedDetector)
#include "tst_feeddetector.moc"
