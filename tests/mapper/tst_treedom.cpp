// Every document the suite knows (the fixtures of every folder, the shared corpus, the fuzz
// seeds) must read the same through the library's own tree as through Qt's DOM: every
// abstract field, generated ids included, the additional properties, the vocabulary values,
// the dumps and the tool's JSON. A difference shows as the first line where the two part.

#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/model/feed.h>

#include <Orvelle/core/elementwrapper.h>
#include <Orvelle/core/specificdocument.h>

#include "core/documentsourceinternal_p.h"
#include "core/elementwrapper_p.h"
#include "core/xmltree_p.h"
#include "corpusdir.h"
#include "support/corpus.h"
#include "support/feedrecord.h"
#include "support/feedwalk.h"
#include "support/fixtures.h"

#ifdef ORVELLE_TREEDOM_JSON
#include "feedjson.h"
#include <QJsonDocument>
#endif

#include <QFileInfo>
#include <QTest>
#include <QUrl>

#include <future>

using namespace Qt::StringLiterals;
using namespace Orvelle;

namespace {

enum class Way { Tree, Dom };

QStringList readOnce(const QByteArray &bytes, const QString &url, DocumentSource::Options options,
    Way way, ErrorCode *outcome)
{
    FeedPtr feed;
    ErrorCode error = Success;
    {
        // The source is gone before anything is read: values must keep what they read.
        const DocumentSource source(bytes, url, options);
        if (way == Way::Dom)
            DocumentSourceInternal::readThroughDom(source);
        feed = Orvelle::parse(source, QString(), &error);
    }
    if (outcome)
        *outcome = error;
    QStringList lines { u"error: "_s + QString::number(int(error)),
        u"format: "_s + formatName(feed) };
    lines += TestSupport::recordFeed(feed);
#ifdef ORVELLE_TREEDOM_JSON
    // The JSON reads only accessors the record reads too; under the sanitizers, where it is the
    // slowest part of the run, the normal build's run is left to compare it.
    static const bool sanitized = qEnvironmentVariableIsSet("ORVELLE_SANITIZED");
    if (feed && !sanitized) {
        const QByteArray json
            = QJsonDocument(Orvelle::Tool::feedToJson(feed)).toJson(QJsonDocument::Indented);
        for (const QByteArray &line : json.split('\n'))
            lines.append(u"json| "_s + QString::fromUtf8(line));
    }
#endif
    return lines;
}

// Null when both ways read the bytes alike; else which reading and where they part. *error is
// what the parse through the tree gave.
QString difference(
    const QByteArray &bytes, const QString &url, DocumentSource::Options options, ErrorCode *error)
{
    // Two sources, two threads: parses are safe on many threads, and the run takes half as long.
    std::future<QStringList> fromDom
        = std::async(std::launch::async, readOnce, bytes, url, options, Way::Dom, nullptr);
    const QStringList tree = readOnce(bytes, url, options, Way::Tree, error);
    const QStringList dom = fromDom.get();
    const QString where = TestSupport::firstDifference(tree, dom, u"tree"_s, u"dom "_s);
    if (where.isNull())
        return where;
    return u"%1 at %2:\n"_s.arg(options & DocumentSource::Recover ? u"recovering"_s : u"strict"_s,
               url.isEmpty() ? u"no address"_s : url)
        + where;
}

// A failed parse is also read with recovery, as the tool's --recover would.
void compareBothWays(const QByteArray &bytes, const QStringList &urls)
{
    QVERIFY2(!bytes.isNull(), "cannot read the file");
    QStringList found;
    for (const QString &url : urls) {
        ErrorCode error = Success;
        found.append(difference(bytes, url, DocumentSource::NoOptions, &error));
        if (error == NotWellFormedXml)
            found.append(difference(bytes, url, DocumentSource::Recover, nullptr));
    }
    found.removeAll(QString());
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

// What first built the DOM of a document read on the tree: null when nothing did, as nothing may
// on the way to every abstract field; the vocabularies should not either.
QString domBuiltBy(const QByteArray &bytes, const QString &url, int *onTree)
{
    const DocumentSource source(bytes, url);
    const FeedPtr feed = Orvelle::parse(source);
    const std::shared_ptr<const XmlTree> tree = DocumentSourceInternal::xmlTree(source);
    if (!feed || !tree)
        return QString();
    const auto *wrapper = dynamic_cast<const ElementWrapper *>(feed->specificDocument().data());
    if (!wrapper || ElementWrapperInternal::treeElement(*wrapper).isNull())
        return QString(); // the document stands on the DOM
    if (onTree)
        ++*onTree;
    if (tree->domRequested())
        return u"parse()"_s;
    TestSupport::walkFeed(feed, TestSupport::Reach::Fields);
    if (tree->domRequested())
        return u"the abstract fields"_s;
    TestSupport::WalkResult vocabularies;
    TestSupport::walkVocabularies(feed, vocabularies);
    if (tree->domRequested())
        return u"the vocabularies"_s;
    return QString();
}

} // namespace

class tst_TreeDom : public QObject
{
    Q_OBJECT

private slots:
    void fixtures_data();
    void fixtures();
    void corpus_data();
    void corpus();
    void documents_data();
    void documents();
    void fieldsLeaveDomUnbuilt();
};

void tst_TreeDom::fixtures_data()
{
    QTest::addColumn<QString>("path");
    // Every folder's data, its subfolders too (the recovery cases).
    const QList<TestSupport::Fixture> fixtures
        = TestSupport::everyFixture(TestSupport::FixtureScope::WithSubfolders);
    QVERIFY(fixtures.size() > 40);
    for (const TestSupport::Fixture &fixture : fixtures)
        QTest::newRow(qPrintable(fixture.name)) << fixture.path;
}

void tst_TreeDom::fixtures()
{
    QFETCH(QString, path);
    // With the file's own address, a web address whose folder differs, and none.
    compareBothWays(TestSupport::readFile(path),
        { QUrl::fromLocalFile(path).toString(), u"http://example.org/feeds/deep/feed.xml?x=1"_s,
            QString() });
}

void tst_TreeDom::corpus_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("url");
    if (!CorpusDir::present()) {
        if (CorpusDir::required())
            QFAIL("no feed corpus; set ORVELLE_CORPUS_DIR");
        QSKIP("no feed corpus; set ORVELLE_CORPUS_DIR");
    }
    const QList<TestSupport::CorpusFile> files = TestSupport::corpusFiles(CorpusDir::path());
    QVERIFY(!files.isEmpty());
    for (const TestSupport::CorpusFile &file : files)
        QTest::newRow(qPrintable(file.path))
            << file.filePath << u"https://feeds.example.net/"_s + file.path;
}

