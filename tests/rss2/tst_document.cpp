/*
 * Tests how an RSS document is recognised and what the parsed feed reports at channel level. Most
 * tests build their XML inline, parse it with parseBytes() and compare the feed's getters or its
 * document dump with literal values; the last one compares a stored document with a stored dump.
 * Error codes travel through the shared parser collection, which holds the result of the latest
 * parse, so a test has to read the code before it parses again.
 */
#include "testhelpers.h"

#include <Orvelle/core/documentvisitor.h>
#include <Orvelle/model/item.h>
#include "core/documentsourceinternal_p.h"
#include "support/fixtures.h"

#include <QDomElement>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Rss2Test;
using TestSupport::readTestData;

// QTest runs these private slots in the order of declaration. A slot whose name ends in _data
// fills a table, and the slot of the same name without that ending runs once for each row.
class tst_Document : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void detection_data();
    void detection();
    void namespacedChannelIsValidButEmpty();
    void fallbacks_data();
    void fallbacks();
    void textInputPrefersCamelCase();
    void titleAnalysis_data();
    void titleAnalysis();
    void descriptionAnalysedApartFromTitles();
    void unhandledChannelElements();
    void visitorSeesRSS2Document();
    void goldenDump();
};

void tst_Document::initTestCase()
{
    // QTest calls this slot before the tests, so local times come out the same whatever zone the
    // machine is set to.
    qputenv("TZ", "UTC");
}

void tst_Document::detection_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("error");

    QTest::newRow("rss-2.0") << channel("<title>x</title>") << int(Orvelle::Success);
    QTest::newRow("version-never-read")
        << QByteArray("<rss version=\"7.5\"><channel/></rss>") << int(Orvelle::Success);
    // The version attribute plays no part in the verdict: absent or unknown, the document is
    // accepted.
    QTest::newRow("no-version") << QByteArray("<rss><channel/></rss>") << int(Orvelle::Success);
    QTest::newRow("prefixed-root")
        << QByteArray("<r:rss xmlns:r=\"urn:x\"><r:channel/></r:rss>") << int(Orvelle::Success);
    // Names are matched by case. A wrong root means that no parser takes the document, while a
    // good root without a channel is taken and then judged invalid.
    QTest::newRow("upper-case-root")
        << QByteArray("<RSS><channel/></RSS>") << int(Orvelle::NoParserAccepted);
    QTest::newRow("no-channel-is-invalid")
        << QByteArray("<rss version=\"2.0\"><item/></rss>") << int(Orvelle::InvalidDocument);
    QTest::newRow("upper-case-channel-is-invalid")
        << QByteArray("<rss><Channel/></rss>") << int(Orvelle::InvalidDocument);
    // A processing instruction of either name does not hide the elements.
    QTest::newRow("instruction-named-rss")
        << QByteArray("<?rss x?><rss><channel><title>x</title></channel></rss>")
        << int(Orvelle::Success);
    QTest::newRow("instruction-named-channel")
        << QByteArray("<rss><?channel x?><channel><title>x</title></channel></rss>")
        << int(Orvelle::Success);
    QTest::newRow("truncated") << QByteArray("<rss><channel><title>x</ti")
                               << int(Orvelle::NotWellFormedXml);
    QTest::newRow("empty-bytes") << QByteArray() << int(Orvelle::NotWellFormedXml);
    // Each entity repeats the one before it ten times, so a9 would expand to 10^9 copies of a
    // three-letter text, about 3 GB. The parser has to give up with an error instead of expanding
    // it.
    QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY a0 \"lol\">";
    for (int i = 1; i < 10; ++i)
        bomb += "<!ENTITY a" + QByteArray::number(i) + " \""
            + QByteArray("&a" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    bomb += "]><rss><channel><title>&a9;</title></channel></rss>";
    QTest::newRow("entity-expansion-bomb") << bomb << int(Orvelle::NotWellFormedXml);
}

void tst_Document::detection()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, error);
    const Orvelle::FeedPtr feed = parseBytes(bytes);
    // Reads the code of the parse just above. The second parse below reports into its own variable
    // instead.
    QCOMPARE(int(Orvelle::parserCollection()->lastError()), error);
    // A feed comes back exactly when the code is Success, so callers may test either one.
    QCOMPARE(!feed.isNull(), error == Orvelle::Success);
    if (feed)
        QVERIFY(feed->specificDocument()->isValid());

    // Read through the DOM instead of the compact tree, the verdict is the same.
    const Orvelle::DocumentSource source(bytes, QString());
    // The switch belongs to this source object, so it has to be set before the source is parsed.
    Orvelle::DocumentSourceInternal::readThroughDom(source);
    Orvelle::ErrorCode domError = Orvelle::Success;
    QCOMPARE(!Orvelle::parse(source, QString(), &domError).isNull(), error == Orvelle::Success);
    QCOMPARE(int(domError), error);
}

