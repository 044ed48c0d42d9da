// The library's JSON reader against QJsonDocument: the same refusals, the same values, and the
// same feed through every abstract field whichever of the two the value classes read.
#include "corpusdir.h"
#include "support/corpus.h"
#include "support/feedwalk.h"
#include "support/jsoncompare.h"

#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/json/document.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/item.h>
#include "mapper/jsonmapper_p.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Gives depth copies of open and then depth copies of close, so nested("[", "]", 2) is [[]]. The
// depth rows of sameAsQt_data() use it to stand on both sides of 1024 levels: an object around
// 1023 arrays makes 1024, around 1024 arrays it makes 1025.
QByteArray nested(const char *open, const char *close, int depth)
{
    return QByteArray(open).repeated(depth) + QByteArray(close).repeated(depth);
}

// A file that cannot be opened comes back as empty bytes, the same as an empty file; callers see
// no difference between the two.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything a reader of the feed sees, as text.
QString feedText(const Orvelle::FeedPtr &feed)
{
    // A fixed text for a missing feed lets two results be compared as strings without a null check
    // at the caller.
    if (!feed)
        return u"(no feed)"_s;
    // Both levels are written out: the feed as the mapper presents it, and the format's own
    // document below it. A value that only one of them shows still reaches the comparison.
    QString text = feed->debugInfo() + feed->specificDocument()->debugInfo();
    // The walk adds the number of characters it met and its problem text, so two feeds must agree
    // in these as well as in their debug texts.
    const TestSupport::WalkResult walk = TestSupport::walkFeed(feed);
    text += QString::number(walk.characters) + u' ' + walk.problem;
    const QList<Orvelle::ItemPtr> items = feed->items();
    // One line for each item, in feed order, so a missing, extra or reordered item changes the
    // text.
    for (const Orvelle::ItemPtr &item : items)
        text += u'\n' + item->id();
    return text;
}

} // namespace

// sameAsQt() compares the two readers value by value, corpus() runs the same comparison over real
// files, and sameFeed() compares what comes out of the mapper. The last two tests check the Qt
// values the document hands out on request, on one thread and then on eight.
class TestReader : public QObject
{
    Q_OBJECT

private slots:
    void sameAsQt_data();
    void sameAsQt();
    void corpus();
    void sameFeed_data();
    void sameFeed();
    void qtValuesOnRequest();
    void qtValuesOnManyThreads();
};

