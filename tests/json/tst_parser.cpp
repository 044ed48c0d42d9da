/*
 * Checks how raw bytes are recognised as a JSON feed and which error comes back when they are not.
 * A large table pairs byte strings with error codes, separating input that is not JSON, JSON that
 * is no feed, and a feed without its required members. The other tests call the parser and the
 * document source directly, check that a format hint does not exclude other formats, and try
 * duplicate keys, odd characters and very large values. The parse helper keeps the last error, so
 * it has to be read before the next parse.
 */
#include "jsontest.h"
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/documentvisitor.h>
#include <Orvelle/json/document.h>
#include <Orvelle/json/parser.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/item.h>

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using Orvelle::FeedPtr;

namespace {

// Handles JSON documents alone, so the result of visit() tells whether a document came from this
// parser; an RSS document gives false.
class FormatVisitor : public Orvelle::DocumentVisitor
{
public:
    bool visitJSONDocument(Orvelle::JSON::Document *document) override
    {
        version = document->version();
        return true;
    }
    QString version;
};

// The feed object is the first level, so depth - 1 pairs of brackets follow: nested(1024) writes
// 1023 of them. The depth must be at least 2, as with 1 the member would have no value and the
// JSON would be malformed.
QByteArray nested(int depth)
{
    // An extension member nested `depth` levels deep, counting the feed object as one.
    return JsonTest::feedJson(
        R"("_deep": )" + QByteArray(depth - 1, '[') + QByteArray(depth - 1, ']'));
}

bool sanitized()
{
    // It is enough that the variable is set; its value is not looked at, so setting it to 0 also
    // counts.
    return qEnvironmentVariableIsSet("ORVELLE_SANITIZED");
}

} // namespace

class tst_Parser : public QObject
{
    Q_OBJECT

private slots:
    void detection_data();
    void detection();
    void preferredFormat();
    void noXmlWarning();
    void visitor();
    void duplicateKeys();
    void unusualStrings();
    void hugeValues();
};

