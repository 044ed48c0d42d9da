/*
 * Tests how the elements of an RSS channel and its items become the values of the abstract feed
 * model: links, ids, dates, authors, categories, enclosures, images and comment data. Most tests
 * are tables whose rows hold the children of one item; firstItem() wraps and parses them, and the
 * test compares the getters with the row. Many rows settle which of several rival elements wins
 * and whether an absent value is null or merely empty. The later tests cover object identity,
 * lifetime, encoding and whole stored documents.
 */
#include "testhelpers.h"

#include <Orvelle/core/specificitem.h>
#include <Orvelle/core/specificitemvisitor.h>
#include <Orvelle/model/category.h>
#include <Orvelle/model/enclosure.h>
#include <Orvelle/model/image.h>
#include <Orvelle/model/item.h>
#include <Orvelle/model/person.h>
#include "support/fixtures.h"

#include <QDomElement>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Rss2Test;
using TestSupport::readTestData;

// Each table-driven test fetches its columns by name and type, so a column added in a _data slot
// needs a matching QFETCH in the slot of the same name.
class tst_Mapping : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void itemLink_data();
    void itemLink();
    void ids_data();
    void ids();
    void generatedIdsAreStableAcrossParses();
    void duration_data();
    void duration();
    void dateUpdated_data();
    void dateUpdated();
    void comments_data();
    void comments();
    void dublinCoreFallbacks_data();
    void dublinCoreFallbacks();
    void channelDublinCoreFallbacks();
    void rss2Namespace_data();
    void rss2Namespace();
    void authors_data();
    void authors();
    void channelFields();
    void categoriesAndProperties();
    void enclosures();
    void itemsAreNewObjectsEachCall();
    void specificItemIsRSS2Item();
    void feedOutlivesSource();
    void latin1Document();
    void wholeFeed_data();
    void wholeFeed();
};

namespace {

// Parses one item and returns it, or a null pointer if there is no feed or no item, which is why
// callers check the result before use. The local feed pointer is gone on return, so these tests
// also rely on an item staying usable after the caller's feed pointer is dropped.
Orvelle::ItemPtr firstItem(const QByteArray &itemChildren,
    const QByteArray &channelLink = QByteArrayLiteral("http://example.org/"))
{
    const Orvelle::FeedPtr feed = parseBytes(oneItem(itemChildren, channelLink));
    if (!feed || feed->items().isEmpty())
        return Orvelle::ItemPtr();
    return feed->items().first();
}

} // namespace

void tst_Mapping::initTestCase()
{
    // Set before the first test, so local times do not depend on the zone of the machine.
    qputenv("TZ", "UTC");
}

void tst_Mapping::itemLink_data()
{
    QTest::addColumn<QByteArray>("itemChildren");
    QTest::addColumn<QString>("expected");

    // Both elements hold a usable address, so this row shows the order of preference.
    QTest::newRow("link-wins-over-guid")
        << QByteArray("<link>http://a.example/l</link><guid>http://a.example/g</guid>")
        << u"http://a.example/l"_s;
    // Without an isPermaLink attribute the guid counts as a permalink and serves as the link.
    QTest::newRow("permalink-guid-without-attribute")
        << QByteArray("<guid>http://a.example/g</guid>") << u"http://a.example/g"_s;
    // The attribute says that this guid is no address, so the link stays null.
    QTest::newRow("guid-not-permalink")
        << QByteArray("<guid isPermaLink=\"false\">g</guid>") << QString();
    // Unlike an empty title, an empty link element counts as absent.
    QTest::newRow("empty-link-falls-back-to-guid")
        << QByteArray("<link></link><guid>http://a.example/g</guid>") << u"http://a.example/g"_s;
    // The channel has a link, but it does not stand in for the item's own.
    QTest::newRow("neither") << QByteArray("<title>t</title>") << QString();
}

void tst_Mapping::itemLink()
{
    QFETCH(QByteArray, itemChildren);
    QFETCH(QString, expected);
    const Orvelle::ItemPtr item = firstItem(itemChildren);
    QVERIFY(item);
    QCOMPARE(item->link(), expected);
    // Null and empty strings compare equal, so the null state is checked on its own.
    QCOMPARE(item->link().isNull(), expected.isNull());
}

