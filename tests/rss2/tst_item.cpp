/*
 * Checks how the fields of a single RSS item are read: resolving its link against the channel
 * link, choosing and serialising its HTML content, and the precedence between RSS elements and
 * their Dublin Core counterparts. Most tests pass a fragment through oneItem() and parseBytes()
 * and then ask the first item of the feed. Fields seen only in the document's own dump are checked
 * by searching the item part of that text. Null and empty results are kept apart, since null means
 * that the item has no such value.
 */
#include "testhelpers.h"

#include <Orvelle/model/item.h>

#include <QDomElement>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Rss2Test;

// A slot ending in _data supplies the rows for the slot it is named after. Nothing is stored
// between tests, so each can be run alone.
class tst_Item : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void link_data();
    void link();
    void content_data();
    void content();
    void deeplyNestedContent();
    void dumpedFields_data();
    void dumpedFields();
    void unhandledElements();
};

void tst_Item::initTestCase()
{
    // The expected dumps show dates in local time without naming a zone, so the zone has to be
    // fixed before the first date is printed.
    qputenv("TZ", "UTC");
}

void tst_Item::link_data()
{
    QTest::addColumn<QByteArray>("channelLink");
    QTest::addColumn<QByteArray>("itemChildren");
    QTest::addColumn<QString>("expected");

    // Ends in a slash, so relative paths can be appended directly; rows about a missing slash use
    // a channel link of their own.
    const QByteArray blog = "http://example.org/blog/";
    QTest::newRow("absolute-http")
        << blog << QByteArray("<link>http://a.example/x</link>") << u"http://a.example/x"_s;
    // White space around the address is trimmed.
    QTest::newRow("absolute-https")
        << blog << QByteArray("<link> https://a.example/x </link>") << u"https://a.example/x"_s;
    QTest::newRow("relative-path")
        << blog << QByteArray("<link>post/1</link>") << u"http://example.org/blog/post/1"_s;
    QTest::newRow("issue-13-relative-path-one-slash-inserted")
        << QByteArray("http://example.org/blog") << QByteArray("<link>post/1</link>")
        << u"http://example.org/blog/post/1"_s;
    // The same joining applies when the channel link names a page: index.html is kept like a
    // directory, not replaced.
    QTest::newRow("issue-13-relative-path-joined-onto-channel-page")
        << QByteArray("http://example.org/blog/index.html") << QByteArray("<link>post/1</link>")
        << u"http://example.org/blog/index.html/post/1"_s;
    QTest::newRow("host-only-channel")
        << QByteArray("http://example.org") << QByteArray("<link>post/1</link>")
        << u"http://example.org/post/1"_s;
    // The escape must survive as written; decoding it would put a bare space into the address.
    QTest::newRow("issue-13-percent-escapes-kept")
        << blog << QByteArray("<link>post%201.html</link>")
        << u"http://example.org/blog/post%201.html"_s;
    // Covers a link that is resolved from the host. Decoding %26 would turn a query value into a
    // parameter separator and change what the link means.
    QTest::newRow("issue-13-percent-escapes-kept-when-resolved")
        << blog << QByteArray("<link>/a%20b/%C3%A9?q=%26</link>")
        << u"http://example.org/a%20b/%C3%A9?q=%26"_s;
    QTest::newRow("root-relative-restarts-at-host")
        << blog << QByteArray("<link>/post/1</link>") << u"http://example.org/post/1"_s;
    QTest::newRow("root-relative-under-channel-without-slash")
        << QByteArray("http://example.org/blog") << QByteArray("<link>/post/1</link>")
        << u"http://example.org/post/1"_s;
    // The two dots remove the segment 2024, leaving /blog/ as the base for about.
    QTest::newRow("dot-dot") << QByteArray("http://example.org/blog/2024/")
                             << QByteArray("<link>../about</link>")
                             << u"http://example.org/blog/about"_s;
    // The first pair of dots removes blog and the second has nothing left to remove, so the path
    // stops at the root.
    QTest::newRow("dot-dot-past-the-root") << QByteArray("http://example.org/blog")
                                           << QByteArray("<link>../../about</link>")
                                           << u"http://example.org/about"_s;
    QTest::newRow("dot-slash") << blog << QByteArray("<link>./post/1</link>")
                               << u"http://example.org/blog/post/1"_s;
    // A lone query keeps the channel's path and replaces its query; no slash is inserted.
    QTest::newRow("query-only") << QByteArray("http://example.org/list?page=1")
                                << QByteArray("<link>?page=2</link>")
                                << u"http://example.org/list?page=2"_s;
    // A lone fragment keeps both path and query and replaces just the fragment top.
    QTest::newRow("fragment-only") << QByteArray("http://example.org/list?page=1#top")
                                   << QByteArray("<link>#item-2</link>")
                                   << u"http://example.org/list?page=1#item-2"_s;
    // Two leading slashes name a new host, and the scheme comes from the channel: http here, https
    // in the next row.
    QTest::newRow("scheme-relative")
        << blog << QByteArray("<link>//cdn.example.net/p</link>") << u"http://cdn.example.net/p"_s;
    QTest::newRow("https-channel-scheme-relative")
        << QByteArray("https://example.org/") << QByteArray("<link>//cdn.example.net/p</link>")
        << u"https://cdn.example.net/p"_s;
    // The scheme is recognised in any case, and the link is returned as written, not lowered.
    QTest::newRow("upper-case-scheme-is-absolute")
        << blog << QByteArray("<link>HTTP://a.example/x</link>") << u"HTTP://a.example/x"_s;
    QTest::newRow("other-scheme-is-absolute")
        << blog << QByteArray("<link>ftp://files.example.org/a</link>")
        << u"ftp://files.example.org/a"_s;
    // A scheme makes a link absolute even when no slashes follow it.
    QTest::newRow("mailto-is-absolute")
        << blog << QByteArray("<link>mailto:editor@example.org</link>")
        << u"mailto:editor@example.org"_s;
    // Without a scheme the channel link cannot serve as a base, so the item link is returned
    // unchanged.
    QTest::newRow("reference-under-channel-without-scheme")
        << QByteArray("example.org/blog") << QByteArray("<link>/post/1</link>") << u"/post/1"_s;
    // A null array makes oneItem() leave out the channel link; the next row passes an empty but
    // non-null array, which writes an empty element. Both leave the item link as it is.
    QTest::newRow("no-channel-link")
        << QByteArray() << QByteArray("<link>post/1</link>") << u"post/1"_s;
    QTest::newRow("empty-channel-link")
        << QByteArray("") << QByteArray("<link>post/1</link>") << u"post/1"_s;
    // A channel link that is not a valid URL still gets the plain joining with one slash.
    QTest::newRow("broken-channel-link-is-joined-as-written")
        << QByteArray("http://[broken") << QByteArray("<link>post/1</link>")
        << u"http://[broken/post/1"_s;
    // An empty link element counts as no link: the result is null, not empty.
    QTest::newRow("empty-item-link") << blog << QByteArray("<link/>") << QString();
    QTest::newRow("no-item-link") << blog << QByteArray("<title>t</title>") << QString();
}

