#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/documentvisitor.h>
#include "core/documentsourceinternal_p.h"
#include "core/parsercollectionimpl_p.h"
#include <Orvelle/core/specificdocument.h>
#include <Orvelle/model/feed.h>

#include <QDomDocument>
#include <QDomElement>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Orvelle;

namespace {

// The validity is fixed at construction by FakeParser, and the format string travels on to the
// feed title through FakeMapper. Accepting no visitor keeps it outside the library's own formats,
// which formatNamesOfNothing() relies on.
class FakeDocument : public SpecificDocument
{
public:
    FakeDocument(const QString &format, bool valid) : format(format), valid(valid) { }
    bool accept(DocumentVisitor *) override { return false; }
    bool isValid() const override { return valid; }
    QString debugInfo() const override { return format; }
    QString format;
    bool valid;
};

// Accepts documents whose root element has its format name; "broken" roots parse invalid.
class FakeParser : public AbstractParser
{
public:
    explicit FakeParser(const QString &name) : name(name) { }
    bool accept(const DocumentSource &source) const override
    {
        // Reading the root needs the parsed tree, so a source that gives a null tree yields an
        // empty tag name, which matches none of the names registered here.
        const QString root = source.asDomDocument().documentElement().tagName();
        return root == name || root == name + u"-broken"_s;
    }
    SpecificDocumentPtr parse(const DocumentSource &source) const override
    {
        ++parses;
        // For a parser named "two", the root "two" gives a valid document and "two-broken" an
        // invalid one, while accept() takes both. That separates refusing a source from accepting
        // it and then failing on it.
        const bool broken = source.asDomDocument().documentElement().tagName().endsWith(u"-broken");
        return SpecificDocumentPtr(new FakeDocument(name, !broken));
    }
    QString format() const override { return name; }
    QString name;
    // Mutable because parse() is const. invalidDocumentStopsSearch() reads it to tell which
    // parsers were really run.
    mutable int parses = 0;
};

// Only the title carries data. The specific document is null, so such a feed offers nothing from
// which a format name could be derived.
class FakeFeed : public Feed
{
public:
    explicit FakeFeed(const QString &title) : m_title(title) { }
    SpecificDocumentPtr specificDocument() const override { return {}; }
    QList<ItemPtr> items() const override { return {}; }
    QList<CategoryPtr> categories() const override { return {}; }
    QString title() const override { return m_title; }
    QString link() const override { return {}; }
    QString description() const override { return {}; }
    ImagePtr image() const override { return {}; }
    ImagePtr icon() const override { return {}; }
    QList<PersonPtr> authors() const override { return {}; }
    QString language() const override { return {}; }
    QString copyright() const override { return {}; }
    QMultiMap<QString, QDomElement> additionalProperties() const override { return {}; }
    QString m_title;
};

class FakeMapper : public Mapper<Feed>
{
public:
    // The counter is borrowed, not owned, so it must outlive the mapper. Without one, deletions go
    // uncounted.
    explicit FakeMapper(int *deletions = nullptr, bool returnsNull = false)
        : deletions(deletions), returnsNull(returnsNull)
    {
    }
    ~FakeMapper() override
    {
        if (deletions)
            ++*deletions;
    }
    FeedPtr map(SpecificDocumentPtr document) const override
    {
        if (returnsNull)
            return {};
        // The cast is unchecked, so this mapper may only be registered beside a FakeParser, whose
        // documents are FakeDocument objects.
        return FeedPtr(new FakeFeed(static_cast<FakeDocument *>(document.data())->format));
    }
    int *deletions;
    bool returnsNull;
};

DocumentSource source(const QByteArray &xml)
{
    return DocumentSource(xml, QString());
}

} // namespace

class tst_ParserCollection : public QObject
{
    Q_OBJECT

private slots:
    void detection_data();
    void detection();
    void invalidDocumentStopsSearch();
    void registration();
    void mapperOwnership();
    void visitorDefaults();
    void defaultRegistry();
    void formatNames_data();
    void formatNames();
    void formatNamesOfNothing();
    void pageDecidedWithoutTree_data();
    void pageDecidedWithoutTree();
};

// A null title means that no feed is expected, and error 0 means success. The roots are chosen
// against the two parsers that detection() registers, "one" and then "two".
void tst_ParserCollection::detection_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("error");
    QTest::newRow("first-accepting") << QByteArray("<one/>") << QString() << u"one"_s << 0;
    QTest::newRow("second-accepting") << QByteArray("<two/>") << QString() << u"two"_s << 0;
    QTest::newRow("preferred-refuses-falls-back") << QByteArray("<one/>") << u"two"_s << u"one"_s
                                                  << 0;
    QTest::newRow("unknown-preference-ignored") << QByteArray("<two/>") << u"nope"_s << u"two"_s
                                                << 0;
    // The preferred parser accepts this root but its document is invalid, so the result is
    // InvalidDocument and not NoParserAccepted.
    QTest::newRow("preferred-invalid") << QByteArray("<two-broken/>") << u"two"_s << QString()
                                       << int(InvalidDocument);
    QTest::newRow("not-xml") << QByteArray("no xml") << QString() << QString()
                             << int(NotWellFormedXml);
    QTest::newRow("empty") << QByteArray() << QString() << QString() << int(NotWellFormedXml);
    QTest::newRow("no-parser-accepts") << QByteArray("<html/>") << QString() << QString()
                                       << int(NoParserAccepted);
}