// An id is the trimmed guid if it has any text, and otherwise a digest of the item's contents. The
// last row has just an author and still gives the digest of empty text, so the author takes no
// part in it.
void tst_Mapping::ids_data()
{
    QTest::addColumn<QByteArray>("itemChildren");
    QTest::addColumn<QString>("expected"); // empty: a generated id

    // The blanks around the guid are dropped. An id need not be a permalink, so the attribute
    // makes no difference here.
    QTest::newRow("guid") << QByteArray("<guid isPermaLink=\"false\"> id-1 </guid>") << u"id-1"_s;
    QTest::newRow("empty-guid-is-generated") << QByteArray("<guid/><title>t</title>") << QString();
    QTest::newRow("no-guid-is-generated") << QByteArray("<title>t</title>") << QString();
    // Title, description, link and content all empty: the digest of the empty text.
    QTest::newRow("nothing-at-all")
        << QByteArray("<author>a</author>") << u"hash:d41d8cd98f00b204e9800998ecf8427e"_s;
}

void tst_Mapping::ids()
{
    QFETCH(QByteArray, itemChildren);
    QFETCH(QString, expected);
    const Orvelle::ItemPtr item = firstItem(itemChildren);
    QVERIFY(item);
    const QString id = item->id();
    // An empty expectation stands for any generated id, of which just the form is checked: the
    // prefix and 32 lower-case hex digits.
    if (expected.isEmpty())
        QVERIFY2(QRegularExpression(u"^hash:[0-9a-f]{32}$"_s).match(id).hasMatch(), qPrintable(id));
    else
        QCOMPARE(id, expected);
    // Asking the same item again has to give the same id.
    QCOMPARE(item->id(), id);
}

void tst_Mapping::generatedIdsAreStableAcrossParses()
{
    // The text closes the item that oneItem() opens and starts another, so the document has two
    // items. They differ in nothing but their links.
    const QByteArray bytes = oneItem("<title>Post</title><link>/p/1</link>"
                                     "<description>d</description></item><item>"
                                     "<title>Post</title><link>/p/2</link>"
                                     "<description>d</description>",
        "http://example.org/blog/");
    // The bytes are parsed twice, so equal ids must come from the content and not from anything
    // kept in the objects.
    const QList<Orvelle::ItemPtr> first = parseBytes(bytes)->items();
    const QList<Orvelle::ItemPtr> second = parseBytes(bytes)->items();
    QCOMPARE(first.size(), 2);
    QCOMPARE(second.size(), 2);
    QCOMPARE(first.at(0)->id(), second.at(0)->id());
    QCOMPARE(first.at(1)->id(), second.at(1)->id());
    // The resolved link is part of the digest, so the two posts stay apart.
    QVERIFY(first.at(0)->id() != first.at(1)->id());
    // The leading slash replaces the whole path of the channel link, so blog/ is gone from the
    // result.
    QCOMPARE(first.at(0)->link(), u"http://example.org/p/1"_s);
}

// Fields are read from the right as seconds, minutes and hours. The result is an unsigned 32-bit
// number of seconds, and text that cannot be read or does not fit gives 0.
void tst_Mapping::duration_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("expected");

    // 1 * 3600 + 2 * 60 + 3 = 3723.
    QTest::newRow("hours-minutes-seconds") << u"1:02:03"_s << 3723u;
    // Minutes may exceed 59: 62 * 60 + 3 = 3723, the same as the row above.
    QTest::newRow("minutes-seconds") << u"62:03"_s << 3723u;
    QTest::newRow("seconds") << u"90"_s << 90u;
    QTest::newRow("trimmed") << u"  90 "_s << 90u;
    // The last field, 4, is left out and the rest is read as 1:2:3, again 3723.
    QTest::newRow("four-fields-rightmost-ignored") << u"1:2:3:4"_s << 3723u;
    // An empty field between colons spoils the whole value, whereas a negative field is just
    // counted as zero, as the row with 1:-5 shows.
    QTest::newRow("empty-field") << u"1::3"_s << 0u;
    QTest::newRow("negative") << u"-5"_s << 0u;
    // One minute plus zero seconds gives 60.
    QTest::newRow("negative-field-counts-as-zero") << u"1:-5"_s << 60u;
    QTest::newRow("letters") << u"abc"_s << 0u;
    QTest::newRow("fraction-dropped") << u"90.5"_s << 90u;
    QTest::newRow("empty") << QString() << 0u;
    // This is 2^32, one more than an unsigned 32-bit number can hold.
    QTest::newRow("field-beyond-int") << u"4294967296"_s << 0u;
    // 1193046 * 3600 + 28 * 60 + 15 = 4294967295, the largest unsigned 32-bit value. One second
    // more must give 0.
    QTest::newRow("largest-that-fits") << u"1193046:28:15"_s << 4294967295u;
    QTest::newRow("one-second-too-long") << u"1193046:28:16"_s << 0u;
    // Each field fits an int, but the sum does not fit 32 bits. Arithmetic that wrapped would end
    // at 4294967295 here, so the sum needs a wider type or a check before each step.
    QTest::newRow("huge-hours") << u"2147483647:59:59"_s << 0u;
    // The same trap in the minutes: 2147483647 * 60 would wrap to 4294967236 and look like a valid
    // duration.
    QTest::newRow("huge-minutes") << u"2147483647:00"_s << 0u;
}