void TestReader::sameAsQt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QDir fixtures(QFINDTESTDATA("data"));
    // A JSON file added to the data directory becomes a row under its own file name, here and in
    // sameFeed_data(), without a change to the code.
    for (const QString &name : fixtures.entryList({u"*.json"_s}, QDir::Files))
        QTest::newRow(qPrintable(name)) << readFile(fixtures.filePath(name));

    // The first rows differ in what follows a run of plain letters: a closing quote after 15 or 16
    // of them, then a backslash or a two-byte sequence after 16, then 40 letters with no closing
    // quote at all.
    const struct
    {
        const char *name;
        // A QByteArray and not a char pointer, because some rows contain a nul byte and pass their
        // length: QByteArray("{}\0", 3) keeps all three bytes, where the plain literal would stop
        // after two. Some literals are split in two because a hex escape takes every hex digit
        // that follows it: "\xBF" "a" is two bytes, while "\xBFa" would be one escape.
        QByteArray bytes;
    } cases[] = {
        { "string at a block's end", "[\"" + QByteArray("a").repeated(15) + "\"]" },
        { "quote after sixteen", "[\"" + QByteArray("a").repeated(16) + "\"]" },
        { "backslash after sixteen", "[\"" + QByteArray("a").repeated(16) + "\\\"b\"]" },
        { "sequence after sixteen", "[\"" + QByteArray("a").repeated(16) + "\xC3\xA9\"]" },
        { "unterminated after sixteen", "[\"" + QByteArray("a").repeated(40) },
        { "empty object", "{}" },
        { "empty array", "[ ]" },
        { "spacing around", " \t\r\n{ } \n" },
        { "byte order mark", "\xEF\xBB\xBF{\"a\":1}" },
        { "byte order mark alone", "\xEF\xBB\xBF" },
        { "byte order mark twice", "\xEF\xBB\xBF\xEF\xBB\xBF{}" },
        { "nothing", "" },
        { "spacing only", "  " },
        { "scalar at the top", "1" },
        { "string at the top", "\"a\"" },
        { "trailing garbage", "{}x" },
        { "second document", "{}{}" },
        { "trailing nul", QByteArray("{}\0", 3) },
        { "form feed is no spacing", "{\f}" },
        { "duplicate keys", "{\"a\":1,\"b\":[],\"a\":{\"c\":2}}" },
        { "duplicate key escaped", "{\"a\":1,\"\\u0061\":\"x\"}" },
        { "trailing comma in object", "{\"a\":1,}" },
        { "trailing comma in array", "[1,]" },
        { "leading comma", "[,1]" },
        { "missing colon", "{\"a\" 1}" },
        { "number key", "{1:2}" },
        { "missing comma", "[1 2]" },
        { "unterminated array", "[1," },
        { "unterminated object", "{\"a\":1" },
        { "literals", "[true,false,null]" },
        { "bad literal", "[nul]" },
        { "literal run on", "[truex]" },
        { "integers", "[0,-0,7,-12,123456789012345678,9223372036854775807,-9223372036854775808]" },
        { "beyond 64 bits", "[9223372036854775808,-9223372036854775809,123456789012345678901]" },
        { "fractions", "[1.0,1.5,-0.25,1e2,1E+2,1e-2,2.50e3,-0.0,-0e5,0.0]" },
        { "whole doubles near 2^63",
          "[9.2233720368547748e18,-9.223372036854775808e18,9.223372036854775808e18,5e18,1e19]" },
        { "huge", "[1e400]" },
        { "tiny", "[1e-400]" },
        { "denormal", "[4.9e-324]" },
        { "leading zero", "[01]" },
        { "point without digits", "[1.]" },
        { "point first", "[.5]" },
        { "minus alone", "[-]" },
        { "exponent without digits", "[1e]" },
        { "plus sign", "[+1]" },
        { "hex", "[0x10]" },
        { "escapes", "[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\ud83d\\ude00\"]" },
        { "lone high surrogate", "[\"\\ud800\"]" },
        { "lone low surrogate", "[\"\\udc00x\"]" },
        { "unknown escape", "[\"\\x\\q\"]" },
        { "bad hex", "[\"\\u12G4\"]" },
        { "short hex", "[\"\\u12\"]" },
        { "backslash before a lead byte", "[\"\\\xC3\"]" },
        { "backslash before a sequence", "[\"\\\xC3\xA9\"]" },
        { "utf-8", "[\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"]" },
        { "truncated sequence", "[\"\xC3\"]" },
        { "overlong", "[\"\xC0\xAF\"]" },
        { "overlong three", "[\"\xE0\x80\xAF\"]" },
        { "encoded surrogate", "[\"\xED\xA0\x80\"]" },
        { "beyond U+10FFFF", "[\"\xF4\x90\x80\x80\"]" },
        { "noncharacter", "[\"\xEF\xBF\xBE\"]" },
        { "byte order mark in a string", "[\"\xEF\xBB\xBF\xEF\xBB\xBF" "a\xEF\xBB\xBF\"]" },
        { "byte order mark after an escape", "[\"\\ud800\xEF\xBB\xBF" "0\\n\xEF\xBB\xBF\"]" },
        { "stray continuation", "[\"\x80\"]" },
        // Strings with escapes are decoded by the tree itself, every length of sequence too.
        { "sequences between escapes",
          "[\"\\n\xC3\xA9\xDF\xBF\xE2\x82\xAC\xEF\xBF\xBE\xEF\xBF\xBF"
          "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\\t\"]" },
        { "sequences around one escape",
          "[\"\xC2\x80\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\\\""
          "\xF0\x90\x80\x80\xF3\xBF\xBF\xBF\"]" },
        { "escapes only", "[\"\\n\\u0000\\uFFFF\\\\\\/\"]" },
        { "long text with escapes", "[\"" + QByteArray("abc\xC3\xA9 defghijklmnop ").repeated(40)
                                        + "\\\"" + QByteArray("q").repeated(100) + "\"]" },
        { "latin-1 byte", "[\"\xE9t\xE9\"]" },
        { "control characters", "[\"a\tb\x01\x1F\"]" },
        { "nul in a string", QByteArray("[\"a\0b\"]", 7) },
        { "unterminated string", "[\"abc" },
        { "utf-8 key", "{\"\xC3\xA9\":1}" },
        { "key opening with a byte order mark", "{\"\xEF\xBB\xBF" "c\":[14.0],\"c\":1}" },
        { "depth 1024", nested("[", "]", 1024) },
        { "depth 1025", nested("[", "]", 1025) },
        { "objects 1024 deep", nested("{\"a\":", "}", 1023) + QByteArray() },
        { "mixed 1025 deep", "{\"a\":" + nested("[", "]", 1024) + "}" },
        { "mixed 1024 deep", "{\"a\":" + nested("[", "]", 1023) + "}" },
    };
    for (const auto &c : cases)
        QTest::newRow(c.name) << c.bytes;

    // Enough nodes for many of the tree's blocks, with containers and numbers of every size on
    // both sides of each boundary.
    QByteArray many = "{\"items\":[";
    // The subtraction is done in double, so the number is written with six significant digits: i =
    // 0 gives -1e+07, and i = 1263 gives 10001697 - 10000000 = 1697. Exponents, signs and plain
    // digits all occur in the one document.
    for (int i = 0; i < 3000; ++i) {
        // The comma goes before each entry but the first, which keeps the array free of a trailing
        // one. The run of y is 0 to 49 letters long, so the entries differ in length and their
        // strings start at shifting offsets.
        many += (i ? "," : "") + QByteArray("{\"i\":") + QByteArray::number(i * 7919 - 1e7)
            + ",\"d\":-1.5e300,\"n\":-9223372036854775807,\"s\":\"x\\u00e9\",\"a\":["
            + QByteArray::number(i) + ",[true,null,{}],\"" + QByteArray(i % 50, 'y') + "\"]}";
    }
    // A member after the large array: it is found only if the end of that array, thousands of
    // nodes further on, is right.
    QTest::newRow("many blocks") << many + "],\"last\":0.1}";
    // Far more nodes than the bytes suggest: the first block grows, then more follow.
    QTest::newRow("dense") << "[" + QByteArray("0,[],").repeated(5000) + "{}]";
}

