/*
 * Checks the JSON Feed classes in two ways. Fixture files go through the parser and are compared
 * with stored dumps or member by member. Small JSON texts are wrapped directly in the classes,
 * without the parser, to show how the accessors treat members that are missing or of the wrong
 * type. Together they fix one rule: a bad member reads as absent and does not spoil its
 * neighbours.
 */
#include "jsontest.h"
#include "support/fixtures.h"
#include <Orvelle/json/attachment.h>
#include <Orvelle/json/author.h>
#include <Orvelle/json/document.h>
#include <Orvelle/json/hub.h>
#include <Orvelle/json/item.h>
#include <Orvelle/json/parser.h>
#include <Orvelle/model/feed.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Goes around the parser, so even objects that are no valid feed can be examined. A syntax error
// in the text is not reported: fromJson() then gives a null document, and its object() is empty.
Orvelle::JSON::Document document(const QByteArray &json)
{
    return Orvelle::JSON::Document(QJsonDocument::fromJson(json).object());
}

} // namespace

class tst_Document : public QObject
{
    Q_OBJECT

private slots:
    void dumps_data();
    void dumps();
    void members();
    void wrongTypes();
    void nullObjects();
};

void tst_Document::dumps_data()
{
    QTest::addColumn<QString>("fixture");
    // Each name stands for three files: the feed itself in .json, and the expected texts in
    // .document.dump and .feed.dump. A new row needs all three.
    QTest::newRow("version-1-blog") << u"version-1-blog"_s;
    QTest::newRow("version-1.1-podcast") << u"version-1.1-podcast"_s;
    QTest::newRow("microblog") << u"microblog"_s;
}

// The format's own dump and the abstract one, against the expected files beside the fixture.
void tst_Document::dumps()
{
    QFETCH(QString, fixture);
    const Orvelle::FeedPtr feed
        = JsonTest::parseBytes(TestSupport::readTestData(fixture + u".json"_s));
    QVERIFY(feed);
    const QByteArray documentDump = TestSupport::readTestData(fixture + u".document.dump"_s);
    const QByteArray feedDump = TestSupport::readTestData(fixture + u".feed.dump"_s);
    // Without these checks an empty expected file would match an empty dump.
    QVERIFY(!documentDump.isEmpty());
    QVERIFY(!feedDump.isEmpty());
    // The whole text is compared, so any change to the output of debugInfo() needs new expected
    // files.
    QCOMPARE(feed->specificDocument()->debugInfo(), QString::fromUtf8(documentDump));
    QCOMPARE(feed->debugInfo(), QString::fromUtf8(feedDump));
}

void tst_Document::members()
{
    const QByteArray bytes = TestSupport::readTestData(u"version-1.1-podcast.json"_s);
    // Calls the format's own parser to get at its document class. The cast gives a null pointer if
    // the result is of another class, which the next check catches.
    const auto doc = Orvelle::JSON::Parser()
                         .parse(Orvelle::DocumentSource(bytes, QString()))
                         .dynamicCast<Orvelle::JSON::Document>();
    QVERIFY(doc);
    QVERIFY(doc->isValid());
    QCOMPARE(doc->version(), u"https://jsonfeed.org/version/1.1"_s);
    QCOMPARE(doc->nextUrl(), u"https://tides.example.com/feed.json?page=2"_s);
    QCOMPARE(doc->feedUrl(), u"https://tides.example.com/feed.json"_s);
    QVERIFY(!doc->expired());
    QCOMPARE(doc->author().name(), u"Ines Tide"_s);
    QCOMPARE(doc->authors().size(), 2);
    QCOMPARE(doc->hubs().size(), 1);
    QCOMPARE(doc->hubs().value(0).type(), u"WebSub"_s);
    // The underlying JSON object stays reachable, so extension members such as this one can be
    // read from it.
    QVERIFY(doc->object().contains(u"_podcast"_s));

    const QList<Orvelle::JSON::Item> items = doc->items();
    QCOMPARE(items.size(), 2);
    const Orvelle::JSON::Item episode = items.first();
    QCOMPARE(episode.bannerImage(), u"https://tides.example.com/12-wide.jpg"_s);
    QCOMPARE(episode.dateModified(), 1616315400u);
    QCOMPARE(episode.tags(), (QStringList { u"moon"_s, u"tides"_s }));
    const QList<Orvelle::JSON::Attachment> attachments = episode.attachments();
    QCOMPARE(attachments.size(), 2);
    QCOMPARE(attachments.at(1).mimeType(), u"audio/x-m4a"_s);
    QCOMPARE(attachments.at(1).sizeInBytes(), 19650221);
    QCOMPARE(attachments.at(1).durationInSeconds(), 3112.0);
    QCOMPARE(items.at(1).externalUrl(), u"https://elsewhere.example.net/story"_s);

    // The fixture is not expired, so the true case needs a document of its own.
    QVERIFY(document(R"({"expired": true})").expired());
    // Sizes beyond 32 bits are kept here; only the abstract enclosure's int cannot hold them.
    QCOMPARE(Orvelle::JSON::Attachment(QJsonDocument::fromJson(R"({"size_in_bytes": 5000000000})")
                                           .object())
                 .sizeInBytes(),
        Q_INT64_C(5000000000));
}

