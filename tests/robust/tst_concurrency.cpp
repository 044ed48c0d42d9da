// Many threads parsing at once, as a feed reader's thread pool does: every result must be the
// one a single thread gets, whether the threads race on the library's first use (cold) or
// find everything built (warm), and one feed may be read from several threads at once.
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/core/parsercollection.h>
#include <Orvelle/core/specificdocument.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/item.h>
#include "corpusdir.h"
#include "support/corpus.h"
#include "support/feedwalk.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QSet>
#include <QTest>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using namespace Orvelle;

namespace {

constexpr int Threads = 8;

struct Input
{
    QString name;
    QByteArray bytes;
};

// What one parse gives: the code of the call and everything a reader can get out of the feed.
struct Result
{
    ErrorCode error = Success;
    QString dump;

    bool operator==(const Result &other) const
    {
        return error == other.error && dump == other.dump;
    }
};

// Every accessor through the walk, every dump, and the texts the dumps leave out.
QString dumpOf(const FeedPtr &feed)
{
    if (!feed)
        return QString();
    const TestSupport::WalkResult walk = TestSupport::walkFeed(feed);
    QString dump = feed->debugInfo();
    if (const SpecificDocumentPtr document = feed->specificDocument())
        dump += document->debugInfo();
    for (const ItemPtr &item : feed->items()) {
        dump += item->id() + u'\n' + item->content() + u'\n';
        const QMultiMap<QString, QDomElement> properties = item->additionalProperties();
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            dump += it.key() + u'=' + it.value().text() + u'\n';
    }
    return dump + u"walk %1 %2"_s.arg(walk.characters).arg(walk.problem);
}

Result parseOne(const QByteArray &bytes)
{
    Result result;
    FeedPtr feed;
    {
        const DocumentSource source(bytes, u"http://example.org/feed"_s);
        feed = parse(source, QString(), &result.error);
    } // the feed outlives its source
    result.dump = dumpOf(feed);
    return result;
}

// Runs work(thread) on Threads threads released together, so that they really overlap.
void onThreads(const std::function<void(int)> &work)
{
    std::atomic<int> waiting { Threads };
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0)
                std::this_thread::yield();
            work(t);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
}

// Each thread parses every input: all in the same order (so that they mostly parse the same
// input at the same moment), or each starting at another place in the list.
enum class Order { Together, Staggered };
std::vector<std::vector<Result>> parseEverywhere(const QList<Input> &inputs, Order order)
{
    std::vector<std::vector<Result>> results(Threads, std::vector<Result>(size_t(inputs.size())));
    onThreads([&](int t) {
        const qsizetype n = inputs.size();
        const qsizetype start = order == Order::Together ? 0 : n * t / Threads;
        for (qsizetype i = 0; i < n; ++i) {
            const qsizetype k = (start + i) % n;
            results[size_t(t)][size_t(k)] = parseOne(inputs.at(k).bytes);
        }
    });
    return results;
}

// The parse warnings of the broken inputs, from eight threads, would bury the test's output.
void dropWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtWarningMsg)
        qt_message_output(type, context, message);
}

void addFiles(QList<Input> &inputs, const QString &dir, const QStringList &files)
{
    for (const QString &name : files) {
        QFile file(dir + u'/' + name);
        if (file.open(QIODevice::ReadOnly))
            inputs.append({ name, file.readAll() });
    }
}

} // namespace

class tst_Concurrency : public QObject
{
    Q_OBJECT

private slots:
    // Nothing may touch the library before coldStart(): it races on the first use.
    void initTestCase();
    void coldStart();
    void warm();
    void oneFeedManyReaders();
    void oneSourceManyParsers();
    void oneItemManyReaders();
    void registrationWhileParsing(); // changes the process-wide registry: keep it last
    void corpus();

private:
    void compareWithOneThread(const std::vector<std::vector<Result>> &results);

    QList<Input> m_inputs;
    std::vector<Result> m_reference;
};