namespace {

// Where the value that located() gives for a node, or for one below it, is not Qt's value at
// the same place (`qt`), or a null string. Members that share their decoded name with another
// are left out: Qt holds only one of them.
QString locatedDifference(const Orvelle::JSON::Tree &tree, quint32 node, const QJsonValue &qt,
                          const QString &path)
{
    using Orvelle::JSON::Tree;
    // The node's own value is compared before the descent, although it already contains those
    // below it. Each nested node then gets a located() call of its own, which a check of the root
    // alone would not make.
    QString difference = TestSupport::jsonValueDifference(tree.located(node), qt, path);
    // Null, not merely empty, is the mark for "no difference", here and in the callers.
    if (!difference.isNull())
        return difference;
    if (tree.type(node) == Tree::Array) {
        const QJsonArray entries = qt.toArray();
        qsizetype index = 0;
        // Entries follow their array directly, and end() is the node just past everything an entry
        // contains. Stepping by it passes over nested content: in [5,[6],7] the step from [6]
        // leads to 7 and not to 6. The index counts the same entries on Qt's side.
        for (quint32 entry = node + 1; entry < tree.end(node); entry = tree.end(entry), ++index) {
            // QJsonArray::at() gives an undefined value for an index out of range, so an entry too
            // many is compared like the others and not read past the end.
            difference = locatedDifference(tree, entry, entries.at(index),
                                           path + u'[' + QString::number(index) + u']');
            if (!difference.isNull())
                return difference;
        }
    } else if (tree.type(node) == Tree::Object) {
        const QJsonObject members = qt.toObject();
        // A member takes two places in a row, the key at member and its value at member + 1. The
        // next key therefore starts where the value ends, not where the key does.
        for (quint32 member = node + 1; member < tree.end(node); member = tree.end(member + 1)) {
            const QString key = tree.string(member);
            bool shared = false;
            for (quint32 other = node + 1; other < tree.end(node) && !shared;
                 other = tree.end(other + 1))
                shared = other != member && tree.string(other) == key;
            if (shared)
                continue;
            difference = locatedDifference(tree, member + 1, members.value(key), path + u'.' + key);
            if (!difference.isNull())
                return difference;
        }
    }
    return QString();
}

} // namespace

void TestReader::sameAsQt()
{
    QFETCH(QByteArray, bytes);
    // Read first and kept: the tree of the comparison below lies in other memory, where what
    // an earlier tree of the same bytes left cannot hide a node the reader failed to write.
    const auto tree = Orvelle::JSON::Tree::read(bytes);
    const QString difference = TestSupport::jsonTreeDiffersFromQt(bytes);
    QVERIFY2(difference.isNull(), qPrintable(difference));
    // Every value handed out as Qt's, not only the whole document.
    if (!tree)
        return;
    // Bytes the reader refuses leave no nodes to locate, so this second pass runs only when there
    // is a tree.
    const QJsonDocument qt = QJsonDocument::fromJson(bytes);
    // A QJsonDocument has an object or an array at its top; the descent wants either one as a
    // plain value.
    const QJsonValue root = qt.isObject() ? QJsonValue(qt.object()) : QJsonValue(qt.array());
    const QString located = locatedDifference(*tree, Orvelle::JSON::Tree::Root, root, u"$"_s);
    QVERIFY2(located.isNull(), qPrintable(located));
}

