/*
 * Checks two functions that deal with relative URLs in feed content: resolveUrls rewrites the URL
 * attributes of an HTML string against a base, and contentBase works out that base for a parsed
 * item. A slot ending in _data fills a table, and Qt Test calls the slot of the matching name once
 * per row, which reads the columns back by name. The rewriting rows pass plain strings, while the
 * base rows go through the feed parser first, so they also need it to carry the base information
 * as far as the item. The slots share no state.
 */
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/html/sanitize.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/item.h>

#include <QtTest>

using namespace Qt::StringLiterals;

class tst_ResolveUrls : public QObject
{
    Q_OBJECT
private slots:
    void resolveUrls_data();
    void resolveUrls();
    void withoutBase();
    void contentBase_data();
    void contentBase();
    void contentBaseOfNull();
};

void tst_ResolveUrls::resolveUrls_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");

    // Base https://example.org/a/b/post; only the URL values change, every other byte stays.
    QTest::newRow("href-relative") << u"<a href=\"c\">x</a>"_s << u"<a href=\"https://example.org/a/b/c\">x</a>"_s;
    // A rewritten value comes out in double quotes, whatever quoting it had, while the title
    // beside it keeps its unquoted form.
    QTest::newRow("root-relative-unquoted") << u"<a href=/c title=t>x</a>"_s
                                            << u"<a href=\"https://example.org/c\" title=t>x</a>"_s;
    QTest::newRow("single-quoted") << u"<img src='../i.png' alt='a'>"_s
                                   << u"<img src=\"https://example.org/a/i.png\" alt='a'>"_s;
    // A reference that is only a query keeps the last path segment, so post stays before ?p=1. The
    // ampersand comes out escaped again.
    QTest::newRow("query-ampersand") << u"<a HREF=\"?p=1&amp;q=2\">x</a>"_s
                                     << u"<a HREF=\"https://example.org/a/b/post?p=1&amp;q=2\">x</a>"_s;
    QTest::newRow("fragment") << u"<a href=\"#top\">x</a>"_s << u"<a href=\"https://example.org/a/b/post#top\">x</a>"_s;
    QTest::newRow("protocol-relative") << u"<img src=\"//cdn.example.net/i.png\">"_s
                                       << u"<img src=\"https://cdn.example.net/i.png\">"_s;
    // An absolute URL is not normalised either: the upper-case scheme, the mixed-case host and %7e
    // stay as written.
    QTest::newRow("absolute-untouched") << u"<a href=\"HTTP://Other.Example/%7e\">x</a>"_s
                                        << u"<a href=\"HTTP://Other.Example/%7e\">x</a>"_s;
    // Resolving does not filter. This URL has a scheme, so it counts as absolute; dropping it is
    // the job of sanitize.
    QTest::newRow("script-scheme-untouched") << u"<a href=\"javascript:alert(1)\">x</a>"_s
                                             << u"<a href=\"javascript:alert(1)\">x</a>"_s;
    // Candidates are resolved one by one and joined with a comma and a space, so the output gains
    // a space that the input lacked.
    QTest::newRow("srcset") << u"<img srcset=\"s.png 1x,l.png 2x\">"_s
                            << u"<img srcset=\"https://example.org/a/b/s.png 1x, https://example.org/a/b/l.png 2x\">"_s;
    // usemap=#m is a fragment and gives post#m, whereas plain names such as p replace the last
    // segment and give a/b/p.
    QTest::newRow("every-url-attribute")
        << u"<video poster=p src=v></video><q cite=c></q><img longdesc=l usemap=#m><form action=f><button formaction=g></button></form><table background=b></table><object data=d></object><command icon=i>"_s
        << u"<video poster=\"https://example.org/a/b/p\" src=\"https://example.org/a/b/v\"></video><q cite=\"https://example.org/a/b/c\"></q><img longdesc=\"https://example.org/a/b/l\" usemap=\"https://example.org/a/b/post#m\"><form action=\"https://example.org/a/b/f\"><button formaction=\"https://example.org/a/b/g\"></button></form><table background=\"https://example.org/a/b/b\"></table><object data=\"https://example.org/a/b/d\"></object><command icon=\"https://example.org/a/b/i\">"_s;
    QTest::newRow("other-attributes-untouched") << u"<div data-src=\"x\" class=\"c\">t</div>"_s
                                                << u"<div data-src=\"x\" class=\"c\">t</div>"_s;
    // The tag inside the script is raw text and stays, and the open p and b stay open: the source
    // is edited, not written anew from a parsed tree.
    QTest::newRow("markup-kept-as-written") << u"<P>un<b>closed <!-- c --><script>var a = \"<a href=x>\";</script><img src=i>"_s
                                            << u"<P>un<b>closed <!-- c --><script>var a = \"<a href=x>\";</script><img src=\"https://example.org/a/b/i\">"_s;
    // An HTML parser makes a second link inside the p from this nesting. That copy has no tag in
    // the source, so the href must change just once.
    QTest::newRow("misnested-reopened") << u"<b><a href=x>1<p>2</a></b>"_s
                                        << u"<b><a href=\"https://example.org/a/b/x\">1<p>2</a></b>"_s;
    QTest::newRow("non-ascii") << u"<p>Caf\u00e9</p><a href=\"\u00e9t\u00e9\">\u00e9</a>"_s
                               << u"<p>Caf\u00e9</p><a href=\"https://example.org/a/b/%C3%A9t%C3%A9\">\u00e9</a>"_s;
}

