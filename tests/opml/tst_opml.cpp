/*
 * Checks the OPML reader and writer from the outside: bytes go through Document::read, and the
 * resulting Document, its Outline tree and the ReadError are compared with expected values. Most
 * tests are table-driven, with a slot ending in _data filling the rows that the slot of the same
 * name runs once per row. Input comes from fixture files in the data directory or is built in
 * place, and nested feeds are flattened to one string each so that a whole tree compares as a
 * list. The writer is tested by reading its output back, so those tests rely on the reader being
 * right.
 */
#include <Orvelle/opml/document.h>
#include <Orvelle/opml/outline.h>

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using Orvelle::Opml::Document;
using Orvelle::Opml::ErrorCode;
using Orvelle::Opml::Outline;
using Orvelle::Opml::ReadError;

// Lets ErrorCode serve as a column type in errors_data(). The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Orvelle::Opml::ErrorCode)

namespace {

// Ends the whole run when a fixture can't be opened. Returning empty bytes instead would look like
// real input, since errors_data() has a row that expects empty bytes to give NotOpml.
QByteArray readFixture(const QString &name)
{
    QFile file(QFINDTESTDATA(u"data/"_s + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// One line per feed: its folder path, its text and its address.
QStringList feedLines(const Document &document)
{
    QStringList lines;
    // The folder names come first, so a feed "Ferries" in Work, Ships becomes
    // "Work>Ships>Ferries>" plus its address. A feed outside any folder starts with its own text.
    for (const Outline &feed : document.feeds())
        lines.append((feed.folderPath() + QStringList { feed.text(), feed.xmlUrl() }).join(u'>'));
    return lines;
}

// Builds a well-formed chain of outlines, each the only child of the one before. The opml and body
// elements come on top of the count, so nested(2) is four elements deep.
QByteArray nested(int depth)
{
    QByteArray bytes = "<opml version=\"2.0\"><body>";
    for (int i = 0; i < depth; ++i)
        bytes += "<outline text=\"f\">";
    for (int i = 0; i < depth; ++i)
        bytes += "</outline>";
    return bytes + "</body></opml>";
}

} // namespace

// Qt Test calls the private slots in the order declared, with initTestCase() ahead of them all. A
// _data slot is not a test itself but runs just before its partner.
class tst_Opml : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void quirks_data();
    void quirks();
    void kinds();
    void head();
    void dates_data();
    void dates();
    void errors_data();
    void errors();
    void roundTrip_data();
    void roundTrip();
    void writerEscaping_data();
    void writerEscaping();
    void addFeed();
    void attributes();
};

void tst_Opml::initTestCase()
{
    // This zone is 14 hours ahead of UTC, so a date wrongly taken as local time would miss the
    // values in dates_data() by 50400 seconds.
    qputenv("TZ", "Pacific/Kiritimati"); // far from UTC: zone-less dates must not drift
}

void tst_Opml::quirks_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("feeds");
    QTest::newRow("folder-typed-rss") << u"folder-typed-rss.opml"_s
                                      << QStringList { u"News>Harbour>http://example.org/harbour.xml"_s };
    QTest::newRow("feed-without-type") << u"feed-without-type.opml"_s
                                       << QStringList { u"Harbour>http://example.org/harbour.xml"_s };
    // The text shown falls back in two steps: the first feed shows "Titled only", and the second,
    // which has no title either, shows its address.
    QTest::newRow("feed-without-text")
        << u"feed-without-text.opml"_s
        << QStringList { u"Titled only>http://example.org/a.xml"_s,
               u"http://example.org/b.xml>http://example.org/b.xml"_s };
    QTest::newRow("attribute-names-any-case")
        << u"attribute-names-any-case.opml"_s
        << QStringList { u"Shouting>http://example.org/a.xml"_s, u"Quiet>http://example.org/b.xml"_s };
    QTest::newRow("folders-two-deep")
        << u"folders-two-deep.opml"_s
        << QStringList { u"Work>Ships>Ferries>http://example.org/ferries.xml"_s,
               u"Work>Tides>http://example.org/tides.xml"_s, u"Top>http://example.org/top.xml"_s };
    // The comment and the include that kinds() finds at the top of this fixture must add no feed
    // line.
    QTest::newRow("comment-and-include") << u"comment-and-include.opml"_s
                                         << QStringList { u"Kept>http://example.org/kept.xml"_s };
}

void tst_Opml::quirks()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, feeds);
    ReadError error;
    const Document document = Document::read(readFixture(fixture), &error);
    // Compared before the feeds, so that a failed read is reported as its error code and not as a
    // puzzling difference between lists.
    QCOMPARE(error.code, ErrorCode::NoError);
    QVERIFY(error.message.isEmpty());
    QCOMPARE(feedLines(document), feeds);
}