void TestReader::corpus()
{
    if (!CorpusDir::present())
        QSKIP("no shared feed corpus");
    // The corpus holds XML feeds: both readers must refuse each the same way.
    const QList<TestSupport::CorpusFile> files = TestSupport::corpusFiles(CorpusDir::path());
    // An empty list would let the loop below pass without comparing anything.
    QVERIFY(!files.isEmpty());
    for (const TestSupport::CorpusFile &file : files) {
        // filePath opens the file; path only names it in the failure message.
        const QString difference = TestSupport::jsonTreeDiffersFromQt(readFile(file.filePath));
        QVERIFY2(difference.isNull(), qPrintable(file.path + u": "_s + difference));
    }
}

void TestReader::sameFeed_data()
{
    // One of the ids below, 9007199254740993, is 2^53 + 1. A double rounds it to 9007199254740992,
    // so the two ways of reading must agree on how such a number becomes an id.
    QTest::addColumn<QByteArray>("bytes");
    const QDir fixtures(QFINDTESTDATA("data"));
    for (const QString &name : fixtures.entryList({u"*.json"_s}, QDir::Files))
        QTest::newRow(qPrintable(name)) << readFile(fixtures.filePath(name));
    // Members of every type where the fields expect others, duplicates, escapes, numeric ids.
    QTest::newRow("odd members") << QByteArray(
        "{\"version\":\"https://jsonfeed.org/version/1.1\",\"title\":\"T\\u00e9\",\"title\":\"Last\","
        "\"home_page_url\":7,\"expired\":true,\"hubs\":[{\"type\":\"WebSub\",\"url\":\"h\"},3],"
        "\"authors\":[1,{\"name\":\"A\\nB\"}],\"author\":{\"name\":\"old\"},\"_x\":{\"b\":[1.5,null],"
        "\"a\":\"\\ud800\"},\"_x\":[2],\"_n\":1e2,\"_i\":12345678901234567890,\"_z\":false,"
        "\"items\":[{\"id\":1e300},{\"id\":-0.5,\"url\":\"\",\"external_url\":\"e\",\"tags\":"
        "[\"a\",1,\"b\"],\"attachments\":[{\"url\":\"u\",\"size_in_bytes\":1.5,"
        "\"duration_in_seconds\":-3},{\"size_in_bytes\":99,\"duration_in_seconds\":2.5}]},"
        "{\"id\":9007199254740993,\"title\":\"x\",\"author\":{\"name\":\"n\",\"url\":\"m\"},"
        "\"_e\":{},\"\xEF\xBB\xBF" "title\":2,\"date_published\":\"2024-01-02T03:04:05Z\"},7,{\"id\":{}}]}");
    QTest::newRow("no items array") << QByteArray(
        "{\"version\":\"https://jsonfeed.org/version/1\",\"title\":\"t\",\"items\":{}}");
}

void TestReader::sameFeed()
{
    QFETCH(QByteArray, bytes);
    // This side starts from the bytes and takes the whole way through parse(), as a host would.
    const Orvelle::FeedPtr ours = Orvelle::parse(Orvelle::DocumentSource(bytes, QString()));
    // The same document read the way the value classes read a host's QJsonObject.
    const QJsonObject members = QJsonDocument::fromJson(bytes).object();
    // For bytes Qt refuses, members is an empty object. The document built from it must then be
    // invalid just where parse() gave no feed, which is what the next check compares.
    const Orvelle::SpecificDocumentPtr document(new Orvelle::JSON::Document(members, QString()));
    QCOMPARE(bool(ours), document->isValid());
    if (!ours)
        return;
    // The mapper is called directly, because the document already exists and no parser has to be
    // chosen for it.
    const Orvelle::FeedPtr qt = Orvelle::JSONMapper().map(document);
    QCOMPARE(feedText(ours), feedText(qt));
}