void tst_Mapping::duration()
{
    QFETCH(QString, text);
    QFETCH(uint, expected);
    QByteArray children
        = "<enclosure url=\"http://a.example/1.mp3\" length=\"5\" type=\"audio/mpeg\"/>"
          "<enclosure url=\"http://a.example/1.ogg\"/>";
    // A null text leaves the element out altogether, so the row named empty tests an item without
    // a duration.
    if (!text.isNull())
        children += "<itunes:duration>" + text.toUtf8() + "</itunes:duration>";
    const Orvelle::ItemPtr item = firstItem(children);
    QVERIFY(item);
    const QList<Orvelle::EnclosurePtr> enclosures = item->enclosures();
    QCOMPARE(enclosures.size(), 2);
    // The duration belongs to the item: every enclosure reports it.
    QCOMPARE(enclosures.at(0)->duration(), expected);
    QCOMPARE(enclosures.at(1)->duration(), expected);
}

void tst_Mapping::dateUpdated_data()
{
    QTest::addColumn<QByteArray>("itemChildren");
    QTest::addColumn<qint64>("published");
    QTest::addColumn<qint64>("updated");

    // This date is 1071340202 in seconds since 1970 UTC, and 2004-03-15T10:00:00Z is 1079344800.
    // The rows here and in the Dublin Core table use these two moments, so a number tells which
    // element was read.
    const QByteArray pubDate = "<pubDate>Sat, 13 Dec 2003 18:30:02 +0000</pubDate>";
    QTest::newRow("atom-updated") << pubDate + "<atom:updated>2004-03-15T10:00:00Z</atom:updated>"
                                  << qint64(1071340202) << qint64(1079344800);
    QTest::newRow("falls-back-to-published") << pubDate << qint64(1071340202) << qint64(1071340202);
    // A blank element counts as absent, so the publication date takes its place.
    QTest::newRow("empty-updated-falls-back")
        << pubDate + "<atom:updated> </atom:updated>" << qint64(1071340202) << qint64(1071340202);
    // Text that is no date gives 0. The element is there, so the publication date does not step
    // in.
    QTest::newRow("unreadable-updated")
        << pubDate + "<atom:updated>soon</atom:updated>" << qint64(1071340202) << qint64(0);
    // The element must be in the Atom namespace; a bare updated element is not read.
    QTest::newRow("updated-in-no-namespace-ignored")
        << pubDate + "<updated>2004-03-15T10:00:00Z</updated>" << qint64(1071340202)
        << qint64(1071340202);
    QTest::newRow("no-dates") << QByteArray() << qint64(0) << qint64(0);
}

void tst_Mapping::dateUpdated()
{
    QFETCH(QByteArray, itemChildren);
    QFETCH(qint64, published);
    QFETCH(qint64, updated);
    const Orvelle::ItemPtr item = firstItem(itemChildren);
    QVERIFY(item);
    // QCOMPARE wants the same type on both sides, so the dates are cast to the type of the column.
    QCOMPARE(qint64(item->datePublished()), published);
    QCOMPARE(qint64(item->dateUpdated()), updated);
}