void tst_TreeDom::corpus()
{
    QFETCH(QString, path);
    QFETCH(QString, url);
    compareBothWays(TestSupport::readFile(path), { url });
}

void tst_TreeDom::documents_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The outermost base under a relative xml:base, and an element that sets its own.
    QTest::newRow("rss2-relative-bases")
        << QByteArray("<rss version=\"2.0\" xml:base=\"sub/\"><channel><title>T</title>"
                      "<link>../index.html</link><image><url>logo.png</url></image>"
                      "<item xml:base=\"/items/\"><link>one</link><guid isPermaLink=\"true\">"
                      "one#g</guid><enclosure url=\"a.mp3\" length=\"1\" type=\"audio/mpeg\"/>"
                      "<description>&lt;a href=\"x\"&gt;x&lt;/a&gt;</description></item>"
                      "<item><title> only spacing? </title><description>  </description>"
                      "</item></channel></rss>");
    QTest::newRow("atom-relative-bases")
        << QByteArray("<feed xmlns=\"http://www.w3.org/2005/Atom\" xml:base=\"a/b/\">"
                      "<title type=\"xhtml\"><div xmlns=\"http://www.w3.org/1999/xhtml\">"
                      "<b>T</b></div></title><link href=\"../c\"/><icon>i.png</icon>"
                      "<entry xml:base=\"http://other.example/x/\"><title>E</title>"
                      "<link rel=\"alternate\" href=\"e\"/><content type=\"html\">"
                      "<![CDATA[<p>c</p>]]></content><author><name>N</name><uri>u</uri>"
                      "</author></entry><entry><title>no id</title><summary> </summary>"
                      "</entry></feed>");
    QTest::newRow("rdf-relative-links")
        << QByteArray("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                      "xmlns=\"http://purl.org/rss/1.0/\"><channel rdf:about=\"c\"><title>T"
                      "</title><link>l</link></channel><item rdf:about=\"i\"><title>I</title>"
                      "<link>i.html</link></item></rdf:RDF>");
    // Where Qt's attribute rules need the DOM: a prefixed attribute sharing a local name, the
    // root's base under an address.
    QTest::newRow("attributes-sharing-a-local-name")
        << QByteArray("<feed xmlns=\"http://www.w3.org/2005/Atom\" xmlns:x=\"urn:x\" "
                      "xml:lang=\"en\" base=\"plain/\"><title>T</title><link href=\"a\" "
                      "x:href=\"b\" rel=\"alternate\" x:rel=\"self\"/><entry xml:lang=\"\">"
                      "<id>i</id><title type=\"text\" x:type=\"html\">&lt;b&gt;</title>"
                      "<link href=\"e\" x:base=\"/no/\"/></entry></feed>");
    QTest::newRow("rss2-text-of-many-nodes")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><rss version=\"2.0\" "
                      "xmlns:content=\"http://purl.org/rss/1.0/modules/content/\"><channel>"
                      "<title>A &amp; <!-- c --> B&#x20AC;\xe9</title><item><title><![CDATA[ ]]>"
                      "</title><description> <!-- x --><![CDATA[<p>p</p>]]> tail</description>"
                      "<content:encoded>\n  <![CDATA[<i>i</i>]]>\n</content:encoded>"
                      "<guid isPermaLink=\"false\">  </guid><category domain=\"d\">c<b>x</b>"
                      "</category><enclosure url=\"m.mp3\" length=\"-3\"/></item><item/>"
                      "</channel></rss>");
    // The fuzzer's own JSON seeds (the XML ones are the fixtures and the corpus).
    QTest::newRow("json-seed-version-1")
        << QByteArray("{\"version\":\"https://jsonfeed.org/version/1\",\"title\":\"t\","
                      "\"author\":{\"name\":\"a\"},\"items\":[{\"id\":1,\"content_text\":\"x\"}]}");
    QTest::newRow("json-seed-version-1-1")
        << QByteArray("{\"version\":\"https://jsonfeed.org/version/1.1\",\"title\":\"t\",\"items\":"
                      "[{\"id\":1e20,\"tags\":[\"a\",1],\"attachments\":[{\"url\":\"u\","
                      "\"size_in_bytes\":3e9,\"duration_in_seconds\":1.5}],\"_x\":{\"y\":"
                      "[null,true]}}]}");
    QTest::newRow("json-seed-escapes-and-duplicates")
        << QByteArray(" {\"version\":\"https://jsonfeed.org/version/1.1\",\"title\":"
                      "\"\\u0000\\ud800\",\"items\":[{\"url\":\"\",\"external_url\":\"e\","
                      "\"date_published\":\"2020-01-01T00:00:00+01:00\"}],\"title\":\"dup\"}");
}