void tst_Opml::kinds()
{
    const Document folders = Document::read(readFixture(u"folder-typed-rss.opml"_s));
    // value(0) gives a default Outline when the list is empty, so a failed read shows up as a
    // failed check and not as an out-of-range access.
    const Outline news = folders.outlines().value(0);
    QVERIFY(news.isFolder());
    QVERIFY(!news.isFeed());
    // The type says rss, yet the outline counts as a folder: the type alone does not make a feed.
    QCOMPARE(news.type(), u"rss"_s);
    const Outline harbour = news.children().value(0);
    QVERIFY(harbour.isFeed());
    QVERIFY(!harbour.isFolder());
    QCOMPARE(harbour.folderPath(), QStringList { u"News"_s });

    const Document mixed = Document::read(readFixture(u"comment-and-include.opml"_s));
    const QList<Outline> top = mixed.outlines();
    // Has to come before the at() calls, which need the index to exist; a failed QCOMPARE leaves
    // the function.
    QCOMPARE(top.size(), 3);
    QVERIFY(top.at(0).isComment());
    QVERIFY(top.at(1).isInclude());
    QVERIFY(!top.at(1).isFolder());
    QCOMPARE(top.at(1).url(), u"http://example.org/more.opml"_s);

    const Document untitled = Document::read(readFixture(u"feed-without-text.opml"_s));
    const Outline titled = untitled.outlines().value(0);
    QVERIFY(titled.attribute(u"text"_s).isNull()); // the stand-in is not an attribute
    QCOMPARE(titled.text(), u"Titled only"_s);
    QVERIFY(untitled.outlines().value(1).title().isNull());
}

void tst_Opml::head()
{
    const Document document = Document::read(readFixture(u"dates-rfc822.opml"_s));
    QCOMPARE(document.version(), u"2.0"_s);
    QCOMPARE(document.title(), u"Dates"_s);
    QCOMPARE(document.ownerName(), u"Jo"_s);
    QCOMPARE(document.ownerEmail(), u"jo@example.org"_s);
    QCOMPARE(document.ownerId(), u"http://example.org/jo"_s);
    // Head elements without an accessor of their own are kept as name and value pairs. The
    // comparison is exact, so a title or date that also turned up here would fail it.
    const QList<Orvelle::Opml::Attribute> others { { u"docs"_s, u"http://opml.org/spec2.opml"_s } };
    QCOMPARE(document.otherHeadElements(), others);
    // A missing title reads as a null string, which isEmpty() could not tell from an empty one.
    QVERIFY(Document::read(readFixture(u"feed-without-type.opml"_s)).title().isNull());
}

void tst_Opml::dates_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<qint64>("created");
    QTest::addColumn<qint64>("modified");
    QTest::addColumn<qint64>("outlineCreated");
    QTest::addColumn<QString>("unreadable"); // kept among the head's other elements
    // The modified date lies exactly one day, 86400 seconds, after the created one, so mixing up
    // the two fields would be noticed.
    QTest::newRow("rfc822") << u"dates-rfc822.opml"_s << qint64(1071340202)
                            << qint64(1071340202 + 86400) << qint64(1071340202) << QString();
    // A date that can't be read gives 0, and its raw text "yesterday" stays available under the
    // element's name.
    QTest::newRow("iso8601-and-unreadable") << u"dates-iso8601.opml"_s << qint64(1071340202)
                                            << qint64(0) << qint64(1071340202) << u"yesterday"_s;
}

void tst_Opml::dates()
{
    QFETCH(QString, fixture);
    QFETCH(qint64, created);
    QFETCH(qint64, modified);
    QFETCH(qint64, outlineCreated);
    QFETCH(QString, unreadable);
    const Document document = Document::read(readFixture(fixture));
    QCOMPARE(qint64(document.dateCreated()), created);
    QCOMPARE(qint64(document.dateModified()), modified);
    QCOMPARE(qint64(document.outlines().value(0).created()), outlineCreated);
    bool kept = false;
    for (const auto &element : document.otherHeadElements())
        kept = kept || (element.first == u"dateModified"_s && element.second == unreadable);
    // Works in both directions: a row with a null string demands that no matching dateModified
    // element was kept, so a date that was understood is not stored twice.
    QCOMPARE(kept, !unreadable.isNull());
}