// Dublin Core elements fill in for RSS elements that are absent. The dates follow their own order:
// pubDate, then dc:date, then dcterms for publication, and atom:updated before dcterms:modified
// for the update.
void tst_Mapping::dublinCoreFallbacks_data()
{
    QTest::addColumn<QByteArray>("itemChildren");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<qint64>("published");
    QTest::addColumn<qint64>("updated");

    const QByteArray dc = "<dc:title>DC &amp; title</dc:title>"
                          "<dc:description>DC text</dc:description><dc:language>de</dc:language>"
                          "<dc:subject>one</dc:subject>"
                          "<dc:subject>two</dc:subject>";
    // The title goes through the same analysis as an RSS title: it counts as plain text, and its
    // ampersand is escaped again.
    QTest::newRow("issue-25-dc-only")
        << dc << u"DC &amp; title"_s << u"DC text"_s << u"de"_s
        << QStringList { u"one"_s, u"two"_s } << qint64(0) << qint64(0);
    // The single category replaces both subjects instead of joining them. The language still comes
    // from dc:language, because the item has no language element of its own.
    QTest::newRow("rss-elements-win")
        << "<title>T</title><description>D</description><category>c</category>" + dc << u"T"_s
        << u"D"_s << u"de"_s << QStringList { u"c"_s } << qint64(0) << qint64(0);
    // An empty RSS element is there: no fallback.
    QTest::newRow("empty-title-stays") << "<title></title>" + dc << u""_s << u"DC text"_s << u"de"_s
                                       << QStringList { u"one"_s, u"two"_s } << qint64(0)
                                       << qint64(0);
    QTest::newRow("dcterms-issued-and-modified")
        << QByteArray("<dcterms:issued>2003-12-13T18:30:02Z</dcterms:issued>"
                      "<dcterms:modified>2004-03-15T10:00:00Z</dcterms:modified>")
        << QString() << QString() << QString() << QStringList() << qint64(1071340202)
        << qint64(1079344800);
    // The creation date serves as publication date, and with no update date given it is returned
    // for both.
    QTest::newRow("dcterms-created")
        << QByteArray("<dcterms:created>2003-12-13T18:30:02Z</dcterms:created>") << QString()
        << QString() << QString() << QStringList() << qint64(1071340202) << qint64(1071340202);
    // The dcterms element comes first in the document, so the order of elements does not decide.
    QTest::newRow("dc-date-before-dcterms")
        << QByteArray("<dcterms:issued>2004-03-15T10:00:00Z</dcterms:issued>"
                      "<dc:date>2003-12-13T18:30:02Z</dc:date>")
        << QString() << QString() << QString() << QStringList() << qint64(1071340202)
        << qint64(1071340202);
    QTest::newRow("pubdate-before-dcterms")
        << QByteArray("<pubDate>Sat, 13 Dec 2003 18:30:02 +0000</pubDate>"
                      "<dcterms:issued>2004-03-15T10:00:00Z</dcterms:issued>")
        << QString() << QString() << QString() << QStringList() << qint64(1071340202)
        << qint64(1071340202);
    // The fallback runs one way: an update date does not fill in for a publication date, which
    // stays 0.
    QTest::newRow("atom-updated-before-dcterms-modified")
        << QByteArray("<atom:updated>2003-12-13T18:30:02Z</atom:updated>"
                      "<dcterms:modified>2004-03-15T10:00:00Z</dcterms:modified>")
        << QString() << QString() << QString() << QStringList() << qint64(0)
        << qint64(1071340202);
}

void tst_Mapping::dublinCoreFallbacks()
{
    QFETCH(QByteArray, itemChildren);
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(QString, language);
    QFETCH(QStringList, categories);
    QFETCH(qint64, published);
    QFETCH(qint64, updated);
    const Orvelle::ItemPtr item = firstItem(itemChildren);
    QVERIFY(item);
    QCOMPARE(item->title(), title);
    QCOMPARE(item->title().isNull(), title.isNull());
    QCOMPARE(item->description(), description);
    QCOMPARE(item->language(), language);
    QCOMPARE(item->language().isNull(), language.isNull());
    QStringList terms;
    for (const Orvelle::CategoryPtr &category : item->categories())
        terms.append(category->term());
    // Comparing whole lists checks the number and the document order of the terms as well.
    QCOMPARE(terms, categories);
    QCOMPARE(qint64(item->datePublished()), published);
    QCOMPARE(qint64(item->dateUpdated()), updated);
}

void tst_Mapping::channelDublinCoreFallbacks()
{
    const QByteArray dc = "<dc:title>DC title</dc:title><dc:description>DC text</dc:description>"
                          "<dc:language>de</dc:language><dc:rights>CC</dc:rights>"
                          "<dc:subject>one</dc:subject><dc:subject>two</dc:subject>";
    // First the Dublin Core elements stand alone, and each has to supply its channel value.
    const Orvelle::FeedPtr feed = parseBytes(channel(dc));
    QVERIFY(feed);
    QCOMPARE(feed->title(), u"DC title"_s);
    QCOMPARE(feed->description(), u"DC text"_s);
    QCOMPARE(feed->language(), u"de"_s);
    QCOMPARE(feed->copyright(), u"CC"_s);
    QCOMPARE(feed->categories().size(), 2);
    QCOMPARE(feed->categories().at(1)->term(), u"two"_s);

    // Now each RSS element has a Dublin Core rival and wins. The one category also keeps out both
    // subjects, so the count is 1 and not 3.
    const Orvelle::FeedPtr own = parseBytes(channel(
        "<title>T</title><description>D</description><language>en</language>"
        "<copyright>C</copyright><category>c</category>" + dc));
    QVERIFY(own);
    QCOMPARE(own->title(), u"T"_s);
    QCOMPARE(own->description(), u"D"_s);
    QCOMPARE(own->language(), u"en"_s);
    QCOMPARE(own->copyright(), u"C"_s);
    QCOMPARE(own->categories().size(), 1);
}