void tst_ParserCollection::detection()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, preferred);
    QFETCH(QString, title);
    QFETCH(int, error);
    ParserCollectionImpl<Feed> collection;
    QVERIFY(collection.registerParser(new FakeParser(u"one"_s), new FakeMapper));
    QVERIFY(collection.registerParser(new FakeParser(u"two"_s), new FakeMapper));
    // A failure first, so that the run under test must reset the code itself.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u".*"_s));
    QVERIFY(!collection.parse(source("<<"), QString()));
    QCOMPARE(collection.lastError(), NotWellFormedXml);

    // Only the rows that are not well-formed print a warning. The condition is needed because
    // QTest fails a test whose ignored message never arrives.
    if (xml.isEmpty() || xml == "no xml")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u".*"_s));
    const FeedPtr feed = collection.parse(source(xml), preferred);
    QCOMPARE(int(collection.lastError()), error);
    QCOMPARE(bool(feed), !title.isNull());
    if (feed)
        QCOMPARE(feed->title(), title);

    // The call's own code, as the overload hands it out, is the same.
    if (xml.isEmpty() || xml == "no xml")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u".*"_s));
    // Starts at a code that no row expects, so an overload that forgot to write its result would
    // be noticed.
    ErrorCode own = Aborted;
    QCOMPARE(bool(collection.parse(source(xml), preferred, &own)), !title.isNull());
    QCOMPARE(int(own), error);
}

// The root "x-broken" is accepted by the first parser, whose name is "x", and gives an invalid
// document. The counts of 1 and 0 show that the search ended there instead of trying the second
// parser.
void tst_ParserCollection::invalidDocumentStopsSearch()
{
    ParserCollectionImpl<Feed> collection;
    auto *first = new FakeParser(u"x"_s);
    auto *second = new FakeParser(u"x-broken"_s); // would accept and parse validly
    QVERIFY(collection.registerParser(first, new FakeMapper));
    QVERIFY(collection.registerParser(second, new FakeMapper));
    QVERIFY(!collection.parse(source("<x-broken/>"), QString()));
    QCOMPARE(collection.lastError(), InvalidDocument);
    QCOMPARE(first->parses, 1);
    QCOMPARE(second->parses, 0);
}

void tst_ParserCollection::registration()
{
    ParserCollectionImpl<Feed> collection;
    // Lives on the stack, so it must be out of the collection before the collection is destroyed.
    // The changeMapper() call below sees to that.
    FakeMapper original;
    QVERIFY(collection.registerParser(new FakeParser(u"one"_s), &original));
    FakeParser duplicate(u"one"_s);
    FakeMapper duplicateMapper;
    // Refused: the caller keeps both objects (stack objects here, so a delete would crash).
    QVERIFY(!collection.registerParser(&duplicate, &duplicateMapper));

    // A mapper that gives nothing: null feed, yet Success. The replaced one is not deleted.
    collection.changeMapper(u"one"_s, new FakeMapper(nullptr, true));
    QVERIFY(!collection.parse(source("<one/>"), QString()));
    QCOMPARE(collection.lastError(), Success);
}

void tst_ParserCollection::mapperOwnership()
{
    // Declared outside the inner block so that it is still alive when the collection's destruction
    // deletes mappers that count into it.
    int deletions = 0;
    FakeMapper *replaced = new FakeMapper(&deletions);
    {
        ParserCollectionImpl<Feed> collection;
        QVERIFY(collection.registerParser(new FakeParser(u"one"_s), replaced));
        collection.changeMapper(u"one"_s, new FakeMapper(&deletions));
        // No parser has this format, yet the mapper handed over must still be deleted. It is the
        // second of the two deletions counted below, next to the mapper that took over for "one".
        collection.changeMapper(u"unregistered"_s, new FakeMapper(&deletions));
    }
    QCOMPARE(deletions, 2); // the replaced mapper is not deleted
    // The caller still owns the replaced mapper. It is deleted after the comparison because its
    // destructor raises the count once more.
    delete replaced;
}

void tst_ParserCollection::visitorDefaults()
{
    // Overrides a single visit method, so the RSS 2 call made by Dispatching lands in the base
    // class default. The test expects that default to answer false and visit() to pass the answer
    // on.
    class AtomOnly : public DocumentVisitor
    {
    public:
        bool visitAtomFeedDocument(Atom::FeedDocument *) override { return true; }
    };
    class Dispatching : public FakeDocument
    {
    public:
        Dispatching() : FakeDocument(u"d"_s, true) { }
        bool accept(DocumentVisitor *visitor) override
        {
            return visitor->visitRSS2Document(nullptr);
        }
    };
    AtomOnly visitor;
    Dispatching document;
    QVERIFY(!visitor.visit(&document));
}