void tst_Concurrency::initTestCase()
{
    qInstallMessageHandler(dropWarnings);
    // The fixtures of every format, a few inputs for each error code, then the corpus.
    for (const char *dir : { "../rss2/data", "../rdf/data", "../atom/data" }) {
        const QString path = QFINDTESTDATA(dir);
        QVERIFY2(!path.isEmpty(), dir);
        addFiles(m_inputs, path, QDir(path).entryList({ u"*.xml"_s }, QDir::Files, QDir::Name));
    }
    const QString json = QFINDTESTDATA("../json/data");
    QVERIFY(!json.isEmpty());
    addFiles(m_inputs, json, QDir(json).entryList({ u"*.json"_s }, QDir::Files, QDir::Name));
    m_inputs.append({ u"json-no-parser"_s, R"({"version": "2"})" });
    m_inputs.append({ u"not-xml"_s, "no <xml" });
    m_inputs.append({ u"empty"_s, QByteArray() });
    m_inputs.append({ u"no-parser"_s, "<html xmlns='http://www.w3.org/1999/xhtml'/>" });
    m_inputs.append({ u"invalid-rdf"_s,
        "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'/>" });

    if (!CorpusDir::present())
        return; // corpus() reports it
    QStringList files;
    // Under the sanitizers a parse costs ten to fifty times as much: every fourth file there,
    // which still covers each format and each kind of broken file.
    const bool sanitized = qEnvironmentVariableIsSet("ORVELLE_SANITIZED");
    const QList<TestSupport::CorpusFile> listed = TestSupport::corpusFiles(CorpusDir::path());
    QVERIFY(!listed.isEmpty());
    for (qsizetype i = 0; i < listed.size(); ++i) {
        if (!sanitized || i % 4 == 0)
            files.append(listed.at(i).path);
    }
    addFiles(m_inputs, CorpusDir::path(), files);
}

void tst_Concurrency::compareWithOneThread(const std::vector<std::vector<Result>> &results)
{
    for (size_t t = 0; t < results.size(); ++t) {
        for (size_t i = 0; i < m_reference.size(); ++i) {
            if (!(results[t][i] == m_reference[i])) {
                QFAIL(qPrintable(u"%1 on thread %2: code %3, one thread gives %4%5"_s
                                     .arg(m_inputs.at(qsizetype(i)).name)
                                     .arg(t)
                                     .arg(results[t][i].error)
                                     .arg(m_reference[i].error)
                                     .arg(results[t][i].error == m_reference[i].error
                                             ? u"; the dumps differ"_s
                                             : QString())));
            }
        }
    }
}

void tst_Concurrency::coldStart()
{
    // The registry, the vocabularies and the patterns built once are all made while the
    // threads race here; the reference comes afterwards, from one thread.
    const std::vector<std::vector<Result>> results = parseEverywhere(m_inputs, Order::Together);
    for (const Input &input : std::as_const(m_inputs))
        m_reference.push_back(parseOne(input.bytes));
    compareWithOneThread(results);

    // The inputs cover every outcome, so a shared code would show.
    QSet<int> codes;
    for (const Result &result : m_reference)
        codes.insert(result.error);
    QCOMPARE(codes, QSet<int>({ Success, NotWellFormedXml, NoParserAccepted, InvalidDocument }));
}

void tst_Concurrency::warm()
{
    QVERIFY(!m_reference.empty());
    compareWithOneThread(parseEverywhere(m_inputs, Order::Together));
    compareWithOneThread(parseEverywhere(m_inputs, Order::Staggered));
}

void tst_Concurrency::oneFeedManyReaders()
{
    // Fresh feeds, so that the caches filled on first reading are filled while threads race.
    QList<FeedPtr> feeds;
    for (const Input &input : std::as_const(m_inputs))
        feeds.append(parse(DocumentSource(input.bytes, u"http://example.org/feed"_s)));
    std::vector<std::vector<QString>> dumps(Threads);
    onThreads([&](int t) {
        for (const FeedPtr &feed : std::as_const(feeds))
            dumps[size_t(t)].push_back(dumpOf(feed));
    });
    for (size_t t = 0; t < dumps.size(); ++t) {
        for (qsizetype i = 0; i < feeds.size(); ++i) {
            QVERIFY2(dumps[t][size_t(i)] == m_reference[size_t(i)].dump,
                qPrintable(m_inputs.at(i).name));
        }
    }
}

// One source not parsed yet, a copy of it in each thread, all parsing at once: one parse of
// the bytes is shared, and every thread gets the feed, the code and the error one thread gets.
void tst_Concurrency::oneSourceManyParsers()
{
    QVERIFY(!m_reference.empty());
    for (qsizetype i = 0; i < m_inputs.size(); ++i) {
        const DocumentSource source(m_inputs.at(i).bytes, u"http://example.org/feed"_s);
        std::vector<Result> results(Threads);
        std::vector<QString> errors(Threads);
        onThreads([&](int t) {
            const DocumentSource copy = source;
            FeedPtr feed = parse(copy, QString(), &results[size_t(t)].error);
            results[size_t(t)].dump = dumpOf(feed);
            errors[size_t(t)] = copy.errorString();
        });
        for (size_t t = 0; t < results.size(); ++t) {
            QVERIFY2(results[t] == m_reference[size_t(i)], qPrintable(m_inputs.at(i).name));
            QCOMPARE(errors[t], errors[0]);
        }
    }
}