// Every member of another type than the format's reads as absent, and the dump holds only
// what is there.
void tst_Document::wrongTypes()
{
    // Every known member is present but has the wrong type. The two arrays also mix objects with
    // other values, to show that one bad entry does not discard the rest.
    const Orvelle::JSON::Document doc = document(R"({
        "version": 1, "title": [], "home_page_url": {}, "feed_url": true, "description": 2,
        "user_comment": null, "next_url": 3, "icon": 4, "favicon": 5, "language": 6,
        "expired": "true", "author": "Jo", "authors": "Jo", "hubs": {"url": "h"},
        "items": [1, "two", null, [], {"id": [], "url": 1, "external_url": 2, "title": 3,
            "content_html": 4, "content_text": 5, "summary": 6, "image": 7, "banner_image": 8,
            "date_published": 9, "date_modified": 10, "author": [], "authors": {}, "tags": "t",
            "language": 11, "attachments": [1, {"url": 2, "mime_type": 3, "title": 4,
            "size_in_bytes": "5", "duration_in_seconds": "6"}]}]})");
    QVERIFY(!doc.isValid());
    QVERIFY(doc.title().isNull());
    QVERIFY(doc.version().isNull());
    QVERIFY(doc.homePageUrl().isNull());
    // The string "true" is not converted to a boolean.
    QVERIFY(!doc.expired());
    QVERIFY(doc.author().isNull());
    QVERIFY(doc.authors().isEmpty());
    QVERIFY(doc.hubs().isEmpty());
    const QList<Orvelle::JSON::Item> items = doc.items();
    // Of the five entries the number, the string, the null and the array are skipped. The object
    // stays, although none of its members can be used.
    QCOMPARE(items.size(), 1);
    const Orvelle::JSON::Item item = items.first();
    QVERIFY(item.id().isNull());
    QVERIFY(item.url().isNull());
    QVERIFY(item.contentHtml().isNull());
    // The number 9 is not taken as a time; 0 means that there is no date.
    QCOMPARE(item.datePublished(), 0u);
    QVERIFY(item.author().isNull());
    QVERIFY(item.tags().isEmpty());
    // The same filter applies one level down: the 1 is dropped and the object is kept.
    QCOMPARE(item.attachments().size(), 1);
    const Orvelle::JSON::Attachment attachment = item.attachments().first();
    QVERIFY(attachment.url().isNull());
    // Numbers written as strings are not converted either: "5" reads as 0.
    QCOMPARE(attachment.sizeInBytes(), 0);
    QCOMPARE(attachment.durationInSeconds(), 0.0);
    // Only the frames of the nested objects are left. Members that read as absent print no line,
    // not even an empty one, and the unusable authors and hubs print no frame.
    QCOMPARE(doc.debugInfo(),
        u"### Document: ###################\n"
        "### Item: ###################\n"
        "### Attachment: ###################\n"
        "### Attachment end ################\n"
        "### Item end ################\n"
        "### Document end ################\n"_s);
}

void tst_Document::nullObjects()
{
    // Null means built without any JSON object. An author made from an empty object has no members
    // but is not null.
    QVERIFY(Orvelle::JSON::Author().isNull());
    QVERIFY(!Orvelle::JSON::Author(QJsonObject()).isNull());
    QVERIFY(!Orvelle::JSON::Document().isValid());
    // Accessors may be called on a default-constructed item and give null strings.
    QVERIFY(Orvelle::JSON::Item().id().isNull());
    // Copies share one object.
    const Orvelle::JSON::Hub hub(QJsonDocument::fromJson(R"({"url": "u"})").object());
    const Orvelle::JSON::Hub copy = hub;
    QCOMPARE(copy.url(), u"u"_s);
}

QTEST_GUILESS_MAIN(tst_Document)
#include "tst_document.moc"
