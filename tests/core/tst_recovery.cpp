// Recovery mode: broken documents are repaired into the feed they meant, well-formed ones are
// read exactly as without it, and the bounds on hostile input hold.
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/core/parsercollection.h>
#include <Orvelle/core/specificdocument.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/item.h>
#include "core/prescan_p.h"
#include "core/recovery_p.h"
#include "support/fixtures.h"

#include <QDomDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using Orvelle::DocumentSource;
using Orvelle::Repair;

// The tests come at recovery from three sides: whole parses compared with and without the Recover
// option, single quirks with their recorded kind and line, and oversized input that must be
// refused or kept within a size bound. Most go through parseBytes(), while outputBounded() calls
// the repair step directly to measure its output.
class tst_Recovery : public QObject
{
    Q_OBJECT

private slots:
    void brokenFixtures_data();
    void brokenFixtures();
    void wellFormedUnchanged_data();
    void wellFormedUnchanged();
    void repairRecord();
    void smallRepairs_data();
    void smallRepairs();
    void unclosedItemsPastDepthBound();
    void namespaceVariants_data();
    void namespaceVariants();
    void atomRootNamespace_data();
    void atomRootNamespace();
    void boundsHold_data();
    void boundsHold();
    void outputBounded_data();
    void outputBounded();
};

namespace {

// Gathers what one parse leaves behind in three places: the feed returned, the error code kept by
// the shared registry, and the repairs kept by the source.
struct Outcome
{
    Orvelle::FeedPtr feed;
    Orvelle::ErrorCode error = Orvelle::Success;
    Orvelle::Repairs repairs;
};

Outcome parseBytes(const QByteArray &bytes, DocumentSource::Options options)
{
    Outcome outcome;
    const DocumentSource source(bytes, u"http://example.org/feed"_s, options);
    outcome.feed = Orvelle::parse(source);
    // Read straight after parse(), because the code belongs to the shared registry and the next
    // parse replaces it. Callers that parse twice can then still compare both outcomes.
    outcome.error = Orvelle::parserCollection()->lastError();
    outcome.repairs = source.repairs();
    return outcome;
}

// A null feed gives an empty list, so a failed parse shows up as a mismatch of titles and not as a
// crash.
QStringList titles(const Orvelle::FeedPtr &feed)
{
    QStringList out;
    if (feed) {
        for (const Orvelle::ItemPtr &item : feed->items())
            out.append(item->title());
    }
    return out;
}

// Keeps the order of the record, so a test can compare kinds and their order in one string. It
// also serves as the failure message.
QString kinds(const Orvelle::Repairs &repairs)
{
    QStringList out;
    for (const Repair &repair : repairs)
        out.append(repair.name());
    return out.join(u',');
}

// The prolog goes before the root, where a DOCTYPE has to stand. The wrapper adds no line breaks,
// so the line numbers expected by the tests count only those in the content.
QByteArray rss(const QByteArray &content, const QByteArray &prolog = QByteArray())
{
    return prolog + "<rss version=\"2.0\"><channel><title>t</title>" + content + "</channel></rss>";
}

} // namespace