namespace {

QString itemDump(const ItemPtr &item)
{
    TestSupport::WalkResult walk;
    TestSupport::walkItem(item, walk);
    return item->debugInfo() + u"walk %1 %2"_s.arg(walk.characters).arg(walk.problem);
}

QList<ItemPtr> itemsOf(const QByteArray &bytes)
{
    const FeedPtr feed = parse(DocumentSource(bytes, u"http://example.org/feed"_s));
    return feed ? feed->items() : QList<ItemPtr>();
}

} // namespace

void tst_Concurrency::oneItemManyReaders()
{
    // Each feed hands out fresh items, so the test above never shares one: here every thread
    // reads the same items, whose own caches are filled while the threads race.
    QList<QList<ItemPtr>> lists;
    std::vector<QString> reference;
    for (const Input &input : std::as_const(m_inputs)) {
        lists.append(itemsOf(input.bytes));
        for (const ItemPtr &item : itemsOf(input.bytes))
            reference.push_back(itemDump(item));
    }
    std::vector<std::vector<QString>> dumps(Threads);
    onThreads([&](int t) {
        for (const QList<ItemPtr> &items : std::as_const(lists)) {
            for (const ItemPtr &item : items)
                dumps[size_t(t)].push_back(itemDump(item));
        }
    });
    for (const std::vector<QString> &dump : dumps)
        QVERIFY(dump == reference);
}

namespace {

class MarkerDocument : public SpecificDocument
{
public:
    bool accept(DocumentVisitor *) override { return false; }
    bool isValid() const override { return true; }
    QString debugInfo() const override { return u"marker"_s; }
};

// Accepts only <marker-N/>, so the library's own formats are detected as before.
class MarkerParser : public AbstractParser
{
public:
    explicit MarkerParser(int n)
        : name(u"marker-%1"_s.arg(n))
    {
    }
    bool accept(const DocumentSource &source) const override
    {
        return source.asDomDocument().documentElement().tagName() == name;
    }
    SpecificDocumentPtr parse(const DocumentSource &) const override
    {
        return SpecificDocumentPtr(new MarkerDocument);
    }
    QString format() const override { return name; }
    QString name;
};

class NullMapper : public Mapper<Feed>
{
public:
    FeedPtr map(SpecificDocumentPtr) const override { return FeedPtr(); }
};

} // namespace

void tst_Concurrency::registrationWhileParsing()
{
    // One thread registers parsers and replaces their mappers while the others parse.
    constexpr int Registrations = 40;
    std::vector<NullMapper *> replaced; // changeMapper leaves the replaced ones to us
    std::vector<std::vector<Result>> results(Threads);
    std::atomic<bool> registering { true };
    onThreads([&](int t) {
        if (t == 0) {
            ParserCollection<Feed> *collection = parserCollection();
            for (int n = 0; n < Registrations; ++n) {
                auto *first = new NullMapper;
                collection->registerParser(new MarkerParser(n), first);
                replaced.push_back(first);
                collection->changeMapper(u"marker-%1"_s.arg(n), new NullMapper);
            }
            registering = false;
            return;
        }
        do {
            for (const Input &input : std::as_const(m_inputs)) {
                results[size_t(t)].push_back(parseOne(input.bytes));
                if (!registering)
                    break;
            }
        } while (registering);
    });
    for (size_t t = 1; t < results.size(); ++t) {
        for (size_t i = 0; i < results[t].size(); ++i) {
            const size_t k = i % m_reference.size();
            QVERIFY2(results[t][i] == m_reference[k], qPrintable(m_inputs.at(qsizetype(k)).name));
        }
    }
    // Every registration took, and the newest one is found.
    ErrorCode error = InvalidDocument;
    const QByteArray last = u"<marker-%1/>"_s.arg(Registrations - 1).toUtf8();
    QVERIFY(!parse(DocumentSource(last, QString()), QString(), &error));
    QCOMPARE(error, Success); // accepted, valid, and mapped to nothing
    qDeleteAll(replaced);
}

void tst_Concurrency::corpus()
{
    // The functions above ran on the fixtures alone if there is no corpus: say so.
    ORVELLE_CORPUS_OR_SKIP();
}

QTEST_GUILESS_MAIN(tst_Concurrency)
#include "tst_concurrency.moc"