void tst_Document::namespacedChannelIsValidButEmpty()
{
    // The channel is found by local name, its children only in no namespace.
    const Orvelle::FeedPtr feed = parseBytes(
        "<rss xmlns=\"urn:example\"><channel><title>T</title><item><title>I</title></item>"
        "</channel></rss>");
    // The default namespace covers title and item too, which is why the document is valid and yet
    // has neither a title nor items.
    QVERIFY(feed);
    QVERIFY(feed->title().isNull());
    QVERIFY(feed->items().isEmpty());
}

void tst_Document::fallbacks_data()
{
    QTest::addColumn<QByteArray>("children");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("copyright");

    QTest::newRow("plain-elements")
        << QByteArray("<language>en</language><dc:language>de</dc:language>"
                      "<copyright>C</copyright><dc:rights>R</dc:rights>")
        << u"en"_s << u"C"_s;
    QTest::newRow("dublin-core-when-missing")
        << QByteArray("<dc:language>de</dc:language><dc:rights>R</dc:rights>") << u"de"_s << u"R"_s;
    // An element that is present but blank gives an empty string that is not null, and so blocks
    // the Dublin Core value. Only an absent element lets dc:language or dc:rights through.
    QTest::newRow("empty-element-does-not-fall-back")
        << QByteArray("<language/><dc:language>de</dc:language>"
                      "<copyright>  </copyright><dc:rights>R</dc:rights>")
        << u""_s << u""_s;
    QTest::newRow("neither") << QByteArray() << QString() << QString();
}

void tst_Document::fallbacks()
{
    QFETCH(QByteArray, children);
    QFETCH(QString, language);
    QFETCH(QString, copyright);
    const Orvelle::FeedPtr feed = parseBytes(channel(children));
    QVERIFY(feed);
    QCOMPARE(feed->language(), language);
    // QString compares null and empty as equal, so the line above cannot tell an absent element
    // from a blank one. This check does.
    QCOMPARE(feed->language().isNull(), language.isNull());
    QCOMPARE(feed->copyright(), copyright);
    QCOMPARE(feed->copyright().isNull(), copyright.isNull());
}

void tst_Document::textInputPrefersCamelCase()
{
    // The lower-case element comes first in the document, so the choice cannot rest on document
    // order.
    const Orvelle::FeedPtr feed = parseBytes(
        channel("<textinput><title>lower</title></textinput>"
                "<textInput><title>camel</title><dc:name>ignored</dc:name></textInput>"));
    QVERIFY(feed);
    const QString dump = documentDump(feed);
    // Title and end marker have to follow each other directly, which shows that dc:name was not
    // taken for the input's name.
    QVERIFY(dump.contains("### TextInput: ###################\ntitle: #camel#\n"
                          "### TextInput end ################\n"_L1));
    QVERIFY(!dump.contains("lower"_L1));

    // With no camel-case element present, the lower-case one is read.
    const Orvelle::FeedPtr legacy = parseBytes(channel("<textinput><name>q</name></textinput>"));
    QVERIFY(documentDump(legacy).contains("### TextInput: ###################\nname: #q#\n"_L1));
}

// The first item decides CDATA, the first ten titles decide markup; every item is normalised
// with the result.
void tst_Document::titleAnalysis_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");

    // These texts are XML source. After parsing, the first reads Fish & chips and the second is a
    // bold element written as text.
    const QString plain = u"Fish &amp; chips"_s;
    const QString markup = u"&lt;b&gt;bold&lt;/b&gt;"_s;

    // Without markup in sight the titles count as plain text, so the ampersand is escaped again in
    // the result.
    QTest::newRow("plain-titles-are-escaped")
        << QStringList { plain, plain } << 0 << u"Fish &amp; chips"_s;
    // One title with markup turns them all into HTML, and the plain title at index 0 then keeps
    // its bare ampersand.
    QTest::newRow("markup-in-fourth-title-keeps-all-as-html")
        << QStringList { plain, plain, plain, markup } << 0 << u"Fish & chips"_s;
    // Index 10 is the eleventh title, just past the ten that are examined. All twelve count as
    // plain, and its tags come out escaped.
    QStringList twelve(12, plain);
    twelve[10] = markup;
    QTest::newRow("eleventh-title-not-looked-at") << twelve << 10 << u"&lt;b&gt;bold&lt;/b&gt;"_s;
    QTest::newRow("cdata-first-title-converts-newlines-for-all")
        << QStringList { u"<![CDATA[one\ntwo]]>"_s, u"three\nfour"_s } << 1 << u"three<br/>four"_s;
    // The first title has no CDATA section, so the newline in the second one stays a newline.
    QTest::newRow("cdata-later-title-is-not-looked-at")
        << QStringList { u"one\ntwo"_s, u"<![CDATA[three\nfour]]>"_s } << 1 << u"three\nfour"_s;
    QTest::newRow("cdata-with-markup-stays-html")
        << QStringList { u"<![CDATA[<i>x</i> & y]]>"_s } << 0 << u"<i>x</i> & y"_s;
}