// The row name is not always the file name: three rows read the mismatched-tag file, each looking
// for another kind of repair that the same document needs. An empty marker means that the feed's
// dump is not searched.
void tst_Recovery::brokenFixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");       // must be among the repairs
    QTest::addColumn<int>("line");           // where that kind first occurs
    QTest::addColumn<QStringList>("items");  // titles recovery must yield
    QTest::addColumn<QString>("marker");     // must be in the feed's dump

    QTest::newRow("undeclared-entity") << u"undeclared-entity"_s << u"undeclared-entity"_s << 4
        << QStringList {u"Cr\u00e8me\u00a0br\u00fbl\u00e9e"_s} << u"Caf\u00e9 Reviews"_s;
    // Item titles are expected as markup, so the repaired ampersand shows as an entity there,
    // while the link in the dump has it as a plain character.
    QTest::newRow("bare-ampersand") << u"bare-ampersand"_s << u"bare-ampersand"_s << 3
        << QStringList {u"Episodes &amp; more"_s} << u"http://example.org/show?id=1&part=2"_s;
    QTest::newRow("invalid-bytes") << u"invalid-bytes"_s << u"invalid-bytes"_s << 4
        << QStringList {u"na\u00efve \ufffd caf\u00e9"_s} << u"caf\u00e9 \u201cquoted\u201d"_s;
    QTest::newRow("control-character") << u"control-character"_s << u"control-character"_s << 3
        << QStringList {u"formfeed"_s} << u"bell and tab"_s;
    // The marker makes sure that the element with the prefix was read for its value, not merely
    // that the document became parseable.
    QTest::newRow("undeclared-prefix") << u"undeclared-prefix"_s << u"undeclared-prefix"_s << 6
        << QStringList {u"Episode 1"_s} << u"duration: #3723 "_s;
    QTest::newRow("unknown-prefix") << u"unknown-prefix"_s << u"unknown-prefix"_s << 4
        << QStringList {u"One"_s} << QString();
    QTest::newRow("leading-junk") << u"leading-junk"_s << u"leading-junk"_s << 1
        << QStringList {u"After junk"_s} << QString();
    QTest::newRow("mismatched-tag") << u"mismatched-tag"_s << u"mismatched-tag"_s << 4
        << QStringList {u"First <b>bold</b>"_s, u"Second"_s, u"Third"_s}
        << u"description: #line<br/>break#"_s;
    QTest::newRow("unclosed-tag") << u"mismatched-tag"_s << u"unclosed-tag"_s << 4
        << QStringList {u"First <b>bold</b>"_s, u"Second"_s, u"Third"_s} << QString();
    QTest::newRow("stray-end-tag") << u"mismatched-tag"_s << u"stray-end-tag"_s << 5
        << QStringList {u"First <b>bold</b>"_s, u"Second"_s, u"Third"_s} << QString();
    QTest::newRow("bare-less-than") << u"bare-less-than"_s << u"bare-less-than"_s << 4
        << QStringList {u"1 &lt; 2"_s} << QString();
    QTest::newRow("malformed-attribute") << u"malformed-attribute"_s << u"malformed-attribute"_s
        << 4 << QStringList {u"Unquoted"_s} << u"http://example.org/a.mp3"_s;
    QTest::newRow("trailing-content") << u"trailing-content"_s << u"trailing-content"_s << 2
        << QStringList {u"Kept"_s} << QString();
    QTest::newRow("atom-without-namespace") << u"atom-without-namespace"_s
        << u"atom-without-namespace"_s << 2 << QStringList {u"Entry one"_s} << u"No namespace"_s;
    QTest::newRow("items-outside-channel") << u"items-outside-channel"_s
        << u"items-outside-channel"_s << 5 << QStringList {u"Loose one"_s, u"Loose two"_s}
        << QString();
    QTest::newRow("items-inside-channel") << u"items-inside-channel"_s
        << u"items-inside-channel"_s << 7 << QStringList {u"Inner one"_s} << QString();
    QTest::newRow("namespace-variant") << u"namespace-variant"_s << u"namespace-variant"_s << 2
        << QStringList {u"Spelt"_s} << u"duration: #3723 "_s;
}

void tst_Recovery::brokenFixtures()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(int, line);
    QFETCH(QStringList, items);
    QFETCH(QString, marker);
    const QByteArray bytes = TestSupport::readFile(QFINDTESTDATA(u"data/recovery/"_s + file + u".xml"_s));
    QVERIFY(!bytes.isEmpty());

    // Off by default: the strict reading, and no record of repairs. Its warning, when the
    // document is not well-formed, is expected.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &) { });
    // The handler is swapped instead of using QTest::ignoreMessage, which would fail the test for
    // those fixtures that are well-formed and give no warning.
    const Outcome strict = parseBytes(bytes, DocumentSource::NoOptions);
    // Restored before the recovering parse, so that messages from that parse are reported as
    // usual.
    qInstallMessageHandler(previous);
    QVERIFY(strict.repairs.isEmpty());

    const Outcome recovered = parseBytes(bytes, DocumentSource::Recover);
    QCOMPARE(int(recovered.error), int(Orvelle::Success));
    QVERIFY(recovered.feed);
    QCOMPARE(titles(recovered.feed), items);
    const QString dump = recovered.feed->debugInfo();
    QVERIFY2(marker.isEmpty() || dump.contains(marker), qPrintable(dump));
    // Some fixtures are well-formed and give a feed even when read strictly. Recovery must then
    // change the dump, or the fixture would prove nothing.
    QVERIFY(!strict.feed || strict.feed->debugInfo() != dump);

    // The record has one entry per kind, so the first match is the only one, and its line is where
    // the kind first occurs.
    auto found = std::find_if(recovered.repairs.cbegin(), recovered.repairs.cend(),
                              [&](const Repair &r) { return r.name() == kind; });
    QVERIFY2(found != recovered.repairs.cend(), qPrintable(kinds(recovered.repairs)));
    QCOMPARE(found->line, line);
    QVERIFY(found->count > 0);
}