// RSS elements count as being in no namespace when the document puts them in one of the four
// spellings of the userland address. Elements in another default namespace stay unread.
void tst_Mapping::rss2Namespace_data()
{
    QTest::addColumn<QString>("ns");
    QTest::addColumn<bool>("read");
    QTest::newRow("issue-25-userland") << u"http://backend.userland.com/rss2"_s << true;
    QTest::newRow("https") << u"https://backend.userland.com/rss2"_s << true;
    QTest::newRow("final-slash") << u"http://backend.userland.com/rss2/"_s << true;
    QTest::newRow("https-final-slash") << u"https://backend.userland.com/rss2/"_s << true;
    QTest::newRow("other-namespace") << u"http://example.org/rss2"_s << false;
    // The channel: prefix is a mark for the test and not part of the namespace. It moves the
    // declaration from the root to the channel element.
    QTest::newRow("declared-on-channel") << u"channel:http://backend.userland.com/rss2"_s << true;
}

void tst_Mapping::rss2Namespace()
{
    QFETCH(QString, ns);
    QFETCH(bool, read);
    const bool onChannel = ns.startsWith(u"channel:"_s);
    // The mark is 8 characters long and is cut off before the address is written.
    const QByteArray declaration = " xmlns='" + ns.sliced(onChannel ? 8 : 0).toUtf8() + "'";
    // Exactly one of the two elements gets the declaration. The dc prefix is always declared on
    // the root, so dc:creator can be read in either case.
    const QByteArray bytes = "<rss version='2.0'" + (onChannel ? QByteArray() : declaration)
        + " xmlns:dc='http://purl.org/dc/elements/1.1/'><channel"
        + (onChannel ? declaration : QByteArray()) + "><title>T</title>"
          "<link>http://example.org/</link><item><title>I</title><link>p/1</link>"
          "<category>c</category><dc:creator>jo@example.org</dc:creator>"
          "<enclosure url='a.mp3' length='5'/></item></channel></rss>";
    const Orvelle::FeedPtr feed = parseBytes(bytes);
    QVERIFY(feed);
    // The document parses even when its namespace is not accepted; the channel is then simply
    // without a title, and there is nothing more to compare.
    QCOMPARE(feed->title().isNull(), !read);
    if (!read)
        return;
    QCOMPARE(feed->title(), u"T"_s);
    const QList<Orvelle::ItemPtr> items = feed->items();
    QCOMPARE(items.size(), 1);
    const Orvelle::ItemPtr item = items.first();
    QCOMPARE(item->title(), u"I"_s);
    // The relative p/1 is completed with the channel link, so that link must have been read from
    // the namespace as well.
    QCOMPARE(item->link(), u"http://example.org/p/1"_s);
    QCOMPARE(item->categories().size(), 1);
    QCOMPARE(item->authors().size(), 1);
    QCOMPARE(item->enclosures().size(), 1);
    QCOMPARE(item->enclosures().first()->length(), 5);
    // Only the namespace changes: the rest of the tree is the same.
    QVERIFY(item->additionalProperties().contains(u"category"_s));
}