void tst_Document::titleAnalysis()
{
    QFETCH(QStringList, titles);
    QFETCH(int, index);
    QFETCH(QString, expected);
    QByteArray items;
    // Titles are pasted in without escaping, which lets a row supply entities or a CDATA section.
    for (const QString &title : titles)
        items += "<item><title>" + title.toUtf8() + "</title></item>";
    const Orvelle::FeedPtr feed = parseBytes(channel(items));
    QVERIFY(feed);
    const QList<Orvelle::ItemPtr> list = feed->items();
    QCOMPARE(list.size(), titles.size());
    QCOMPARE(list.at(index)->title(), expected);
}

void tst_Document::descriptionAnalysedApartFromTitles()
{
    const Orvelle::FeedPtr feed = parseBytes(
        channel("<item><title>&lt;b&gt;x&lt;/b&gt;</title><description>a &amp; b</description>"
                "</item><item><description><![CDATA[<p>c</p>]]></description></item>"));
    QVERIFY(feed);
    const QList<Orvelle::ItemPtr> list = feed->items();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0)->title(), u"<b>x</b>"_s);
    // The second description carries markup, so the first is taken as HTML as well.
    QCOMPARE(list.at(0)->description(), u"a & b"_s);
    QCOMPARE(list.at(1)->description(), u"<p>c</p>"_s);
    // An item without a title element gives a null title, and the title analysis has to cope with
    // it.
    QVERIFY(list.at(1)->title().isNull());
}

void tst_Document::unhandledChannelElements()
{
    const Orvelle::FeedPtr feed = parseBytes(
        channel("<title>T</title><category>a</category><ttl>60</ttl><generator>g</generator>"
                "<docs>d</docs><skipHours><hour>1</hour></skipHours><cloud domain=\"x\"/>"
                "<dc:date>2003-12-13</dc:date><dc:creator>someone</dc:creator>"
                "<x:extra xmlns:x=\"urn:extra\">1</x:extra><category>b</category><item/>"));
    QVERIFY(feed);
    const QMultiMap<QString, QDomElement> properties = feed->additionalProperties();
    // A key is the namespace followed directly by the local name, so urn:extra and extra give
    // urn:extraextra. QMultiMap returns its keys sorted and repeats category for its two elements.
    // Elements such as ttl, cloud and dc:date do not appear.
    QCOMPARE(properties.keys(),
        (QStringList { u"category"_s, u"category"_s, u"http://purl.org/dc/elements/1.1/creator"_s,
            u"urn:extraextra"_s }));
    const QList<QDomElement> categories = properties.values(u"category"_s);
    QStringList texts;
    for (const QDomElement &element : categories)
        texts << element.text();
    // QMultiMap returns the values of one key with the latest insertion first, so the texts are
    // sorted to make the comparison independent of that order.
    texts.sort();
    QCOMPARE(texts, (QStringList { u"a"_s, u"b"_s }));
}

namespace {

class Rss2OnlyVisitor : public Orvelle::DocumentVisitor
{
public:
    bool visitRSS2Document(Orvelle::RSS2::Document *document) override
    {
        seen = document;
        return true;
    }
    // Borrowed from the feed's document and never deleted here; the test compares it with null and
    // does not dereference it.
    Orvelle::RSS2::Document *seen = nullptr;
};

// Handles no RSS 2 document, so visit() has to return false when it is given one.
class AtomOnlyVisitor : public Orvelle::DocumentVisitor
{
public:
    bool visitAtomFeedDocument(Orvelle::Atom::FeedDocument *) override { return true; }
};

} // namespace

void tst_Document::visitorSeesRSS2Document()
{
    const Orvelle::FeedPtr feed = parseBytes(channel("<title>T</title>"));
    QVERIFY(feed);
    Rss2OnlyVisitor rss2;
    QVERIFY(rss2.visit(feed->specificDocument().data()));
    QVERIFY(rss2.seen);
    AtomOnlyVisitor atom;
    QVERIFY(!atom.visit(feed->specificDocument().data()));
}

void tst_Document::goldenDump()
{
    const QByteArray bytes = readTestData(u"channel-all-fields.xml"_s);
    // An empty read fails at once here, before it could show up as a parse failure or a confusing
    // dump difference.
    QVERIFY(!bytes.isEmpty());
    const QByteArray expected = readTestData(u"channel-all-fields.document.dump"_s);
    QVERIFY(!expected.isEmpty());
    const Orvelle::FeedPtr feed = parseBytes(bytes);
    QVERIFY(feed);
    QCOMPARE(documentDump(feed), QString::fromUtf8(expected));
}

// Provides main() with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_Document)
#include "tst_document.moc"