void tst_Opml::errors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ErrorCode>("code");
    // Empty input counts as not being OPML, whereas the JSON row below, which has content but no
    // markup, counts as not well-formed.
    QTest::newRow("empty") << QByteArray() << ErrorCode::NotOpml;
    QTest::newRow("rss-feed") << readFixture(u"not-opml.xml"_s) << ErrorCode::NotOpml;
    QTest::newRow("html") << QByteArray("<html><body><p>subscriptions</p></body></html>")
                          << ErrorCode::NotOpml;
    QTest::newRow("not-well-formed") << readFixture(u"not-well-formed.opml"_s)
                                     << ErrorCode::NotWellFormed;
    // Keeps only the first 60 bytes, so the document stops before its elements are closed.
    QTest::newRow("truncated") << readFixture(u"folders-two-deep.opml"_s).left(60)
                               << ErrorCode::NotWellFormed;
    QTest::newRow("json") << QByteArray("{\"feeds\": []}") << ErrorCode::NotWellFormed;
    QTest::newRow("nested-10000-deep") << nested(10000) << ErrorCode::TooDeep;
    // Each outline refers to b ten times and b refers to a many times over, so 2000 short outlines
    // expand to far more text than the input holds. The nesting of entities is shallow; it is the
    // repetition that has to be caught.
    QTest::newRow("entity-bomb")
        << QByteArray("<!DOCTYPE opml [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
                      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                      "<opml><body>")
            + QByteArray("<outline text=\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"/>").repeated(2000)
            + "</body></opml>"
        << ErrorCode::EntityExpansion;
    // One byte over the limit and nothing but spaces, so the size has to be judged before the
    // content, which would otherwise give a different error.
    QTest::newRow("too-large") << QByteArray(Document::maximumSize() + 1, ' ')
                               << ErrorCode::TooLarge;
    // The outlines are siblings, one more than the default limit, so the count is exceeded without
    // any depth.
    QTest::newRow("too-many-outlines")
        << QByteArray("<opml><body>")
            + QByteArray("<outline text=\"a\"/>").repeated(Document::DefaultMaximumOutlines + 1)
            + "</body></opml>"
        << ErrorCode::TooManyOutlines;
    // With opml and body added, the deepest outline sits at maximumDepth() - 1 elements, just
    // inside the limit. A limit of 100 would give 97 outlines and 99 levels.
    QTest::newRow("deep-but-allowed") << nested(Document::maximumDepth() - 3)
                                      << ErrorCode::NoError;
}

void tst_Opml::errors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ErrorCode, code);
    ReadError error;
    const Document document = Document::read(bytes, &error);
    QCOMPARE(error.code, code);
    // A message must be present exactly when there is an error.
    QCOMPARE(error.message.isEmpty(), code == ErrorCode::NoError);
    // A failed read hands back no partial tree, even where valid outlines came before the fault,
    // as in the row with too many outlines.
    if (code != ErrorCode::NoError)
        QVERIFY(document.outlines().isEmpty());
    if (code == ErrorCode::NotWellFormed)
        QVERIFY(error.line > 0);
}