void tst_Recovery::wellFormedUnchanged_data()
{
    QTest::addColumn<QString>("path");
    // The list spans RSS, Atom, RDF and JSON, so turning recovery on must also leave input that is
    // not XML as it was. Each path doubles as the row name.
    for (const char *path : {"../rss2/data/rss-2.0.xml", "../rss2/data/rss-0.91.xml",
             "../rss2/data/rss-0.90.xml", "../rss2/data/real-world-quirks.xml",
             "../rss2/data/channel-all-fields.xml", "../atom/data/atom10-feed.xml",
             "../atom/data/atom03-feed.xml", "../rdf/data/dump-full.xml", "../rdf/data/rss090.xml",
             "../rdf/data/rss10-sequence.xml", "data/rss-0.91-html-entities.xml",
             "../json/data/version-1.1-podcast.json"})
        QTest::newRow(path) << QString::fromLatin1(path);
}

void tst_Recovery::wellFormedUnchanged()
{
    QFETCH(QString, path);
    const QByteArray bytes = TestSupport::readFile(QFINDTESTDATA(path));
    QVERIFY(!bytes.isEmpty());
    const Outcome strict = parseBytes(bytes, DocumentSource::NoOptions);
    const Outcome recovered = parseBytes(bytes, DocumentSource::Recover);
    // Both feeds are checked before their dumps are taken, since the comparisons below dereference
    // them.
    QVERIFY(strict.feed);
    QVERIFY(recovered.feed);
    QCOMPARE(recovered.repairs.size(), 0);
    QCOMPARE(recovered.feed->debugInfo(), strict.feed->debugInfo());
    // The mapped feed may not show everything in the document under it, so the two specific
    // documents are compared as well.
    QCOMPARE(recovered.feed->specificDocument()->debugInfo(),
             strict.feed->specificDocument()->debugInfo());
}

void tst_Recovery::repairRecord()
{
    // One entry per kind, in the order of the lines they first occur on, with their counts.
    const QByteArray bytes = "<rss version=\"2.0\"><channel><title>a & b</title>\n"
                             "<item><title>&eacute; & &nbsp;</title></item>\n"
                             "<item><title>x</title></channel></rss>";
    const DocumentSource source(bytes, QString(), DocumentSource::Recover);
    QCOMPARE(source.options(), DocumentSource::Options(DocumentSource::Recover));
    QVERIFY(source.isRecovered());
    const Orvelle::Repairs repairs = source.repairs();
    QCOMPARE(kinds(repairs), u"bare-ampersand,undeclared-entity,mismatched-tag"_s);
    QCOMPARE(repairs.at(0).line, 1);
    QCOMPARE(repairs.at(0).count, 2);
    QCOMPARE(repairs.at(1).line, 2);
    QCOMPARE(repairs.at(1).count, 2);
    QCOMPARE(repairs.at(2).line, 3);
    // A well-formed document read with the option on does not count as recovered: the flag tells
    // that something was repaired, not that repair was allowed.
    QVERIFY(!DocumentSource(rss(""), QString(), DocumentSource::Recover).isRecovered());
}