void tst_Item::link()
{
    QFETCH(QByteArray, channelLink);
    QFETCH(QByteArray, itemChildren);
    QFETCH(QString, expected);
    const Orvelle::FeedPtr feed = parseBytes(oneItem(itemChildren, channelLink));
    QVERIFY(feed);
    const QList<Orvelle::ItemPtr> items = feed->items();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first()->link(), expected);
    // The comparison above accepts an empty string for a null one, so nullness is checked
    // separately.
    QCOMPARE(items.first()->link().isNull(), expected.isNull());
}

void tst_Item::content_data()
{
    QTest::addColumn<QByteArray>("itemChildren");
    QTest::addColumn<QString>("expected");

    // The encoded element wins although the body comes first in the item. Of two encoded elements
    // the first is used, with the space around it trimmed.
    QTest::newRow("encoded-wins-over-body")
        << QByteArray("<xhtml:body><xhtml:p>body</xhtml:p></xhtml:body>"
                      "<content:encoded> &lt;p&gt;first&lt;/p&gt; </content:encoded>"
                      "<content:encoded>second</content:encoded>")
        << u"<p>first</p>"_s;
    // XML does not decode entities inside CDATA, so the escaped ampersand reaches the content
    // unchanged and is still correct HTML.
    QTest::newRow("encoded-as-cdata")
        << QByteArray("<content:encoded><![CDATA[ <p>Fish &amp; chips</p> ]]></content:encoded>")
        << u"<p>Fish &amp; chips</p>"_s;
    // The element counts only in the content module's namespace; the bare name yields no content.
    QTest::newRow("encoded-in-no-namespace-is-ignored")
        << QByteArray("<encoded>x</encoded>") << QString();
    // The body tag itself is dropped and its children are written out. The prefix gives way to a
    // default namespace declaration, so the fragment can stand without the feed's root element.
    QTest::newRow("body-children")
        << QByteArray("<xhtml:body>Hello <xhtml:b>there</xhtml:b></xhtml:body>")
        << u"Hello <b xmlns=\"http://www.w3.org/1999/xhtml\">there</b>"_s;
    // HTML parsers read a self-closed a as an opening tag, so the empty anchor needs a separate
    // end tag, while the void br keeps its short form. They also drop one newline right after a
    // pre tag, so a second one is written to save the first.
    QTest::newRow("issue-13-body-empty-and-void-elements")
        << QByteArray("<xhtml:body><xhtml:a name=\"top\"></xhtml:a><xhtml:p>x<xhtml:br/>"
                      "</xhtml:p><xhtml:pre>\n a\n  b</xhtml:pre></xhtml:body>")
        << u"<a xmlns=\"http://www.w3.org/1999/xhtml\" name=\"top\"></a>"
           "<p xmlns=\"http://www.w3.org/1999/xhtml\">x<br/></p>"
           "<pre xmlns=\"http://www.w3.org/1999/xhtml\">\n\n a\n  b</pre>"_s;
    // An XHTML div works like a body: its children are taken, its own tags are not.
    QTest::newRow("div-children-without-div-tags")
        << QByteArray("<div xmlns=\"http://www.w3.org/1999/xhtml\"><p>para</p></div>")
        << u"<p xmlns=\"http://www.w3.org/1999/xhtml\">para</p>"_s;
    // A description is not passed off as content.
    QTest::newRow("none") << QByteArray("<description>d</description>") << QString();
}