// The free parse() function works through the shared registry, which is why its error codes can be
// read from parserCollection(). The second input is well-formed but of no known format, so the two
// failures must give different codes.
void tst_ParserCollection::defaultRegistry()
{
    QVERIFY(parserCollection());
    QCOMPARE(parserCollection(), parserCollection());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u".*"_s));
    QVERIFY(!parse(source("\x00\x01 binary"), QString()));
    QCOMPARE(parserCollection()->lastError(), NotWellFormedXml);
    QVERIFY(!parse(source("<html xmlns='http://www.w3.org/1999/xhtml'><body/></html>")));
    QCOMPARE(parserCollection()->lastError(), NoParserAccepted);
}

// The name stands for a format family, not a version: RSS 0.91 shares "rss2" with 2.0, and Atom
// 0.3 shares "atom" with 1.0.
void tst_ParserCollection::formatNames_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::newRow("rss2") << QByteArray("<rss version=\"2.0\"><channel><title>t</title>"
                                        "<link>http://example.org/</link></channel></rss>")
                          << u"rss2"_s;
    QTest::newRow("rss-0.91") << QByteArray("<rss version=\"0.91\"><channel><title>t</title>"
                                            "<link>http://example.org/</link></channel></rss>")
                              << u"rss2"_s;
    QTest::newRow("atom") << QByteArray("<feed xmlns=\"http://www.w3.org/2005/Atom\">"
                                        "<title>t</title><id>urn:f</id></feed>")
                          << u"atom"_s;
    QTest::newRow("atom-0.3") << QByteArray("<feed version=\"0.3\" "
                                            "xmlns=\"http://purl.org/atom/ns#\"><title>t</title>"
                                            "</feed>")
                              << u"atom"_s;
    QTest::newRow("rdf") << QByteArray("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-"
                                       "syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\">"
                                       "<channel rdf:about=\"http://example.org/\"><title>t"
                                       "</title></channel></rdf:RDF>")
                         << u"rdf"_s;
    QTest::newRow("json") << QByteArray("{\"version\": \"https://jsonfeed.org/version/1.1\", "
                                        "\"title\": \"t\", \"items\": []}")
                          << u"json"_s;
}

void tst_ParserCollection::formatNames()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    const FeedPtr feed = parse(source(bytes));
    QVERIFY(feed);
    QCOMPARE(formatName(feed), name);
    QCOMPARE(formatName(feed->specificDocument()), name);
    // As parse() takes it: the same format preferred gives the same feed.
    QVERIFY(parse(source(bytes), name));
}

void tst_ParserCollection::formatNamesOfNothing()
{
    QVERIFY(formatName(FeedPtr()).isNull());
    QVERIFY(formatName(SpecificDocumentPtr()).isNull());
    // A format of the host's own has no name the library knows.
    QVERIFY(formatName(SpecificDocumentPtr(new FakeDocument(u"own"_s, true))).isNull());
    // The feed has a title but a null specific document, so the name must come out null here too.
    QVERIFY(formatName(FeedPtr(new FakeFeed(u"own"_s))).isNull());
}

// A page that no parser accepts goes to discovery without a tree of its own, however large.
void tst_ParserCollection::pageDecidedWithoutTree_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("line");
    QTest::newRow("issue-24-html") << QByteArray("<!DOCTYPE html>\n<html><head>\n<meta charset=utf-8>"
                                                 "<link rel=alternate href=feed.xml></head></html>")
                                   << int(NotWellFormedXml) << 3;
    QTest::newRow("issue-24-xhtml")
        << QByteArray("<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><link rel=\"alternate\" "
                      "href=\"feed.xml\"/></head></html>")
        << int(NoParserAccepted) << 0;
}

void tst_ParserCollection::pageDecidedWithoutTree()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, error);
    QFETCH(int, line);
    if (error == NotWellFormedXml)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"line 3"_s));
    // Kept as one named object, since the error line and the state of the tree are asked of the
    // same source after parsing.
    const DocumentSource page = source(bytes);
    ErrorCode code = Success;
    QVERIFY(!parse(page, QString(), &code));
    QCOMPARE(int(code), error);
    QCOMPARE(page.errorLine(), line);
    // Has to come before the asDomDocument() call below, which asks for the very tree that must
    // not exist yet.
    QVERIFY(DocumentSourceInternal::mayStream(page)); // no tree was built
    // The tree, when asked for, agrees.
    QCOMPARE(page.asDomDocument().isNull(), error == NotWellFormedXml);
    QCOMPARE(page.errorLine(), line);
}

QTEST_GUILESS_MAIN(tst_ParserCollection)
#include "tst_parsercollection.moc"