// One quirk each, inline: the kind recorded with its line, and what the item's title becomes.
void tst_Recovery::smallRepairs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("title"); // of the first item

    const auto item = [](const QByteArray &title) {
        return rss("\n\n<item><title>" + title + "</title></item>");
    };
    // XML allows only a lower-case x in a hexadecimal reference, so the first and third need
    // repair and the second does not. The values 41, 42 and 6a are A, B and j.
    QTest::newRow("issue-24-hex-reference-upper-case-x")
        << item("&#X41;&#x42;&#X6a;") << u"malformed-markup"_s << 3 << u"ABj"_s;
    // Entity names are case-sensitive in XML, so the upper-case spelling is not the predefined one
    // and counts as undeclared. The title is markup, so the character comes out escaped.
    QTest::newRow("issue-24-entity-lt-upper-case")
        << item("1 &LT; 2") << u"undeclared-entity"_s << 3 << u"1 &lt; 2"_s;
    QTest::newRow("issue-24-entity-amp-upper-case")
        << item("Q&AMP;A") << u"undeclared-entity"_s << 3 << u"Q&amp;A"_s;
    // XML forbids this sequence in character data outside a CDATA section. The repaired title
    // keeps the text and escapes only the last character.
    QTest::newRow("issue-24-cdata-end-in-text")
        << item("a ]]> b") << u"malformed-markup"_s << 3 << u"a ]]&gt; b"_s;
    QTest::newRow("issue-24-end-tag-in-another-case")
        << rss("\n\n<item><title>Case</TITLE></item>") << u"mismatched-tag"_s << 3 << u"Case"_s;
    QTest::newRow("issue-24-end-tags-in-upper-case")
        << QByteArray("<rss version=\"2.0\"><channel><title>t</title>\n<item><title>Up</title>"
                      "</ITEM></CHANNEL></RSS>")
        << u"mismatched-tag"_s << 2 << u"Up"_s;
    QTest::newRow("issue-24-cut-inside-last-end-tag")
        << QByteArray("<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>t</title><id>urn:f</id>"
                      "\n<entry><title>Cut</title><id>urn:e</id></entry>\n</feed")
        << u"malformed-markup"_s << 3 << u"Cut"_s;
    QTest::newRow("issue-24-cut-inside-last-end-tag-with-space")
        << rss("\n<item><title>Cut</title></item>").replace("</rss>", "\n</rss ")
        << u"malformed-markup"_s << 3 << u"Cut"_s;
}

void tst_Recovery::smallRepairs()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    QFETCH(int, line);
    QFETCH(QString, title);
    const Outcome outcome = parseBytes(bytes, DocumentSource::Recover);
    QVERIFY2(outcome.feed, qPrintable(kinds(outcome.repairs)));
    // Taking value(0) gives a null string when there are no items, so the comparison fails without
    // reading past the end of the list.
    QCOMPARE(titles(outcome.feed).value(0), title);
    auto found = std::find_if(outcome.repairs.cbegin(), outcome.repairs.cend(),
                              [&](const Repair &r) { return r.name() == kind; });
    QVERIFY2(found != outcome.repairs.cend(), qPrintable(kinds(outcome.repairs)));
    QCOMPARE(found->line, line);
}

void tst_Recovery::unclosedItemsPastDepthBound()
{
    // Nested as written, the items pass the depth bound; repaired, they are siblings.
    QByteArray items;
    // No item is closed, so a strict reader sees each one inside the one before, 1500 deep. That
    // is why the strict parse below is expected to fail with the nesting warning.
    for (int i = 0; i < 1500; ++i)
        items += "<item><title>i" + QByteArray::number(i) + "</title>\n";
    const QByteArray bytes = rss(items);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"nested deeper"_s));
    QVERIFY(DocumentSource(bytes, QString()).asDomDocument().isNull());
    const Outcome outcome = parseBytes(bytes, DocumentSource::Recover);
    QVERIFY(outcome.feed);
    QCOMPARE(outcome.feed->items().size(), 1500);
    // Each new item closes the one before; the channel's end tag closes the last.
    QCOMPARE(kinds(outcome.repairs), u"unclosed-tag,mismatched-tag"_s);
    // Of 1500 items, all but the last are closed by the start of the next one, hence 1499.
    QCOMPARE(outcome.repairs.first().count, 1499);
}