void tst_Item::content()
{
    QFETCH(QByteArray, itemChildren);
    QFETCH(QString, expected);
    const Orvelle::FeedPtr feed = parseBytes(oneItem(itemChildren));
    QVERIFY(feed);
    const QString content = feed->items().first()->content();
    QCOMPARE(content, expected);
    QCOMPARE(content.isNull(), expected.isNull());
}

void tst_Item::deeplyNestedContent()
{
    // Close to the DOM depth limit: serialising and mapping must not exhaust the stack.
    const int depth = 990;
    QByteArray nested;
    for (int i = 0; i < depth; ++i)
        nested += "<xhtml:div>";
    // The text sits in the innermost element, so finding it in the content shows that no level was
    // cut off.
    nested += "deep";
    for (int i = 0; i < depth; ++i)
        nested += "</xhtml:div>";
    const Orvelle::FeedPtr feed = parseBytes(oneItem("<guid>g</guid>" + nested));
    QVERIFY(feed);
    const Orvelle::ItemPtr item = feed->items().first();
    QVERIFY(item->content().contains("deep"_L1));
    // The mapped feed and the RSS document beneath it have separate dumps, and both have to cope
    // with the depth.
    QVERIFY(!feed->debugInfo().isEmpty());
    QVERIFY(!feed->specificDocument()->debugInfo().isEmpty());
}