void tst_ResolveUrls::resolveUrls()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    QCOMPARE(Orvelle::Html::resolveUrls(html, QUrl(u"https://example.org/a/b/post"_s)), expected);
}

void tst_ResolveUrls::withoutBase()
{
    const QString html = u"<a href=\"c\">x</a>"_s;
    QCOMPARE(Orvelle::Html::resolveUrls(html, QUrl()), html);
    // A relative URL cannot serve as a base, so it has the same effect as an empty one.
    QCOMPARE(Orvelle::Html::resolveUrls(html, QUrl(u"relative/only"_s)), html);
    QVERIFY(Orvelle::Html::resolveUrls(QString(), QUrl(u"https://e.example/"_s)).isEmpty());
}

void tst_ResolveUrls::contentBase_data()
{
    QTest::addColumn<QByteArray>("feed");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");

    // The bases nest: blog/, then 2024/ from the entry, then posts/ from the content.
    QTest::newRow("atom-base-at-content")
        << QByteArray("<feed xmlns='http://www.w3.org/2005/Atom' xml:base='http://example.org/blog/'>"
                      "<entry xml:base='2024/'><id>1</id><title>t</title>"
                      "<content type='html' xml:base='posts/'>&lt;img src=\"a.png\"&gt;</content>"
                      "</entry></feed>")
        << QString() << u"http://example.org/blog/2024/posts/"_s;
    // Without a content element the base in scope at the summary counts, so s/ is added to e/.
    QTest::newRow("atom-summary-then-entry")
        << QByteArray("<feed xmlns='http://www.w3.org/2005/Atom' xml:base='http://example.org/'>"
                      "<entry xml:base='e/'><id>1</id><summary xml:base='s/'>x</summary></entry></feed>")
        << QString() << u"http://example.org/e/s/"_s;
    QTest::newRow("atom-entry-only")
        << QByteArray("<feed xmlns='http://www.w3.org/2005/Atom' xml:base='http://example.org/f/'>"
                      "<entry><id>1</id><title>t</title></entry></feed>")
        << QString() << u"http://example.org/f/"_s;
    // content:encoded wins over description, which would have given i/ alone.
    QTest::newRow("rss2-content-encoded")
        << QByteArray("<rss version='2.0' xmlns:content='http://purl.org/rss/1.0/modules/content/' "
                      "xml:base='http://example.org/'><channel><title>c</title>"
                      "<item xml:base='i/'><description>d</description>"
                      "<content:encoded xml:base='c/'>&lt;p&gt;x&lt;/p&gt;</content:encoded></item>"
                      "</channel></rss>")
        << QString() << u"http://example.org/i/c/"_s;
    QTest::newRow("rss2-description")
        << QByteArray("<rss version='2.0'><channel xml:base='http://example.org/ch/'><title>c</title>"
                      "<item><description>d</description></item></channel></rss>")
        << QString() << u"http://example.org/ch/"_s;
    const QByteArray plainRss("<rss version='2.0'><channel><title>c</title>"
                              "<item><description>d</description></item></channel></rss>");
    // A null expected value stands for no base; contentBase() tests for it with isNull.
    QTest::newRow("rss2-none") << plainRss << QString() << QString();
    QTest::newRow("rss2-document-address") << plainRss << u"https://host.example/dir/feed.xml"_s
                                           << u"https://host.example/dir/feed.xml"_s;
    // A relative xml:base is itself resolved against the document address: dir/feed.xml and blog/
    // give dir/blog/.
    QTest::newRow("atom-relative-base-under-address")
        << QByteArray("<feed xmlns='http://www.w3.org/2005/Atom' xml:base='blog/'>"
                      "<entry><id>1</id><content type='html'>x</content></entry></feed>")
        << u"https://host.example/dir/feed.xml"_s << u"https://host.example/dir/blog/"_s;
    QTest::newRow("json-document-address")
        << QByteArray("{\"version\":\"https://jsonfeed.org/version/1.1\",\"title\":\"t\","
                      "\"items\":[{\"id\":\"1\",\"content_html\":\"<img src=a.png>\"}]}")
        << u"https://host.example/feed.json"_s << u"https://host.example/feed.json"_s;
}

void tst_ResolveUrls::contentBase()
{
    QFETCH(QByteArray, feed);
    QFETCH(QString, address);
    QFETCH(QString, expected);
    const Orvelle::FeedPtr parsed = Orvelle::parse(Orvelle::DocumentSource(feed, address));
    // Both checks leave the slot on failure, so a failed parse is not dereferenced and first() is
    // not called on an empty list.
    QVERIFY(parsed);
    QCOMPARE(parsed->items().size(), 1);
    const QUrl base = Orvelle::Html::contentBase(parsed->items().first());
    if (expected.isNull())
        QVERIFY(base.isEmpty());
    else
        QCOMPARE(base, QUrl(expected));
}

void tst_ResolveUrls::contentBaseOfNull()
{
    QVERIFY(Orvelle::Html::contentBase(Orvelle::ItemPtr()).isEmpty());
}

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(tst_ResolveUrls)
#include "tst_resolveurls.moc"