void tst_Recovery::namespaceVariants_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("meant"); // null: read as written
    QTest::newRow("itunes-capitalised") << u"http://www.itunes.com/DTDs/Podcast-1.0.dtd"_s
                                        << u"http://www.itunes.com/dtds/podcast-1.0.dtd"_s;
    QTest::newRow("dc-without-slash") << u"http://purl.org/dc/elements/1.1"_s
                                      << u"http://purl.org/dc/elements/1.1/"_s;
    QTest::newRow("content-without-slash") << u"http://purl.org/rss/1.0/modules/content"_s
                                           << u"http://purl.org/rss/1.0/modules/content/"_s;
    QTest::newRow("media-without-slash") << u"http://search.yahoo.com/mrss"_s
                                         << u"http://search.yahoo.com/mrss/"_s;
    // The scheme is corrected in both directions: this row goes from https to http, and the
    // podcast row below from http to https, each towards the spelling on the right.
    QTest::newRow("atom-https") << u"https://www.w3.org/2005/Atom"_s
                                << u"http://www.w3.org/2005/Atom"_s;
    QTest::newRow("podcast-http") << u"http://podcastindex.org/namespace/1.0"_s
                                  << u"https://podcastindex.org/namespace/1.0"_s;
    QTest::newRow("canonical") << u"http://purl.org/dc/elements/1.1/"_s << QString();
    // Differs from a known name only in its version number. It must stay as written, since a near
    // match is not enough to call it a variant.
    QTest::newRow("other-version") << u"http://purl.org/dc/elements/1.2/"_s << QString();
    QTest::newRow("unknown") << u"http://example.org/ns"_s << QString();
}

void tst_Recovery::namespaceVariants()
{
    QFETCH(QString, written);
    QFETCH(QString, meant);
    QCOMPARE(Orvelle::Recovery::canonicalNamespace(written), meant);
    // Everything but the namespace is well-formed here, so whether the source counts as recovered
    // depends on the namespace alone.
    const QByteArray bytes = "<rss xmlns:x=\"" + written.toUtf8()
        + "\"><channel><title>t</title><x:a/></channel></rss>";
    const DocumentSource source(bytes, QString(), DocumentSource::Recover);
    // The prefixed element comes after the title, so it is the last child element of the channel.
    const QDomElement a = source.asDomDocument()
                              .documentElement()
                              .firstChildElement(u"channel"_s)
                              .lastChildElement();
    QCOMPARE(a.namespaceURI(), meant.isNull() ? written : meant);
    QCOMPARE(source.isRecovered(), !meant.isNull());
}

// A bare feed root gets the Atom 1.0 namespace, or the older one if its version attribute says
// 0.3. A namespace that the document declares itself is left alone, even an unknown one.
void tst_Recovery::atomRootNamespace_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("ns");
    QTest::newRow("1.0") << QByteArray("<feed><title>t</title></feed>")
                         << u"http://www.w3.org/2005/Atom"_s;
    QTest::newRow("0.3") << QByteArray("<feed version=\"0.3\"><title>t</title></feed>")
                         << u"http://purl.org/atom/ns#"_s;
    QTest::newRow("declared") << QByteArray("<feed xmlns=\"urn:x\"><title>t</title></feed>")
                              << u"urn:x"_s;
}

void tst_Recovery::atomRootNamespace()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, ns);
    const DocumentSource source(bytes, QString(), DocumentSource::Recover);
    QCOMPARE(source.asDomDocument().documentElement().namespaceURI(), ns);
    // The title has no declaration of its own, so it must inherit the root's namespace. A fix
    // applied to the root element alone would fail here.
    QCOMPARE(source.asDomDocument().documentElement().firstChildElement().namespaceURI(), ns);
}