// A count of -1 means that none is known. That keeps it apart from a real count of 0, which has a
// row of its own.
void tst_Mapping::comments_data()
{
    QTest::addColumn<QByteArray>("itemChildren");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("feed");
    QTest::addColumn<QString>("postUri");
    QTest::addColumn<QString>("link");

    QTest::newRow("none") << QByteArray() << -1 << QString() << QString() << QString();
    // Both spellings of the comment feed are present, and commentRss wins. The blanks around the
    // count are dropped.
    QTest::newRow("all") << QByteArray("<slash:comments> 12 </slash:comments>"
                                       "<wfw:commentRss>http://a.example/c.rss</wfw:commentRss>"
                                       "<wfw:commentRSS>http://a.example/other</wfw:commentRSS>"
                                       "<wfw:comment>http://a.example/post</wfw:comment>"
                                       "<comments>http://a.example/page</comments>")
                         << 12 << u"http://a.example/c.rss"_s << u"http://a.example/post"_s
                         << u"http://a.example/page"_s;
    // With no rival present, the capital spelling is accepted.
    QTest::newRow("capital-rss-spelling")
        << QByteArray("<slash:comments>0</slash:comments>"
                      "<wfw:commentRSS>http://a.example/other</wfw:commentRSS>")
        << 0 << u"http://a.example/other"_s << QString() << QString();
    QTest::newRow("count-not-a-number") << QByteArray("<slash:comments>many</slash:comments>") << -1
                                        << QString() << QString() << QString();
    // The number is above 2147483647, so it is reported as unknown instead of being cut down to an
    // int.
    QTest::newRow("count-beyond-int") << QByteArray("<slash:comments>99999999999</slash:comments>")
                                      << -1 << QString() << QString() << QString();
    // A comment page is a URL like any other: relative, it is completed with the channel link.
    QTest::newRow("comments-in-no-namespace-is-not-a-count")
        << QByteArray("<comments>5</comments>") << -1 << QString() << QString()
        << u"http://example.org/5"_s;
}

void tst_Mapping::comments()
{
    QFETCH(QByteArray, itemChildren);
    QFETCH(int, count);
    QFETCH(QString, feed);
    QFETCH(QString, postUri);
    QFETCH(QString, link);
    const Orvelle::ItemPtr item = firstItem(itemChildren);
    QVERIFY(item);
    // The count comes from slash:comments, while the page link comes from the RSS comments
    // element, which has the same local name in no namespace.
    QCOMPARE(item->commentsCount(), count);
    QCOMPARE(item->commentsFeed(), feed);
    QCOMPARE(item->commentsFeed().isNull(), feed.isNull());
    QCOMPARE(item->commentPostUri(), postUri);
    QCOMPARE(item->commentsLink(), link);
}

void tst_Mapping::authors_data()
{
    QTest::addColumn<QByteArray>("itemChildren");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("none");

    QTest::newRow("address-and-name") << QByteArray("<author>jane@example.org (Jane Doe)</author>")
                                      << u"Jane Doe"_s << u"jane@example.org"_s << false;
    QTest::newRow("creator-name-only")
        << QByteArray("<dc:creator>Jane Doe</dc:creator>") << u"Jane Doe"_s << QString() << false;
    // XML parsing turns the text into Fish &amp; Co, and the person parser then decodes the entity
    // that is left. There is no address, so the email stays null.
    QTest::newRow("entity-in-name")
        << QByteArray("<author>Fish &amp;amp; Co</author>") << u"Fish & Co"_s << QString() << false;
    // Blank text creates no person at all, so callers get an empty list and not an author without
    // a name.
    QTest::newRow("white-space-only")
        << QByteArray("<author>  </author>") << QString() << QString() << true;
    QTest::newRow("missing") << QByteArray() << QString() << QString() << true;
}

void tst_Mapping::authors()
{
    QFETCH(QByteArray, itemChildren);
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(bool, none);
    const Orvelle::ItemPtr item = firstItem(itemChildren);
    QVERIFY(item);
    const QList<Orvelle::PersonPtr> authors = item->authors();
    // With no author there is no first element to look at, so the test has to stop here.
    if (none) {
        QVERIFY(authors.isEmpty());
        return;
    }
    QCOMPARE(authors.size(), 1);
    QCOMPARE(authors.first()->name(), name);
    QCOMPARE(authors.first()->email(), email);
    QCOMPARE(authors.first()->email().isNull(), email.isNull());
    QVERIFY(authors.first()->uri().isNull());
}