void tst_Opml::roundTrip_data()
{
    QTest::addColumn<QString>("fixture");
    for (const char *name : { "folder-typed-rss.opml", "feed-without-type.opml",
             "feed-without-text.opml", "attribute-names-any-case.opml", "folders-two-deep.opml",
             "comment-and-include.opml", "dates-rfc822.opml", "dates-iso8601.opml" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_Opml::roundTrip()
{
    QFETCH(QString, fixture);
    const Document document = Document::read(readFixture(fixture));
    const QByteArray written = document.toOpml();
    ReadError error;
    const Document again = Document::read(written, &error);
    QCOMPARE(error.code, ErrorCode::NoError);
    QCOMPARE(again.version(), u"2.0"_s);
    // Prints the written bytes on failure, since a plain comparison of documents would not show
    // what differs.
    QVERIFY2(again == document, written.constData());
    // Writing what was read back must give the same bytes, so repeated loading and saving does not
    // keep changing a file.
    QCOMPARE(again.toOpml(), written);
}

void tst_Opml::writerEscaping_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("markup") << u"<b>Tom & \"Jerry\"</b> 'x' ]]>"_s << u"<b>Tom & \"Jerry\"</b> 'x' ]]>"_s;
    // XML parsers turn raw tabs and line breaks in attribute values into spaces and fold "\r\n"
    // into "\n" in element text. The value survives only if the writer emits them as character
    // references.
    QTest::newRow("line-breaks-and-tabs") << u"one\ntwo\r\n\tthree"_s << u"one\ntwo\r\n\tthree"_s;
    // XML 1.0 does not allow these three characters even as references, so dropping them is what
    // keeps the output readable.
    QTest::newRow("control-characters-left-out") << u"a\u0001b\u001Fc\uFFFEd"_s << u"abcd"_s;
    QTest::newRow("lone-surrogate-left-out") << (u"x"_s + QChar(0xD800) + u"y"_s) << u"xy"_s;
    // This character takes two surrogates in UTF-16, so the filter that drops a lone surrogate
    // must leave a proper pair intact.
    QTest::newRow("astral-kept") << u"sea \U0001F30A"_s << u"sea \U0001F30A"_s;
    // The ampersands have to be escaped again on writing; otherwise the value would come back as
    // "& <".
    QTest::newRow("entity-text-stays-text") << u"&amp; &lt;"_s << u"&amp; &lt;"_s;
}

void tst_Opml::writerEscaping()
{
    QFETCH(QString, value);
    QFETCH(QString, readBack);
    Document document;
    // The same value goes into the title, which is element text, and into several attributes,
    // because the two places have different escaping needs.
    document.setTitle(value);
    Outline feed;
    feed.setText(value);
    feed.setXmlUrl(u"http://example.org/feed?a=1&b=2"_s);
    feed.setDescription(value);
    feed.setAttribute(u"custom"_s, value);
    document.appendOutline(feed);
    ReadError error;
    const Document again = Document::read(document.toOpml(), &error);
    QCOMPARE(error.code, ErrorCode::NoError);
    QCOMPARE(again.title(), readBack);
    const Outline read = again.outlines().value(0);
    QCOMPARE(read.text(), readBack);
    QCOMPARE(read.description(), readBack);
    QCOMPARE(read.attribute(u"custom"_s), readBack);
    QCOMPARE(read.xmlUrl(), u"http://example.org/feed?a=1&b=2"_s);
}

void tst_Opml::addFeed()
{
    Document document;
    Outline a;
    a.setText(u"A"_s);
    a.setXmlUrl(u"http://example.org/a.xml"_s);
    Outline b = a;
    b.setText(u"B"_s);
    b.setXmlUrl(u"http://example.org/b.xml"_s);
    Outline c = a;
    c.setText(u"C"_s);
    c.setXmlUrl(u"http://example.org/c.xml"_s);
    // Creates both folders. The later calls must find News and Local again and not add second
    // ones, which the count of two top-level outlines confirms.
    document.addFeed(a, { u"News"_s, u"Local"_s });
    document.addFeed(b);
    document.addFeed(c, { u"News"_s });
    // The same feed is added in a second folder on purpose: an address already present elsewhere
    // does not stop it.
    document.addFeed(c, { u"News"_s, u"Local"_s });
    // Order follows insertion at each level: Local entered News before C did, and News entered the
    // document before B. The extra parentheses keep the macro from splitting the list at its
    // commas.
    QCOMPARE(feedLines(document),
        (QStringList { u"News>Local>A>http://example.org/a.xml"_s,
            u"News>Local>C>http://example.org/c.xml"_s, u"News>C>http://example.org/c.xml"_s,
            u"B>http://example.org/b.xml"_s }));
    QCOMPARE(document.outlines().size(), 2);
    QCOMPARE(Document::read(document.toOpml()), document);
}

void tst_Opml::attributes()
{
    // XML names are case-sensitive, so XMLURL and xmlUrl may stand side by side. The rssfeed
    // prefix is never declared, which a namespace-aware parse would reject, yet the outline must
    // still be read.
    const Document document = Document::read(
        "<opml><body><outline Text=\"t\" XMLURL=\"u\" xmlUrl=\"second\" category=\"a, /b/c,,\" "
        "rssfeed:rating=\"5\" isComment=\"TRUE\"/></body></opml>");
    const Outline outline = document.outlines().value(0);
    QCOMPARE(outline.text(), u"t"_s);
    // When two spellings are present, the accessor takes the first in the document, while
    // attribute() below prefers an exact match of the name.
    QCOMPARE(outline.xmlUrl(), u"u"_s);
    QCOMPARE(outline.attribute(u"xmlUrl"_s), u"second"_s); // kept by its own name
    QCOMPARE(outline.attribute(u"XMLURL"_s), u"u"_s);
    // Splitting at the commas gives four pieces; the space before "/b/c" is trimmed and the two
    // empty pieces at the end are dropped.
    QCOMPARE(outline.categories(), (QStringList { u"a"_s, u"/b/c"_s }));
    QCOMPARE(outline.attribute(u"RSSFEED:RATING"_s), u"5"_s);
    QVERIFY(outline.isComment());
    QVERIFY(outline.attribute(u"missing"_s).isNull());
    // Both spellings were kept; the copy written stays readable, with one xmlUrl.
    ReadError error;
    const Document written = Document::read(document.toOpml(), &error);
    QCOMPARE(error.code, ErrorCode::NoError);
    QCOMPARE(written.outlines().value(0).xmlUrl(), u"u"_s);
    Outline copy = outline;
    // A null value removes the attribute. As xmlUrl() is null afterwards, the XMLURL spelling must
    // be gone as well, or it would still supply "u".
    copy.setAttribute(u"xmlUrl"_s, QString());
    QVERIFY(copy.xmlUrl().isNull());
    QCOMPARE(outline.xmlUrl(), u"u"_s); // copies are independent
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below is
// required because a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(tst_Opml)
#include "tst_opml.moc"