void tst_Recovery::boundsHold_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The bare ampersand makes sure that repair is needed, so the rows built on it reach a bound
    // by way of recovery.
    const QByteArray broken = "<item><title>a & b</title></item>";
    QTest::newRow("nesting-past-bound-and-broken")
        << rss(broken + "<item><description>" + QByteArray("<b>").repeated(1200)
               + "</description></item>");
    // Unclosed tags are closed at the end: the repaired text nests past the bound.
    QTest::newRow("unclosed-nesting-past-bound")
        << rss(broken + "<item><description>" + QByteArray("<b>").repeated(1200));
    QTest::newRow("attributes-past-bound-and-broken")
        << rss(broken + "<item" + QByteArray(" a=1").repeated(1001) + "/>");
    // Each reference is 3 bytes and stands for 4000, so 300,000 bytes of references would expand
    // to 400,000,000.
    QTest::newRow("expansion-past-allowance-and-broken")
        << rss(broken + "<item><title>" + QByteArray("&a;").repeated(100000) + "</title></item>",
               "<!DOCTYPE rss [<!ENTITY a \"" + QByteArray(4000, 'x') + "\">]>");
    // Undeclared names are not expanded by the repair when the document declares them.
    QTest::newRow("expansion-through-undeclared-lookalike")
        << rss("<item><title>" + QByteArray("&a;").repeated(100000) + "&nbsp;</title></item>",
               "<!DOCTYPE rss [<!ENTITY a \"" + QByteArray(4000, 'x') + "\">]>");
}

void tst_Recovery::boundsHold()
{
    QFETCH(QByteArray, bytes);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u".*"_s));
    const Outcome outcome = parseBytes(bytes, DocumentSource::Recover);
    QVERIFY(!outcome.feed);
    QCOMPARE(int(outcome.error), int(Orvelle::NotWellFormedXml));
    // A recovery that ends in refusal must leave no record, even though the input held faults that
    // could have been repaired.
    QVERIFY(outcome.repairs.isEmpty());
}

// Each row repeats one fault 20000 times, because a repair that adds a few bytes per fault grows
// with their number. An unclosed 3-byte tag, for example, needs a 4-byte end tag.
void tst_Recovery::outputBounded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const int n = 20000;
    QByteArray prefixes = "<rss>";
    // Base 36 keeps the prefixes distinct yet short, from p0 to pffj, so the input itself stays
    // small while each prefix needs its own treatment.
    for (int i = 0; i < n; ++i)
        prefixes += "<p" + QByteArray::number(i, 36) + ":x/>";
    QTest::newRow("ampersands") << "<rss>" + QByteArray(n, '&');
    QTest::newRow("less-thans") << "<rss>" + QByteArray("< ").repeated(n);
    QTest::newRow("distinct-prefixes") << prefixes;
    QTest::newRow("valueless-attributes") << "<rss" + QByteArray(" a").repeated(n);
    QTest::newRow("unclosed") << "<rss>" + QByteArray("<a>").repeated(n);
    QTest::newRow("invalid-bytes") << "<rss>" + QByteArray(n, '\x80');
    QTest::newRow("void-elements") << "<rss>" + QByteArray("<br>").repeated(n);
    QTest::newRow("entities") << "<rss>" + QByteArray("&lang;&ThickSpace;").repeated(n);
}

void tst_Recovery::outputBounded()
{
    QFETCH(QByteArray, bytes);
    Orvelle::Repairs repairs;
    const QByteArray out = Orvelle::Recovery::repair(bytes, &repairs);
    QVERIFY(!out.isNull());
    // The bound depends on the input's size, and the failure message gives the growth as a ratio.
    // No row is empty, so the division is defined.
    QVERIFY2(out.size() <= Orvelle::Recovery::outputBound(bytes.size()),
             qPrintable(QString::number(double(out.size()) / bytes.size())));
    QVERIFY(!repairs.isEmpty());
    // The repaired text is XML, unless the pre-scan refuses its depth.
    if (Orvelle::PreScan::scan(out) == Orvelle::PreScan::Refusal::None) {
        QDomDocument dom;
        QString error;
        // Namespace processing is switched on, so a prefix that the repair left undeclared would
        // be reported as an error.
        QVERIFY2(dom.setContent(out, true, &error), qPrintable(error));
    }
}

QTEST_GUILESS_MAIN(tst_Recovery)
#include "tst_recovery.moc"