void tst_TreeDom::documents()
{
    QFETCH(QByteArray, bytes);
    compareBothWays(
        bytes, { u"http://example.org/feeds/feed.xml"_s, u"file:///srv/feeds/f.xml"_s, QString() });
}

// Reported, not failed, while the formats move onto the tree one by one.
void tst_TreeDom::fieldsLeaveDomUnbuilt()
{
    QList<QPair<QString, QString>> documents; // name, path
    for (const TestSupport::Fixture &fixture :
         TestSupport::everyFixture(TestSupport::FixtureScope::WithSubfolders))
        documents.append({ fixture.name, fixture.path });
    for (const TestSupport::CorpusFile &file : TestSupport::corpusFiles(CorpusDir::path()))
        documents.append({ file.path, file.filePath });
    std::sort(documents.begin(), documents.end());
    QMap<QString, int> byStep;
    int onTree = 0;
    for (const auto &[name, path] : std::as_const(documents)) {
        const QString step = domBuiltBy(
            TestSupport::readFile(path), u"http://example.org/feeds/feed.xml"_s, &onTree);
        if (step.isNull())
            continue;
        ++byStep[step];
        qInfo("%s: %s built the DOM", qPrintable(name), qPrintable(step));
    }
    qInfo("%d of %d documents read on the tree", onTree, int(documents.size()));
    for (auto it = byStep.cbegin(); it != byStep.cend(); ++it)
        qInfo("%d documents read on the tree where %s built the DOM", it.value(),
            qPrintable(it.key()));
}

QTEST_GUILESS_MAIN(tst_TreeDom)
#include "tst_treedom.moc"
