/*
 * Checks how JSON Feed documents map onto the library's abstract feed and item classes. The
 * table-driven tests take rows of raw JSON members, wrap them into a small feed with
 * JsonTest::feedJson, parse it, and turn the one field under test into text with feedField or
 * itemField, so that one comparison serves strings, dates and lists alike. The remaining tests
 * read fixture files or build feeds in place to cover author fallback, members left over as DOM
 * elements, and objects that outlive their feed. QTest runs each _data slot before the test of the
 * same name, and the tests share no state.
 */
#include "jsontest.h"
#include "support/fixtures.h"
#include <Orvelle/core/specificitemvisitor.h>
#include <Orvelle/json/item.h>
#include <Orvelle/model/category.h>
#include <Orvelle/model/enclosure.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/image.h>
#include <Orvelle/model/item.h>
#include <Orvelle/model/person.h>

#include <QCryptographicHash>
#include <QTest>

using namespace Qt::StringLiterals;
using Orvelle::FeedPtr;
using Orvelle::ItemPtr;

namespace {

// Lists as text; an empty list is an empty, not a null, string.
QString joined(const QStringList &parts)
{
    // The isNull checks in feedFields and itemFields would tell a null result from the u""_s that
    // rows such as authors-none expect.
    return parts.isEmpty() ? u""_s : parts.join(u'|');
}

// Gives "name <uri>" for each person in list order, parted by "|". A person without a uri keeps
// the empty brackets, as in "Sam <>", so a missing uri shows in the comparison.
QString persons(const QList<Orvelle::PersonPtr> &list)
{
    QStringList parts;
    for (const Orvelle::PersonPtr &person : list)
        parts.append(person->name() + u" <"_s + person->uri() + u">"_s);
    return joined(parts);
}

// One abstract field as text; a null string stays null so that rows can tell absent from empty.
QString feedField(const FeedPtr &feed, const QString &field)
{
    // The row's field column picks the getter. image() and icon() are dereferenced directly, so
    // the rows for a missing picture rely on a non-null object whose url() is null.
    if (field == u"title")
        return feed->title();
    if (field == u"link")
        return feed->link();
    if (field == u"description")
        return feed->description();
    if (field == u"language")
        return feed->language();
    if (field == u"copyright")
        return feed->copyright();
    if (field == u"image")
        return feed->image()->url();
    if (field == u"icon")
        return feed->icon()->url();
    if (field == u"authors")
        return persons(feed->authors());
    // Not null on purpose: a mistyped field name would otherwise match the rows that expect an
    // absent value and pass unnoticed.
    return u"unknown field"_s;
}

// The item counterpart of feedField. Strings pass through with their null state; numbers and lists
// become text that is never null, so their rows expect "0" or "" where nothing was found.
QString itemField(const ItemPtr &item, const QString &field)
{
    if (field == u"title")
        return item->title();
    if (field == u"link")
        return item->link();
    if (field == u"description")
        return item->description();
    if (field == u"content")
        return item->content();
    if (field == u"id")
        return item->id();
    if (field == u"language")
        return item->language();
    // Seconds since 1970 in UTC, with 0 standing for no date.
    if (field == u"datePublished")
        return QString::number(item->datePublished());
    if (field == u"dateUpdated")
        return QString::number(item->dateUpdated());
    if (field == u"authors")
        return persons(item->authors());
    if (field == u"categories") {
        QStringList terms;
        // Term, scheme and label with slashes between them; a tag fills just the term, so "a"
        // becomes "a//".
        for (const Orvelle::CategoryPtr &category : item->categories())
            terms.append(category->term() + u"/"_s + category->scheme() + u"/"_s + category->label());
        return joined(terms);
    }
    if (field == u"enclosures") {
        QStringList parts;
        // Five parts joined by single spaces, and empty ones still take their place: without type
        // and title, "y.mp3" reads "y.mp3   0 0" with three spaces in a row.
        for (const Orvelle::EnclosurePtr &enclosure : item->enclosures()) {
            parts.append(QStringList { enclosure->url(), enclosure->type(), enclosure->title(),
                QString::number(enclosure->length()), QString::number(enclosure->duration()) }
                             .join(u' '));
        }
        return joined(parts);
    }
    if (field == u"comments") {
        return QStringList { QString::number(item->commentsCount()), item->commentsLink(),
            item->commentsFeed(), item->commentPostUri() }
            .join(u'|');
    }
    return u"unknown field"_s;
}

// Builds the expected generated id apart from the library: "hash:" and the hex MD5 of the UTF-8
// bytes. Callers pass the texts already joined in the order title, summary, link, content, with no
// separator, so a change of that order in the library fails the rows.
QString hashId(const QString &texts)
{
    return u"hash:"_s
        + QString::fromLatin1(
            QCryptographicHash::hash(texts.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Shows that the format-specific object behind an abstract item is a JSON one: visit() has to
// arrive at visitJSONItem and hand back its true, and the stored id proves it is the same item.
class ItemVisitor : public Orvelle::SpecificItemVisitor
{
public:
    bool visitJSONItem(Orvelle::JSON::Item *item) override
    {
        id = item->id();
        return true;
    }
    QString id;
};

} // namespace

class tst_Mapping : public QObject
{
    Q_OBJECT

private slots:
    // QTest finds the rows for a test by the _data suffix, so a test and its data slot must be
    // renamed together.
    void feedFields_data();
    void feedFields();
    void itemFields_data();
    void itemFields();
    void version1AuthorFallback();
    void additionalProperties();
    void additionalPropertyValues_data();
    void additionalPropertyValues();
    void specificItemAndLifetime();
};

void tst_Mapping::feedFields_data()
{
    // Each row must stream its values in this order and with these exact types, and the QFETCH
    // names in feedFields must match the column names.
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // A null string, for a field that the feed does not supply. It differs from u""_s, which
    // stands for a member that is there but empty.
    const QString absent;
    // The title is plain text in JSON but HTML in the model: outer blanks are trimmed and markup
    // characters escaped. It also replaces the default "T", being the later duplicate.
    QTest::newRow("title-escaped") << QByteArray(R"("title": " Tom & <Jerry> ")") << u"title"_s
                                   << u"Tom &amp; &lt;Jerry&gt;"_s;
    QTest::newRow("link") << QByteArray(R"("home_page_url": "https://a.example/")") << u"link"_s
                          << u"https://a.example/"_s;
    // A value of the wrong type reads as absent; the string inside the array is not picked out.
    QTest::newRow("link-not-a-string")
        << QByteArray(R"("home_page_url": ["https://a.example/"])") << u"link"_s << absent;
    QTest::newRow("link-absent") << QByteArray() << u"link"_s << absent;
    QTest::newRow("feed_url-is-not-the-link")
        << QByteArray(R"("feed_url": "https://a.example/f.json")") << u"link"_s << absent;
    QTest::newRow("description-escaped") << QByteArray(R"("description": "Cats & mice")")
                                         << u"description"_s << u"Cats &amp; mice"_s;
    QTest::newRow("description-not-a-string")
        << QByteArray(R"("description": 12)") << u"description"_s << absent;
    QTest::newRow("language") << QByteArray(R"("language": "de-CH")") << u"language"_s
                              << u"de-CH"_s;
    QTest::newRow("language-not-a-string")
        << QByteArray(R"("language": true)") << u"language"_s << absent;
    QTest::newRow("copyright-never") << QByteArray(R"("copyright": "(c) me")") << u"copyright"_s
                                     << absent;
    QTest::newRow("image-from-icon") << QByteArray(R"("icon": "https://a.example/512.png")")
                                     << u"image"_s << u"https://a.example/512.png"_s;
    // The fallback runs one way: icon() takes "icon" when there is no favicon, but image() does
    // not take "favicon".
    QTest::newRow("image-not-from-favicon")
        << QByteArray(R"("favicon": "https://a.example/64.png")") << u"image"_s << absent;
    QTest::newRow("icon-from-favicon")
        << QByteArray(R"("favicon": "https://a.example/64.png", "icon": "https://a.example/512.png")")
        << u"icon"_s << u"https://a.example/64.png"_s;
    QTest::newRow("icon-falls-back-to-icon")
        << QByteArray(R"("icon": "https://a.example/512.png")") << u"icon"_s
        << u"https://a.example/512.png"_s;
    // An empty favicon counts as missing and lets the fallback through, unlike an empty
    // content_html among the item rows.
    QTest::newRow("icon-empty-favicon")
        << QByteArray(R"("favicon": "", "icon": "https://a.example/512.png")") << u"icon"_s
        << u"https://a.example/512.png"_s;
    QTest::newRow("icon-not-a-string") << QByteArray(R"("favicon": {}, "icon": 3)") << u"icon"_s
                                       << absent;
    QTest::newRow("authors-1.1")
        << QByteArray(R"("authors": [{"name": "Jo", "url": "https://jo.example/"}, {"name": "Sam"}])")
        << u"authors"_s << u"Jo <https://jo.example/>|Sam <>"_s;
    QTest::newRow("authors-skip-non-objects")
        << QByteArray(R"("authors": ["Jo", 3, null, {"name": "Sam"}])") << u"authors"_s
        << u"Sam <>"_s;
    QTest::newRow("author-1.0") << QByteArray(R"("author": {"name": "Jo", "avatar": "a.png"})")
                                << u"authors"_s << u"Jo <>"_s;
    QTest::newRow("authors-win-over-author")
        << QByteArray(R"("author": {"name": "Old"}, "authors": [{"name": "New"}])")
        << u"authors"_s << u"New <>"_s;
    // An empty array does not hide the older member; "authors" wins when it yields a person.
    QTest::newRow("author-when-authors-empty")
        << QByteArray(R"("authors": [], "author": {"name": "Old"})") << u"authors"_s
        << u"Old <>"_s;
    // Both members have the wrong shape, an object for an array and a string for an object, so the
    // list is empty and joined gives u""_s.
    QTest::newRow("authors-not-an-array")
        << QByteArray(R"("authors": {"name": "Jo"}, "author": "Jo")") << u"authors"_s << u""_s;
}

void tst_Mapping::feedFields()
{
    QFETCH(QByteArray, members);
    QFETCH(QString, field);
    QFETCH(QString, expected);

    const FeedPtr feed = JsonTest::parseBytes(JsonTest::feedJson(members));
    QVERIFY(feed);
    const QString actual = feedField(feed, field);
    QCOMPARE(actual, expected);
    // QCOMPARE treats a null and an empty QString as equal, so this second check is what separates
    // an absent member from an empty one.
    QCOMPARE(actual.isNull(), expected.isNull());
}

void tst_Mapping::itemFields_data()
{
    // Members for the feed come first, so that a row can set feed-wide authors or a language for
    // the item to inherit or override.
    QTest::addColumn<QByteArray>("feedMembers");
    QTest::addColumn<QByteArray>("itemMembers");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    const QString absent;
    const QByteArray none;
    // The typed parameters turn raw literals into QByteArray and keep the column order in one
    // place. Streaming a bare literal into a row would store a QString, which does not fit the
    // first two columns.
    const auto row = [](const char *name, const QByteArray &feed, const QByteArray &item,
                         const QString &field, const QString &expected) {
        QTest::newRow(name) << feed << item << field << expected;
    };

    // Unlike a title, an id keeps its outer blanks, as it has to match exactly.
    row("id-string", none, R"("id": " a-1 ")", u"id"_s, u" a-1 "_s);
    row("id-integer", none, R"("id": 42)", u"id"_s, u"42"_s);
    row("id-negative", none, R"("id": -7)", u"id"_s, u"-7"_s);
    // Beyond 2^53 a double would change the last digits.
    row("id-integer-beyond-double", none, R"("id": 9007199254740993)", u"id"_s,
        u"9007199254740993"_s);
    row("id-fraction", none, R"("id": 1.25)", u"id"_s, u"1.25"_s);
    // Written out in full digits, so the id does not depend on how the number was spelled;
    // likewise 3.0 below gives the same id as 3.
    row("id-exponent-as-decimal", none, R"("id": 1e20)", u"id"_s,
        u"100000000000000000000"_s);
    row("id-integral-double", none, R"("id": 3.0)", u"id"_s, u"3"_s);
    // An empty id counts as none, and the hash then covers the one text present, the title "x".
    row("id-empty-is-generated", none, R"("id": "", "title": "x")", u"id"_s, hashId(u"x"_s));
    // Fixes the order of the hashed texts and that the title goes in unescaped, as "A & B" and not
    // "A &amp; B".
    row("id-absent-is-generated", none,
        R"("title": "A & B", "summary": "s", "url": "https://a.example/1", "content_text": "c")",
        u"id"_s, hashId(u"A & Bshttps://a.example/1c"_s));
    // The texts as written: HTML as it is, plain text without its conversion.
    row("id-generated-from-html", none, R"("content_html": "<p>a</p>", "content_text": "b")",
        u"id"_s, hashId(u"<p>a</p>"_s));
    // The raw literal passes backslash and n on to the JSON parser, which makes a newline of them;
    // the expected text has that newline from C++.
    row("id-generated-from-text", none, R"("content_text": "a & b\nc")", u"id"_s,
        hashId(u"a & b\nc"_s));
    // Booleans and objects are not turned into an id, and with no other texts in the item the hash
    // is taken over nothing.
    row("id-boolean-is-generated", none, R"("id": true)", u"id"_s, hashId(QString()));
    row("id-object-is-generated", none, R"("id": {"v": 1})", u"id"_s, hashId(QString()));

    row("title-escaped", none, R"("title": "1 < 2 & \"quotes\"")", u"title"_s,
        u"1 &lt; 2 &amp; &quot;quotes&quot;"_s);
    row("title-absent", none, R"("id": "1")", u"title"_s, absent);
    // Here the isNull check in itemFields matters: an empty title must stay apart from the absent
    // one above.
    row("title-empty", none, R"("title": "")", u"title"_s, u""_s);
    row("title-not-a-string", none, R"("title": 5)", u"title"_s, absent);

    row("link-url", none, R"("url": "https://a.example/1")", u"link"_s, u"https://a.example/1"_s);
    row("link-url-over-external", none,
        R"("url": "https://a.example/1", "external_url": "https://b.example/")", u"link"_s,
        u"https://a.example/1"_s);
    row("link-external-without-url", none, R"("external_url": "https://b.example/")", u"link"_s,
        u"https://b.example/"_s);
    // The url has to be a non-empty string to win; empty here and a number in the next row, it
    // gives way to external_url.
    row("link-external-beside-empty-url", none,
        R"("url": "", "external_url": "https://b.example/")", u"link"_s, u"https://b.example/"_s);
    row("link-external-beside-url-of-wrong-type", none,
        R"("url": 1, "external_url": "https://b.example/")", u"link"_s, u"https://b.example/"_s);
    row("link-absent", none, R"("id": "1")", u"link"_s, absent);

    row("description-summary-escaped", none, R"("summary": "a <b>")", u"description"_s,
        u"a &lt;b&gt;"_s);
    row("description-not-a-string", none, R"("summary": ["a"])", u"description"_s, absent);

    row("content-html-as-written", none, R"("content_html": "<p>x</p>", "content_text": "y")",
        u"content"_s, u"<p>x</p>"_s);
    // Plain text becomes HTML: "&" and "<" are escaped and the newline turns into a br element,
    // while ">" stays as it is, unlike in titles.
    row("content-text-as-html", none, R"("content_text": "a & b\nc <d>")", u"content"_s,
        u"a &amp; b<br/>c &lt;d>"_s);
    // For content the presence of a string decides, not its length, so the empty HTML hides the
    // text. HTML of the wrong type, in the next row, does not.
    row("content-empty-html-still-wins", none, R"("content_html": "", "content_text": "y")",
        u"content"_s, u""_s);
    row("content-html-of-wrong-type", none, R"("content_html": 3, "content_text": "y")",
        u"content"_s, u"y"_s);
    row("content-absent", none, R"("id": "1")", u"content"_s, absent);

    // 14:04 at five hours behind UTC is 19:04 UTC, the same second as in the next row.
    row("published", none, R"("date_published": "2010-02-07T14:04:00-05:00")",
        u"datePublished"_s, u"1265569440"_s);
    // Either date stands in for the other when just one is given.
    row("published-gives-updated", none, R"("date_published": "2010-02-07T19:04:00Z")",
        u"dateUpdated"_s, u"1265569440"_s);
    // Exactly one day later than the published date: 1265569440 + 86400 = 1265655840.
    row("modified", none,
        R"("date_published": "2010-02-07T19:04:00Z", "date_modified": "2010-02-08T19:04:00Z")",
        u"dateUpdated"_s, u"1265655840"_s);
    row("modified-gives-published", none, R"("date_modified": "2010-02-08T19:04:00Z")",
        u"datePublished"_s, u"1265655840"_s);
    row("date-unreadable", none, R"("date_published": "yesterday")", u"datePublished"_s, u"0"_s);
    // The number would be the right second count, but dates are read from strings alone.
    row("date-not-a-string", none, R"("date_published": 1265569440)", u"datePublished"_s,
        u"0"_s);

    // An item's own authors replace those of the feed; the two lists are not merged.
    row("authors-own", R"("authors": [{"name": "Feed"}])",
        R"("authors": [{"name": "Jo", "url": "https://jo.example/"}])", u"authors"_s,
        u"Jo <https://jo.example/>"_s);
    row("authors-own-1.0", R"("authors": [{"name": "Feed"}])", R"("author": {"name": "Jo"})",
        u"authors"_s, u"Jo <>"_s);
    row("authors-from-feed", R"("authors": [{"name": "Feed"}])", R"("id": "1")", u"authors"_s,
        u"Feed <>"_s);
    // The item's author is a bare string, not an object, so it counts as none and the feed's
    // person is used.
    row("authors-from-feed-1.0", R"("author": {"name": "Feed"})", R"("author": "Jo")",
        u"authors"_s, u"Feed <>"_s);
    row("authors-none", none, R"("id": "1")", u"authors"_s, u""_s);

    row("language-own", R"("language": "en")", R"("language": "fr")", u"language"_s, u"fr"_s);
    row("language-from-feed", R"("language": "en")", R"("id": "1")", u"language"_s, u"en"_s);
    row("language-none", none, R"("language": 4)", u"language"_s, absent);

    // The number and the null are dropped, but the empty string is kept as a category with an
    // empty term, hence the final "//".
    row("categories-from-tags", none, R"("tags": ["a", 3, "b c", null, ""])", u"categories"_s,
        u"a//|b c//|//"_s);
    row("categories-tags-not-an-array", none, R"("tags": "a")", u"categories"_s, u""_s);

    row("enclosure-fields", none,
        R"("attachments": [{"url": "https://a.example/e.mp3", "mime_type": "audio/mpeg",
           "title": "Episode", "size_in_bytes": 1234, "duration_in_seconds": 3725}])",
        u"enclosures"_s, u"https://a.example/e.mp3 audio/mpeg Episode 1234 3725"_s);
    // Entries that share a title are alternatives of one file; each stays an enclosure of its own,
    // in document order.
    row("enclosure-alternatives-in-order", none,
        R"("attachments": [{"url": "a.mp3", "title": "E"}, {"url": "a.ogg", "title": "E"}])",
        u"enclosures"_s, u"a.mp3  E 0 0|a.ogg  E 0 0"_s);
    // Without a non-empty url there is nothing to link to, so the first three entries are dropped
    // and the last one remains.
    row("enclosure-needs-a-url", none,
        R"("attachments": [{"mime_type": "audio/mpeg"}, {"url": ""}, "x.mp3", {"url": "y.mp3"}])",
        u"enclosures"_s, u"y.mp3   0 0"_s);
    row("enclosure-numbers-of-wrong-type", none,
        R"("attachments": [{"url": "a", "size_in_bytes": "1234", "duration_in_seconds": true}])",
        u"enclosures"_s, u"a   0 0"_s);
    // 4500000000 is above 4294967295, the largest 32-bit value, so the length must stay 64 bits
    // wide all the way through.
    row("issue-24-enclosure-size-beyond-32-bits", none,
        R"("attachments": [{"url": "a", "size_in_bytes": 4500000000}])", u"enclosures"_s,
        u"a   4500000000 0"_s);
    // The two numbers are treated differently: a fractional size gives 0, while a duration is
    // rounded, 61.6 to 62. Negative values of either kind become 0.
    row("enclosure-negative-and-fractions", none,
        R"("attachments": [{"url": "a", "size_in_bytes": 12.5, "duration_in_seconds": 61.6},
                           {"url": "b", "size_in_bytes": -5, "duration_in_seconds": -1}])",
        u"enclosures"_s, u"a   0 62|b   0 0"_s);
    row("enclosures-not-an-array", none, R"("attachments": {"url": "a"})", u"enclosures"_s,
        u""_s);

    // A count of -1 means unknown, as opposed to 0 comments; the three links are empty.
    row("comments-none", none, R"("id": "1")", u"comments"_s, u"-1|||"_s);
}

void tst_Mapping::itemFields()
{
    QFETCH(QByteArray, feedMembers);
    QFETCH(QByteArray, itemMembers);
    QFETCH(QString, field);
    QFETCH(QString, expected);

    const FeedPtr feed = JsonTest::parseBytes(JsonTest::feedJson(feedMembers, itemMembers));
    QVERIFY(feed);
    const QList<ItemPtr> items = feed->items();
    // Stops the test before first(), which must not be called on an empty list.
    QCOMPARE(items.size(), 1);
    const QString actual = itemField(items.first(), field);
    QCOMPARE(actual, expected);
    QCOMPARE(actual.isNull(), expected.isNull());
}

void tst_Mapping::version1AuthorFallback()
{
    const FeedPtr feed
        = JsonTest::parseBytes(TestSupport::readTestData(u"version-1-blog.json"_s));
    QVERIFY(feed);
    QCOMPARE(persons(feed->authors()), u"Mara Quay <https://harbour.example.org/about>"_s);
    const QList<ItemPtr> items = feed->items();
    // Checked first, because the loop below would pass without comparing anything if the list were
    // empty.
    QCOMPARE(items.size(), 2);
    for (const ItemPtr &item : items)
        QCOMPARE(persons(item->authors()), persons(feed->authors()));

    // A 1.1 feed that keeps the old member for older readers: the new one counts.
    const FeedPtr podcast = JsonTest::parseBytes(
        TestSupport::readTestData(u"version-1.1-podcast.json"_s));
    QVERIFY(podcast);
    QCOMPARE(persons(podcast->authors()),
        u"Ines Tide <mailto:ines@tides.example.com>|Olu Shore <>"_s);
}

void tst_Mapping::additionalProperties()
{
    const FeedPtr feed = JsonTest::parseBytes(
        TestSupport::readTestData(u"version-1.1-podcast.json"_s));
    QVERIFY(feed);
    // uniqueKeys() comes back sorted, so the expected names must be too; the underscore sorts
    // before lower-case letters. "version" belongs here since it fills no field of the feed.
    QCOMPARE(feed->additionalProperties().uniqueKeys(),
        (QStringList { u"_podcast"_s, u"expired"_s, u"feed_url"_s, u"hubs"_s, u"next_url"_s,
            u"version"_s }));
    const QList<ItemPtr> items = feed->items();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0)->additionalProperties().uniqueKeys(),
        (QStringList { u"_podcast"_s, u"banner_image"_s, u"image"_s }));
    // external_url is the second item's link, so it has a field; beside a url it has none.
    QCOMPARE(items.at(1)->additionalProperties().uniqueKeys(), QStringList());
    const FeedPtr linkBlog = JsonTest::parseBytes(JsonTest::feedJson(
        QByteArray(), R"("url": "https://a.example/", "external_url": "https://b.example/")"));
    QVERIFY(linkBlog);
    const auto properties = linkBlog->items().value(0)->additionalProperties();
    QCOMPARE(properties.uniqueKeys(), QStringList { u"external_url"_s });
    QCOMPARE(properties.value(u"external_url"_s).text(), u"https://b.example/"_s);
    // With an empty url the external_url becomes the link and is used up, and the empty url itself
    // is not left over either.
    const FeedPtr emptyUrl = JsonTest::parseBytes(JsonTest::feedJson(
        QByteArray(), R"("url": "", "external_url": "https://b.example/")"));
    QVERIFY(emptyUrl);
    QVERIFY(emptyUrl->items().value(0)->additionalProperties().isEmpty());

    // Members read for a field stay out even when they are of the wrong type.
    const FeedPtr mismatched = JsonTest::parseBytes(
        JsonTest::feedJson(R"("home_page_url": 1, "user_comment": "hi")", R"("title": 1)"));
    QVERIFY(mismatched);
    // "version" comes from the frame that feedJson writes; home_page_url is missing from the list
    // although its number could not be used.
    QCOMPARE(mismatched->additionalProperties().uniqueKeys(),
        (QStringList { u"user_comment"_s, u"version"_s }));
    QVERIFY(mismatched->items().value(0)->additionalProperties().isEmpty());
}

void tst_Mapping::additionalPropertyValues_data()
{
    // A leftover member becomes a DOM element whose tag name gives the JSON type and whose text
    // gives the value.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("tagName");
    QTest::addColumn<QString>("text");

    QTest::newRow("string") << QByteArray(R"("a <b> & c")") << u"string"_s << u"a <b> & c"_s;
    QTest::newRow("integer") << QByteArray("-12") << u"number"_s << u"-12"_s;
    QTest::newRow("fraction") << QByteArray("0.5") << u"number"_s << u"0.5"_s;
    QTest::newRow("boolean") << QByteArray("false") << u"boolean"_s << u"false"_s;
    // A JSON null still yields an element, so a reader can tell it from a member that is not
    // there.
    QTest::newRow("null") << QByteArray("null") << u"null"_s << u"null"_s;
    // Arrays and objects are kept as compact JSON text, without the blanks of the source.
    QTest::newRow("array") << QByteArray(R"([1, "two", {"three": 3}])") << u"array"_s
                           << uR"([1,"two",{"three":3}])"_s;
    // The keys come out sorted, "a" before "b", whatever their order in the document.
    QTest::newRow("extension-object") << QByteArray(R"({"b": [true], "a": "x"})") << u"object"_s
                                      << uR"({"a":"x","b":[true]})"_s;
}

void tst_Mapping::additionalPropertyValues()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, tagName);
    QFETCH(QString, text);

    // Puts the same member into the feed and its item, so that one row covers both levels.
    const FeedPtr feed = JsonTest::parseBytes(
        JsonTest::feedJson(R"("_ext": )" + value, R"("_ext": )" + value));
    QVERIFY(feed);
    for (const auto &properties :
        { feed->additionalProperties(), feed->items().value(0)->additionalProperties() }) {
        // The container is a multimap, so a member added twice would show up here and not in
        // value().
        QCOMPARE(properties.count(u"_ext"_s), 1);
        const QDomElement element = properties.value(u"_ext"_s);
        QCOMPARE(element.tagName(), tagName);
        // The tag name is taken by the type, so the member's name is carried in the key attribute.
        QCOMPARE(element.attribute(u"key"_s), u"_ext"_s);
        QCOMPARE(element.text(), text);
    }
}

void tst_Mapping::specificItemAndLifetime()
{
    // Declared outside the block below so that they outlive the feed and the source bytes, which
    // are destroyed at its end.
    ItemPtr item;
    QMultiMap<QString, QDomElement> properties;
    {
        const FeedPtr feed = JsonTest::parseBytes(
            JsonTest::feedJson(R"("authors": [{"name": "Jo"}])", R"("id": 7, "_x": {"y": 1})"));
        QVERIFY(feed);
        item = feed->items().value(0);
        properties = feed->items().value(0)->additionalProperties();
    }
    // The source and the feed are gone; the item and its values are not.
    QCOMPARE(item->id(), u"7"_s);
    // This author comes from the feed, not from the item, so the fallback must still work once the
    // feed handle is gone.
    QCOMPARE(persons(item->authors()), u"Jo <>"_s);
    QCOMPARE(properties.value(u"_x"_s).text(), uR"({"y":1})"_s);
    ItemVisitor visitor;
    // The raw pointer is taken within the call, so whatever specificItem() returns stays alive
    // while visit() runs.
    QVERIFY(visitor.visit(item->specificItem().data()));
    QCOMPARE(visitor.id, u"7"_s);
}

// No test needs a window system, so a core application is enough. The moc include must follow,
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Mapping)
#include "tst_mapping.moc"