void tst_Parser::detection_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The error code travels as an int, a type Qt Test can store and print without further
    // registration.
    QTest::addColumn<int>("error");

    const QByteArray items = R"("items": [])";
    QTest::newRow("version-1.1") << JsonTest::feedJson(QByteArray()) << int(Orvelle::Success);
    QTest::newRow("version-1")
        << QByteArray(R"({"version": "https://jsonfeed.org/version/1", "title": "T", )" + items
               + "}")
        << int(Orvelle::Success);
    // An unknown later version is still accepted, so the address is matched by its beginning and
    // not against a fixed list. The http row below shows that the scheme is part of that
    // beginning.
    QTest::newRow("later-version")
        << QByteArray(R"({"version": "https://jsonfeed.org/version/2", "title": "T", )" + items
               + "}")
        << int(Orvelle::Success);
    // A byte order mark and white space before the first brace must not keep the bytes from being
    // taken for JSON.
    QTest::newRow("bom-and-white-space")
        << QByteArray("\xEF\xBB\xBF \r\n\t" + JsonTest::feedJson(QByteArray()))
        << int(Orvelle::Success);
    // The title has to be a string but may be empty, and so may the items.
    QTest::newRow("empty-items")
        << QByteArray(R"({"version": "https://jsonfeed.org/version/1.1", "title": "", )" + items
               + "}")
        << int(Orvelle::Success);

    // JSON, but not a feed: well-formed input that no parser takes.
    QTest::newRow("http-version")
        << QByteArray(R"({"version": "http://jsonfeed.org/version/1", "title": "T", )" + items
               + "}")
        << int(Orvelle::NoParserAccepted);
    // The version string is what marks a feed. Without it the document is not claimed at all,
    // hence NoParserAccepted and not InvalidDocument, which needs a recognised version first.
    QTest::newRow("no-version") << QByteArray(R"({"title": "T", )" + items + "}")
                                << int(Orvelle::NoParserAccepted);
    QTest::newRow("version-not-a-string")
        << QByteArray(R"({"version": 1.1, "title": "T", )" + items + "}")
        << int(Orvelle::NoParserAccepted);
    QTest::newRow("array") << QByteArray(R"([{"version": "https://jsonfeed.org/version/1.1"}])")
                           << int(Orvelle::NoParserAccepted);
    QTest::newRow("other-object") << QByteArray(R"({"type": "FeatureCollection"})")
                                  << int(Orvelle::NoParserAccepted);

    // A feed without its required members.
    QTest::newRow("no-title")
        << QByteArray(R"({"version": "https://jsonfeed.org/version/1.1", )" + items + "}")
        << int(Orvelle::InvalidDocument);
    QTest::newRow("title-not-a-string")
        << QByteArray(R"({"version": "https://jsonfeed.org/version/1.1", "title": 1, )" + items
               + "}")
        << int(Orvelle::InvalidDocument);
    QTest::newRow("no-items")
        << QByteArray(R"({"version": "https://jsonfeed.org/version/1.1", "title": "T"})")
        << int(Orvelle::InvalidDocument);
    QTest::newRow("items-not-an-array")
        << QByteArray(R"({"version": "https://jsonfeed.org/version/1.1", "title": "T", "items": {}})")
        << int(Orvelle::InvalidDocument);

    // Neither XML nor JSON.
    QTest::newRow("truncated") << JsonTest::feedJson(QByteArray()).chopped(2)
                               << int(Orvelle::NotWellFormedXml);
    // The complete feed in front does not help: the whole input must be one JSON value.
    QTest::newRow("trailing-garbage") << QByteArray(JsonTest::feedJson(QByteArray()) + " x")
                                      << int(Orvelle::NotWellFormedXml);
    QTest::newRow("plain-text") << QByteArray("version: 1.1") << int(Orvelle::NotWellFormedXml);
    // In UTF-8 the byte E9 opens a sequence of three bytes, but a quotation mark follows, so the
    // input is malformed.
    QTest::newRow("invalid-utf8")
        << JsonTest::feedJson(QByteArray(), "\"title\": \"caf\xE9\"")
        << int(Orvelle::NotWellFormedXml);
    // 1e400 is beyond the range of a double, which ends at about 1.8e308. The whole document is
    // refused, even though the number sits in an extension member.
    QTest::newRow("number-out-of-range")
        << JsonTest::feedJson(QByteArray(), R"("_size": 1e400)") << int(Orvelle::NotWellFormedXml);

    // Qt's reader takes 1024 levels and refuses more, which bounds every walk over the values.
    QTest::newRow("depth-1024") << nested(1024) << int(Orvelle::Success);
    QTest::newRow("depth-1025") << nested(1025) << int(Orvelle::NotWellFormedXml);
    // Far beyond the limit the answer must be the same error, not an exhausted stack.
    QTest::newRow("depth-100000") << nested(100000) << int(Orvelle::NotWellFormedXml);
}

void tst_Parser::detection()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, error);

    const FeedPtr feed = JsonTest::parseBytes(bytes);
    QCOMPARE(int(JsonTest::lastError()), error);
    // A feed is returned exactly when the error is Success, so callers may test either.
    QCOMPARE(bool(feed), error == Orvelle::Success);
    if (feed) {
        // The dumps walk every value, the nested ones too.
        QVERIFY(!feed->debugInfo().isEmpty());
        QVERIFY(!feed->specificDocument()->debugInfo().isEmpty());
        // The version member fills no field, so at least that one is left over in an accepted
        // feed.
        QVERIFY(feed->additionalProperties().size() >= 1);
    }
}

void tst_Parser::preferredFormat()
{
    const QByteArray rss = "<rss version='2.0'><channel><title>R</title></channel></rss>";
    // The format name is a preference and not a filter: RSS is still read when "json" is asked
    // for, and JSON when "rss2" is.
    FeedPtr feed = JsonTest::parseBytes(rss, u"json"_s);
    QVERIFY(feed);
    QCOMPARE(feed->title(), u"R"_s);

    feed = JsonTest::parseBytes(JsonTest::feedJson(QByteArray()), u"rss2"_s);
    QVERIFY(feed);
    QCOMPARE(feed->title(), u"T"_s);
    feed = JsonTest::parseBytes(JsonTest::feedJson(QByteArray()), u"json"_s);
    QVERIFY(feed);

    const Orvelle::DocumentSource source(JsonTest::feedJson(QByteArray()), QString());
    const Orvelle::JSON::Parser parser;
    QCOMPARE(parser.format(), u"json"_s);
    QVERIFY(parser.accept(source));
    QVERIFY(!parser.accept(Orvelle::DocumentSource(rss, QString())));
    // A source that is not accepted still gives a document, an invalid one.
    QVERIFY(!parser.parse(Orvelle::DocumentSource(rss, QString()))->isValid());
}

void tst_Parser::noXmlWarning()
{
    // JSON bytes never reach the XML reader, so nothing complains about a missing start tag.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    const Orvelle::DocumentSource source(JsonTest::feedJson(QByteArray()), QString());
    // Asking for the DOM is what would start the XML reader; for JSON bytes it must return a null
    // document without printing anything.
    QVERIFY(source.asDomDocument().isNull());
    QVERIFY(JsonTest::parseBytes(JsonTest::feedJson(QByteArray())));
    // JSON that nobody accepts must stay silent as well, as it could otherwise be tried as XML on
    // the way to the error.
    QVERIFY(!JsonTest::parseBytes(R"({"a": 1})"));
    // XML bytes are not read as JSON either.
    QVERIFY(Orvelle::DocumentSource("<rss/>", QString()).asJsonDocument().isNull());
}

void tst_Parser::visitor()
{
    const FeedPtr feed = JsonTest::parseBytes(JsonTest::feedJson(QByteArray()));
    QVERIFY(feed);
    FormatVisitor visitor;
    QVERIFY(visitor.visit(feed->specificDocument().data()));
    QCOMPARE(visitor.version, u"https://jsonfeed.org/version/1.1"_s);

    const FeedPtr rss = JsonTest::parseBytes("<rss version='2.0'><channel/></rss>");
    QVERIFY(rss);
    // The RSS document reaches no override in this visitor, so visit() reports false.
    QVERIFY(!FormatVisitor().visit(rss->specificDocument().data()));
}

void tst_Parser::duplicateKeys()
{
    // Of duplicate keys the last one counts, in the feed and in its items.
    const FeedPtr feed = JsonTest::parseBytes(
        JsonTest::feedJson(R"("title": "Second", "title": "Third")", R"("id": "a", "id": "b")"));
    QVERIFY(feed);
    QCOMPARE(feed->title(), u"Third"_s);
    QCOMPARE(feed->items().value(0)->id(), u"b"_s);
    // A valid value first does not save a document whose required member ends up invalid.
    QVERIFY(!JsonTest::parseBytes(JsonTest::feedJson(R"("title": null)")));
    QCOMPARE(JsonTest::lastError(), Orvelle::InvalidDocument);
}

void tst_Parser::unusualStrings()
{
    // Escapes that decode to characters XML could not carry: a NUL and a lone surrogate.
    const FeedPtr feed = JsonTest::parseBytes(JsonTest::feedJson(
        R"("description": "a\u0000b")", R"("title": "x\ud800y", "_e": "\udc00")"));
    QVERIFY(feed);
    // Comparing QStrings covers the full length, so text cut off at the NUL would be noticed.
    QCOMPARE(feed->description(), u"a\u0000b"_s);
    // The lone surrogate stays a single UTF-16 unit between x and y; dropping it would give 2.
    QCOMPARE(feed->items().value(0)->title().size(), 3);
    QVERIFY(!feed->debugInfo().isEmpty());
    QCOMPARE(feed->items().value(0)->additionalProperties().value(u"_e"_s).text().size(), 1);
}

void tst_Parser::hugeValues()
{
    // Large but within any sensible size cap; a tenth under the sanitizers.
    const int scale = sanitized() ? 1 : 10;
    const QByteArray text(scale * 1024 * 1024, 'x');
    QByteArray items;
    for (int i = 0; i < scale * 10000; ++i)
        items += R"({"id": )" + QByteArray::number(i) + "},";
    // Removes the comma after the last item, which JSON does not allow.
    items.chop(1);
    // Each '0' becomes "0," and a final 0 closes the list. At scale 10 that makes 1000001 numbers,
    // whose compact text has 2000003 characters, well over the bound checked at the end.
    const QByteArray bytes = R"({"version": "https://jsonfeed.org/version/1.1", "title": ")" + text
        + R"(", "_list": [)" + QByteArray(scale * 100000, '0').replace("0", "0,") + R"(0], "items": [)"
        + items + "]}";
    const FeedPtr feed = JsonTest::parseBytes(bytes);
    QVERIFY(feed);
    QCOMPARE(feed->title().size(), text.size());
    const QList<Orvelle::ItemPtr> list = feed->items();
    QCOMPARE(list.size(), scale * 10000);
    // Ids count from 0, so the last of 100000 items is 99999; this shows that none was lost and
    // the order was kept.
    QCOMPARE(list.last()->id(), QString::number(scale * 10000 - 1));
    QVERIFY(feed->additionalProperties().value(u"_list"_s).text().size() > scale * 100000);
}

QTEST_GUILESS_MAIN(tst_Parser)
#include "tst_parser.moc"