void TestReader::qtValuesOnRequest()
{
    // The second author has the key name twice. The last one counts, so both the object and the
    // name() accessor must give m further down.
    const QByteArray bytes = "{\"version\":\"https://jsonfeed.org/version/1.1\",\"title\":\"t\","
                             "\"items\":[{\"id\":\"1\",\"a\":1},{\"id\":\"2\",\"author\":"
                             "{\"name\":\"n\",\"name\":\"m\"}}]}";
    const Orvelle::DocumentSource source(bytes, QString());
    const Orvelle::FeedPtr feed = Orvelle::parse(source);
    QVERIFY(feed);
    // A plain pointer into the document, usable as long as feed is held.
    const auto *document =
        dynamic_cast<const Orvelle::JSON::Document *>(feed->specificDocument().data());
    QVERIFY(document);
    const QJsonDocument qt = QJsonDocument::fromJson(bytes);
    QCOMPARE(document->object(), qt.object());
    // The same source is asked for Qt's document after it has been parsed; having been read once
    // must not change the answer.
    QCOMPARE(source.asJsonDocument(), qt);
    const QList<Orvelle::JSON::Item> items = document->items();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).object(), qt.object().value("items"_L1).toArray().at(0).toObject());
    QCOMPARE(items.at(1).author().object(), QJsonObject({ { u"name"_s, u"m"_s } }));
    QCOMPARE(items.at(1).author().name(), u"m"_s);

    // Qt's document first, then the feed: both read from the one source.
    const Orvelle::DocumentSource first(bytes, QString());
    QCOMPARE(first.asJsonDocument(), qt);
    const Orvelle::FeedPtr later = Orvelle::parse(first);
    QVERIFY(later);
    QCOMPARE(later->specificDocument()->debugInfo(), feed->specificDocument()->debugInfo());
    const auto *again =
        dynamic_cast<const Orvelle::JSON::Document *>(later->specificDocument().data());
    QCOMPARE(again->object(), qt.object());

    // Bytes Qt refuses: its message, and no feed.
    const Orvelle::DocumentSource broken(QByteArray("{\"a\":[1,]}"), QString());
    QVERIFY(!Orvelle::parse(broken));
    QVERIFY(broken.asJsonDocument().isNull());
    QVERIFY(!broken.errorString().isEmpty());
    // The stray bracket is the ninth character of {"a":[1,]}, and the expected column is one more
    // than that.
    QCOMPARE(broken.errorColumn(), 10);
}

void TestReader::qtValuesOnManyThreads()
{
    // The first calls race: Qt's document and the index behind it are built once, by one of them.
    QByteArray bytes = "{\"version\":\"https://jsonfeed.org/version/1.1\",\"title\":\"t\","
                       "\"items\":[";
    for (int i = 0; i < 200; ++i) {
        bytes += QByteArray(i ? "," : "") + "{\"id\":\"" + QByteArray::number(i)
            + "\",\"tags\":[\"a\"]}";
    }
    bytes += "]}";
    const Orvelle::FeedPtr feed = Orvelle::parse(Orvelle::DocumentSource(bytes, QString()));
    QVERIFY(feed);
    const auto *document =
        dynamic_cast<const Orvelle::JSON::Document *>(feed->specificDocument().data());
    QVERIFY(document);
    const QList<Orvelle::JSON::Item> items = document->items();
    // The expected values come from a separate parse, so that nothing here asks the document for
    // its Qt objects before the threads do.
    const QJsonArray qt = QJsonDocument::fromJson(bytes).object().value("items"_L1).toArray();
    QCOMPARE(items.size(), qt.size());
    constexpr int Threads = 8;
    // Each thread writes only its own element, so the counters need no lock. Mismatches are
    // counted and checked later because a failing QCOMPARE inside the lambda would return from the
    // lambda alone.
    std::vector<int> wrong(Threads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        // t is captured by value, since the loop changes it while the threads run. The rest is
        // captured by reference and must outlive the join below.
        threads.emplace_back([&, t] {
            // Each thread from another item on, so that they ask for different nodes first.
            for (qsizetype i = 0; i < items.size(); ++i) {
                // With 200 items and 8 threads the starting points are 0, 25, 50 and so on up to
                // 175. Thread 7 goes from 175 to 199, wraps to 0 and ends at 174, so every thread
                // still visits every item.
                const qsizetype at = (i + t * 25) % items.size();
                if (items.at(at).object() != qt.at(at).toObject())
                    ++wrong[t];
            }
        });
    }
    // The counters may be read only after all threads are joined; a std::thread destroyed while
    // still joinable would also end the program.
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(wrong, std::vector<int>(Threads, 0));
}

QTEST_GUILESS_MAIN(TestReader)
#include "tst_reader.moc"