void tst_Mapping::channelFields()
{
    // The channel title is trimmed but keeps its bare ampersand, whereas the description, like an
    // item's plain text, is escaped for HTML.
    const Orvelle::FeedPtr feed
        = parseBytes(channel("<title> AT&amp;T news </title><description>a &lt; b</description>"
                             "<managingEditor>ed@example.org (Ed)</managingEditor>"
                             "<webMaster>web@example.org</webMaster>"));
    QVERIFY(feed);
    QCOMPARE(feed->title(), u"AT&T news"_s); // taken as written, not normalised
    QCOMPARE(feed->description(), u"a &lt; b"_s);
    // Neither managingEditor nor webMaster is reported as an author of the feed.
    QVERIFY(feed->authors().isEmpty());
    QVERIFY(feed->link().isNull());

    // Without an image element the getter still returns an object, whose isNull() is true. Callers
    // can read its fields without checking the pointer first.
    const Orvelle::ImagePtr image = feed->image();
    QVERIFY(image);
    QVERIFY(image->isNull());
    const Orvelle::ImagePtr icon = feed->icon();
    QVERIFY(icon);
    QVERIFY(icon->isNull());
    QVERIFY(icon->url().isNull());

    const Orvelle::FeedPtr withImage = parseBytes(
        channel("<image><url>http://a.example/i.png</url><title>I</title>"
                "<link>http://a.example/</link><width>x</width><height>40</height></image>"));
    QVERIFY(withImage);
    const Orvelle::ImagePtr full = withImage->image();
    QVERIFY(!full->isNull());
    QCOMPARE(full->url(), u"http://a.example/i.png"_s);
    // The width is not a number, so the default of 88 applies. The height is read on its own and
    // keeps its 40.
    QCOMPARE(full->width(), 88u);
    QCOMPARE(full->height(), 40u);
    QVERIFY(full->description().isNull());
    // An image element does not serve as the icon as well.
    QVERIFY(withImage->icon()->isNull());
}

void tst_Mapping::categoriesAndProperties()
{
    const Orvelle::FeedPtr feed = parseBytes(oneItem(
        "<category domain=\"http://a.example/tags\">One</category><dc:creator>C</dc:creator>"));
    QVERIFY(feed);
    // The item's category must not show up on the channel.
    QVERIFY(feed->categories().isEmpty());
    const Orvelle::ItemPtr item = feed->items().first();
    const QList<Orvelle::CategoryPtr> categories = item->categories();
    QCOMPARE(categories.size(), 1);
    QCOMPARE(categories.first()->term(), u"One"_s);
    // The scheme is taken from the domain attribute; the channel categories below have no such
    // attribute, and their scheme is null.
    QCOMPARE(categories.first()->scheme(), u"http://a.example/tags"_s);
    QVERIFY(categories.first()->label().isNull());
    QVERIFY(!categories.first()->isNull());
    // An element stays among the additional properties although the model uses it too: dc:creator
    // is also a source of authors, and category of categories.
    QVERIFY(item->additionalProperties().contains(u"http://purl.org/dc/elements/1.1/creator"_s));
    QVERIFY(item->language().isNull());

    const Orvelle::FeedPtr twoCategories
        = parseBytes(channel("<category>a</category><category>b</category>"));
    QVERIFY(twoCategories);
    const QList<Orvelle::CategoryPtr> channelCategories = twoCategories->categories();
    QCOMPARE(channelCategories.size(), 2);
    QCOMPARE(channelCategories.at(1)->term(), u"b"_s);
    QVERIFY(channelCategories.at(1)->scheme().isNull());
    QCOMPARE(twoCategories->additionalProperties().count(u"category"_s), 2);
}

void tst_Mapping::enclosures()
{
    const Orvelle::ItemPtr item = firstItem(
        "<enclosure url=\"http://a.example/1.mp3\" length=\"24986239\" type=\"audio/mpeg\"/>"
        "<enclosure/><enclosure url=\"http://a.example/video.mp4\" length=\"4500000000\"/>");
    QVERIFY(item);
    const QList<Orvelle::EnclosurePtr> list = item->enclosures();
    // The enclosure without attributes is kept, so positions in the list match the elements in the
    // document.
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0)->url(), u"http://a.example/1.mp3"_s);
    QCOMPARE(list.at(0)->type(), u"audio/mpeg"_s);
    QCOMPARE(list.at(0)->length(), Q_INT64_C(24986239));
    QVERIFY(list.at(0)->title().isNull());
    // Even without an address the object counts as real; just its url is null and its length 0.
    QVERIFY(!list.at(1)->isNull());
    QVERIFY(list.at(1)->url().isNull());
    QCOMPARE(list.at(1)->length(), Q_INT64_C(0));
    // The size is above 4294967295, so it would not survive a 32-bit type on its way through the
    // model.
    QCOMPARE(list.at(2)->length(), Q_INT64_C(4500000000)); // a 4.5 GB video keeps its size
}