// Fields only the item's own dump shows.
void tst_Item::dumpedFields_data()
{
    // Each text in present must occur in the item's dump and none in absent may, so a row can pin
    // a line without spelling out the whole dump.
    QTest::addColumn<QByteArray>("itemChildren");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // The creator comes first in the source, so the result shows precedence and not document
    // order.
    QTest::newRow("author-wins-over-creator")
        << QByteArray("<dc:creator>C</dc:creator><author>A</author>")
        << QStringList { u"author: #A#\n"_s } << QStringList { u"#C#"_s };
    QTest::newRow("creator-when-author-missing")
        << QByteArray("<dc:creator> C </dc:creator>") << QStringList { u"author: #C#\n"_s }
        << QStringList();
    // An empty author still counts as present: its line is printed with nothing between the marks,
    // and the creator is not consulted.
    QTest::newRow("empty-author-does-not-fall-back")
        << QByteArray("<author/><dc:creator>C</dc:creator>") << QStringList { u"author: ##\n"_s }
        << QStringList { u"#C#"_s };
    // Without a guid the permalink flag keeps its default of true, while no guid line is printed.
    QTest::newRow("no-guid-is-permalink")
        << QByteArray("<title>t</title>") << QStringList { u"guid is PL: #true#\n"_s }
        << QStringList { u"guid: #"_s };
    // The attribute value is compared case sensitively, so False does not switch the flag off.
    QTest::newRow("guid-capital-false-is-still-permalink")
        << QByteArray("<guid isPermaLink=\"False\">g</guid>")
        << QStringList { u"guid: #g#\nguid is PL: #true#\n"_s } << QStringList();
    // The flag's line is printed when it is true and left out when it is false, so the row looks
    // for its absence.
    QTest::newRow("guid-false-is-not-permalink")
        << QByteArray("<guid isPermaLink=\"false\">g</guid>") << QStringList { u"guid: #g#\n"_s }
        << QStringList { u"guid is PL"_s };
    QTest::newRow("pubdate-rfc") << QByteArray("<pubDate>Sat, 13 Dec 2003 18:30:02 +0000</pubDate>")
                                 << QStringList { u"pubDate: #Sat Dec 13 18:30:02 2003#\n"_s }
                                 << QStringList();
    // The element accepts the ISO form as well as the RFC form of the row before, with the same
    // result.
    QTest::newRow("pubdate-written-as-iso")
        << QByteArray("<pubDate>2003-12-13T18:30:02Z</pubDate>")
        << QStringList { u"pubDate: #Sat Dec 13 18:30:02 2003#\n"_s } << QStringList();
    QTest::newRow("dc-date-when-pubdate-missing")
        << QByteArray("<dc:date>2003-12-13T18:30:02Z</dc:date>")
        << QStringList { u"pubDate: #Sat Dec 13 18:30:02 2003#\n"_s } << QStringList();
    // A pubDate that cannot be read leaves the item without a date; dc:date steps in for a missing
    // element, not for a bad one.
    QTest::newRow("unreadable-pubdate-hides-dc-date")
        << QByteArray("<pubDate>last Tuesday</pubDate><dc:date>2003-12-13</dc:date>")
        << QStringList() << QStringList { u"pubDate: #"_s };
    // EST is five hours behind UTC, so 13:30:02 becomes 18:30:02.
    QTest::newRow("named-zone")
        << QByteArray("<pubDate>Sat, 13 Dec 2003 13:30:02 EST</pubDate>")
        << QStringList { u"pubDate: #Sat Dec 13 18:30:02 2003#"_s } << QStringList();
    // The url line is left out when the attribute is missing, not printed empty.
    QTest::newRow("source-without-url")
        << QByteArray("<source>Elsewhere</source>")
        << QStringList { u"### Source: ###################\nsource: #Elsewhere#\n"
                         "### Source end ################\n"_s }
        << QStringList { u"url: #"_s };
    // The dump lists categories before enclosures although the enclosure comes first in the
    // source; the categories keep their own order. Runs of white space in a category shrink to one
    // space, and the domain line appears only where the attribute is set.
    QTest::newRow("categories-and-enclosures-in-order")
        << QByteArray("<enclosure url=\"e\" length=\"10\"/><category domain=\"d\">\n a \t b "
                      "</category><category>c</category>")
        << QStringList { u"### Category: ###################\ncategory: #a b#\ndomain: #d#\n"
                         "### Category end ################\n### Category: ###################"
                         "\ncategory: #c#\n### Category end ################\n"
                         "### Enclosure: ###################\nurl: #e#\nlength: #10#\n"
                         "### Enclosure end ################\n"_s }
        << QStringList();
}

void tst_Item::dumpedFields()
{
    QFETCH(QByteArray, itemChildren);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const QString dump = documentDump(parseBytes(oneItem(itemChildren)));
    // Cuts off the channel part, so that its lines can neither satisfy nor spoil a row. A failed
    // parse gives an empty dump, which fails at the next check because nothing is found.
    const qsizetype start = dump.indexOf("### Item: "_L1);
    QVERIFY(start >= 0);
    const QString itemDump = dump.mid(start);
    // On failure the whole item dump is printed, since the missing text alone would not show what
    // was written instead.
    for (const QString &text : present)
        QVERIFY2(itemDump.contains(text), qPrintable(itemDump));
    for (const QString &text : absent)
        QVERIFY2(!itemDump.contains(text), qPrintable(itemDump));
}

void tst_Item::unhandledElements()
{
    // The values are mere placeholders, because what matters is which element names remain. The
    // core fields and dc:date are left out of the properties.
    const Orvelle::FeedPtr feed = parseBytes(
        oneItem("<title>t</title><link>l</link><description>d</description><guid>g</guid>"
                "<pubDate>p</pubDate><expirationDate>e</expirationDate><rating>r</rating>"
                "<source>s</source><comments>c</comments><author>a</author><dc:date>x</dc:date>"
                "<category>one</category><enclosure url=\"u\"/><dc:creator>c</dc:creator>"
                "<content:encoded>e</content:encoded><slash:comments>3</slash:comments>"
                "<category>two</category>"));
    QVERIFY(feed);
    const QMultiMap<QString, QDomElement> properties
        = feed->items().first()->additionalProperties();
    // Keys are namespace URI plus local name, in sorted order and not in document order. Category
    // and enclosure are listed although the item also maps them, and category appears once per
    // element.
    QCOMPARE(properties.keys(),
        (QStringList { u"category"_s, u"category"_s, u"enclosure"_s,
            u"http://purl.org/dc/elements/1.1/creator"_s,
            u"http://purl.org/rss/1.0/modules/content/encoded"_s,
            u"http://purl.org/rss/1.0/modules/slash/comments"_s }));
}

QTEST_GUILESS_MAIN(tst_Item)
#include "tst_item.moc"