void tst_Mapping::itemsAreNewObjectsEachCall()
{
    const Orvelle::FeedPtr feed = parseBytes(oneItem("<title>t</title>"));
    QVERIFY(feed);
    // Both lists stay alive during the comparison, so a second object cannot happen to reuse the
    // address of the first. Callers must not rely on pointer identity to recognise an item and can
    // compare ids or contents instead.
    const QList<Orvelle::ItemPtr> first = feed->items();
    const QList<Orvelle::ItemPtr> second = feed->items();
    QCOMPARE(first.size(), 1);
    QVERIFY(first.first() != second.first());
    QCOMPARE(first.first()->debugInfo(), second.first()->debugInfo());
    // Images are created anew on each call as well.
    QVERIFY(feed->image() != feed->image());
}

namespace {

// Overrides the RSS 2 hook alone, so visit() returning true shows that the item was dispatched as
// an RSS 2 item.
class Rss2ItemVisitor : public Orvelle::SpecificItemVisitor
{
public:
    bool visitRSS2Item(Orvelle::RSS2::Item *) override { return true; }
};

} // namespace

void tst_Mapping::specificItemIsRSS2Item()
{
    const Orvelle::ItemPtr item = firstItem("<title>t</title>");
    QVERIFY(item);
    const Orvelle::SpecificItemPtr specific = item->specificItem();
    QVERIFY(specific);
    Rss2ItemVisitor visitor;
    QVERIFY(visitor.visit(specific.data()));
    // The first object is still held, so a different pointer proves that the second call made a
    // new one.
    QVERIFY(item->specificItem() != specific);
}

// Checks that a feed does not depend on the source it was parsed from. The inner block ends the
// life of the source before any value is read, so a feed that merely pointed into it would fail
// here.
void tst_Mapping::feedOutlivesSource()
{
    Orvelle::FeedPtr feed;
    {
        const Orvelle::DocumentSource source(
            oneItem("<title>kept</title><guid>g</guid>"), QString());
        feed = Orvelle::parse(source, QString());
    }
    QVERIFY(feed);
    // Items are requested after the source has gone, so they too must be built from what the feed
    // itself holds.
    const QList<Orvelle::ItemPtr> items = feed->items();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first()->title(), u"kept"_s);
    QCOMPARE(items.first()->id(), u"g"_s);
}

void tst_Mapping::latin1Document()
{
    // The bytes are Latin-1 and not valid UTF-8, so the parser has to follow the encoding in the
    // XML declaration. The literal is split before the last e because a hex escape takes in all
    // hex digits that follow, and \xe9e would be read as one number.
    const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                             "<rss version=\"2.0\"><channel><title>Caf\xe9</title><item>"
                             "<title>Cr\xe8me br\xfbl\xe9"
                             "e</title></item></channel></rss>";
    const Orvelle::FeedPtr feed = parseBytes(bytes);
    QVERIFY(feed);
    QCOMPARE(feed->title(), u"Caf\u00e9"_s);
    // The Unicode escape takes exactly four digits, so the e after it needs no split.
    QCOMPARE(feed->items().first()->title(), u"Cr\u00e8me br\u00fbl\u00e9e"_s);
}

// Whole documents of each version, compared with their golden abstract dumps.
void tst_Mapping::wholeFeed_data()
{
    // The column holds the stem of a file name. Each row needs a document ending in .xml and its
    // expected dump ending in .feed.dump.
    QTest::addColumn<QString>("name");
    QTest::newRow("rss-0.91") << u"rss-0.91"_s;
    QTest::newRow("rss-0.92") << u"rss-0.92"_s;
    QTest::newRow("rss-2.0") << u"rss-2.0"_s;
    QTest::newRow("rss-root-version-0.90") << u"rss-0.90"_s;
    QTest::newRow("real-world-quirks") << u"real-world-quirks"_s;
}

void tst_Mapping::wholeFeed()
{
    QFETCH(QString, name);
    const QByteArray bytes = readTestData(name + u".xml"_s);
    // The name is printed on failure, so it is clear which file could not be read.
    QVERIFY2(!bytes.isEmpty(), qPrintable(name));
    const QByteArray expected = readTestData(name + u".feed.dump"_s);
    QVERIFY2(!expected.isEmpty(), qPrintable(name));
    const Orvelle::FeedPtr feed = parseBytes(bytes);
    QVERIFY(feed);
    // The dump is compared as one text, so a change to its format or to a mapped value calls for
    // new expected files.
    QCOMPARE(feed->debugInfo(), QString::fromUtf8(expected));
}

// Creates main() without a GUI application. The moc output has to be included here because the
// test class lives in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Mapping)
#include "tst_mapping.moc"
