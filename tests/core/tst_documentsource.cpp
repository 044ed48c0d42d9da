/*
 * Tests a class that holds a document's bytes with their URL and gives a DOM tree, an error place
 * and a hash on request. Many slots come in pairs: the one ending in _data fills a table, and its
 * partner runs once for each row, fetching the columns by name. Expected warnings are registered
 * before the call that writes them, since QTest fails a test whose ignored message never comes.
 * The last two tests replace the process-wide message handler and put the previous one back before
 * their checks, because a failing check returns at once.
 */
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/item.h>
#include "support/fixtures.h"

#include <QDomDocument>
#include <QDomElement>
#include <QMutex>
#include <QTest>

#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using Orvelle::DocumentSource;

class tst_DocumentSource : public QObject
{
    Q_OBJECT

private slots:
    void defaultConstructed();
    void emptyBytesWarnOnce();
    void hash_data();
    void hash();
    void copiesShareOneParse();
    void namespaceProcessing();
    void badBytes_data();
    void badBytes();
    void depthBound_data();
    void depthBound();
    void wideEncodings_data();
    void wideEncodings();
    void latin1ReadAsWindows1252_data();
    void latin1ReadAsWindows1252();
    void htmlEntitiesWithExternalDtd();
    void undeclaredEntitiesWithoutExternalDtd_data();
    void undeclaredEntitiesWithoutExternalDtd();
    void errorPlace_data();
    void errorPlace();
    void errorPlacePerSourceOnManyThreads();
    void warningsUnderLibraryCategory();
};

void tst_DocumentSource::defaultConstructed()
{
    const DocumentSource source;
    QCOMPARE(source.size(), 0u);
    QCOMPARE(source.hash(), 0u);
    QVERIFY(source.url().isEmpty());
    QVERIFY(source.asByteArray().isEmpty());
    // No warning may be written: QTest fails on unexpected messages only when asked, so
    // check there is nothing to ignore by failing on any warning.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    QVERIFY(source.asDomDocument().isNull());
}

void tst_DocumentSource::emptyBytesWarnOnce()
{
    const DocumentSource source{QByteArray(), QString()};
    QCOMPARE(source.hash(), 0u);
    // The ignored message covers one warning, from the first parse. Once failOnWarning() is set a
    // second would fail the test, so the last call shows that a failed parse is remembered too and
    // not tried again.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"on line"_s));
    QVERIFY(source.asDomDocument().isNull());
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    QVERIFY(source.asDomDocument().isNull());
}

void tst_DocumentSource::hash_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("expected");
    QTest::newRow("empty") << QByteArray() << 0u;
    // The explicit length keeps the zero byte, where the constructor from a plain C string would
    // stop. Empty input hashes to 0, but a zero in front leaves the start value 5381 with nothing
    // mixed in, so the two stay distinct.
    QTest::newRow("leading-zero-byte") << QByteArray("\0abc", 4) << 5381u;
    QTest::newRow("one-byte") << QByteArray("a") << 5381u * 33 + 'a';
    // Bytes after an embedded zero do not count.
    QTest::newRow("stops-at-zero") << QByteArray("a\0b", 3) << 5381u * 33 + 'a';
    // Bytes count as unsigned: 5381 * 33 + 255 is 177828. As a signed char 0xff would be -1 and
    // give 177572, so the hash would depend on the platform's char.
    QTest::newRow("high-bytes-unsigned") << QByteArray("\xff") << 5381u * 33 + 255;
    QByteArray longText(100000, 'x');
    quint32 h = 5381;
    for (int i = 0; i < longText.size(); ++i)
        h = h * 33 + 'x';
    QTest::newRow("wraps-modulo-2-32") << longText << uint(h);
}

void tst_DocumentSource::hash()
{
    QFETCH(QByteArray, bytes);
    QFETCH(uint, expected);
    const DocumentSource source(bytes, u"http://a.example/"_s);
    QCOMPARE(source.hash(), expected);
    QCOMPARE(source.hash(), expected);
    QCOMPARE(DocumentSource(bytes, u"http://b.example/"_s).hash(), expected);
    QCOMPARE(source.size(), uint(bytes.size()));
}

void tst_DocumentSource::copiesShareOneParse()
{
    const DocumentSource source("<rss><channel/></rss>", u"http://example.org/feed"_s);
    const DocumentSource copy = source;
    QDomDocument first = source.asDomDocument();
    const QDomDocument second = copy.asDomDocument();
    QVERIFY(!first.isNull());
    // QDomNode equality compares the node behind the handles, not its content, so this holds only
    // if both sources hand out the same tree. Two parses of equal bytes would fail here.
    QVERIFY(first.documentElement() == second.documentElement());
    // A change through one handle shows through every other.
    first.documentElement().setAttribute(u"seen"_s, u"yes"_s);
    QCOMPARE(copy.asDomDocument().documentElement().attribute(u"seen"_s), u"yes"_s);
    QCOMPARE(copy.url(), u"http://example.org/feed"_s);
}

void tst_DocumentSource::namespaceProcessing()
{
    const DocumentSource source("<feed xmlns='http://www.w3.org/2005/Atom'><x:title "
                                "xmlns:x='urn:x'/></feed>",
                                QString());
    const QDomElement root = source.asDomDocument().documentElement();
    QCOMPARE(root.namespaceURI(), u"http://www.w3.org/2005/Atom"_s);
    QCOMPARE(root.firstChildElement().namespaceURI(), u"urn:x"_s);
    QCOMPARE(root.firstChildElement().localName(), u"title"_s);
}

void tst_DocumentSource::badBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QTest::newRow("truncated") << QByteArray("<rss><channel><title>abc</ti");
    QTest::newRow("nul-inside") << QByteArray("<rss><channel>\0</channel></rss>", 31);
    QTest::newRow("invalid-utf8") << QByteArray("<rss>\xc3\x28\xff</rss>");
    QTest::newRow("text") << QByteArray("just some words");
    // Each entity from lol2 to lol9 repeats the one before it ten times, so lol9 stands for 10^8
    // copies of three letters, 300 million characters from less than a kilobyte. The document must
    // be refused, not expanded.
    QTest::newRow("billion-laughs") << QByteArray(
            "<?xml version='1.0'?><!DOCTYPE lolz [<!ENTITY lol 'lol'>"
            "<!ENTITY lol2 '&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;'>"
            "<!ENTITY lol3 '&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;'>"
            "<!ENTITY lol4 '&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;'>"
            "<!ENTITY lol5 '&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;'>"
            "<!ENTITY lol6 '&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;'>"
            "<!ENTITY lol7 '&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;'>"
            "<!ENTITY lol8 '&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;'>"
            "<!ENTITY lol9 '&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;'>"
            "]><rss>&lol9;</rss>");
}

void tst_DocumentSource::badBytes()
{
    QFETCH(QByteArray, bytes);
    const DocumentSource source(bytes, QString());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u".*"_s));
    QVERIFY(source.asDomDocument().isNull());
}

// Builds a document with depth open elements: rss is the first and the loop adds depth - 1 more,
// so nested(3) opens rss, a, a. The quoted brackets in the attributes, and the tags inside the
// comment, CDATA section and processing instruction, would mislead a scan that counts brackets
// without regard to context.
static QByteArray nested(int depth, const QByteArray &prefix = QByteArray())
{
    QByteArray bytes = prefix + "<rss>";
    for (int i = 1; i < depth; ++i)
        bytes += "<a x='>' y=\"/>\">";
    // The empty element b lies one level below the innermost open one, yet nested(bound) has to be
    // accepted, so a self-closing tag must not use up a level.
    bytes += "text<b/><!-- <c> --><![CDATA[<d>]]><?pi <e>?>";
    for (int i = 1; i < depth; ++i)
        bytes += "</a>";
    return bytes + "</rss>";
}

void tst_DocumentSource::depthBound_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    const int bound = DocumentSource::maximumDepth();
    QTest::newRow("at-bound") << nested(bound) << true;
    QTest::newRow("one-past-bound") << nested(bound + 1) << false;
    QTest::newRow("far-past-bound") << nested(200000) << false;
    // The entity value holds a tag and the comment holds both ] and >, none of which may end the
    // subset or count as an open element. At exactly the bound, one level too many is enough to
    // have the document refused.
    QTest::newRow("doctype-subset-with-markup")
            << nested(bound, "<!DOCTYPE rss [<!ENTITY e '<x>'> <!-- ] > -->]>") << true;
}

void tst_DocumentSource::depthBound()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    const DocumentSource source(bytes, QString());
    if (!accepted)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"nested deeper"_s));
    QCOMPARE(!source.asDomDocument().isNull(), accepted);
}

void tst_DocumentSource::wideEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    const QString text = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><rss><t>\u00e9</t></rss>"_s;
    // Splits each code unit by hand, low byte first here and high byte first below, so the result
    // does not depend on the machine's own order: U+00E9 becomes e9 00 in le and 00 e9 in be.
    QByteArray le;
    for (QChar c : text)
        le += char(c.unicode() & 0xff), le += char(c.unicode() >> 8);
    QByteArray be;
    for (QChar c : text)
        be += char(c.unicode() >> 8), be += char(c.unicode() & 0xff);
    QTest::newRow("utf16le-bom") << QByteArray("\xff\xfe") + le << true;
    QTest::newRow("utf16be-bom") << QByteArray("\xfe\xff") + be << true;
    QTest::newRow("utf16le-no-bom") << le << true;
    QString deep = u"<rss>"_s;
    for (int i = 0; i < DocumentSource::maximumDepth() + 5; ++i)
        deep += u"<a>"_s;
    QByteArray deepLe("\xff\xfe");
    for (QChar c : deep)
        deepLe += char(c.unicode() & 0xff), deepLe += char(c.unicode() >> 8);
    QTest::newRow("utf16-too-deep") << deepLe << false;
}

void tst_DocumentSource::wideEncodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    const DocumentSource source(bytes, QString());
    if (!accepted)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u".*"_s));
    const QDomDocument dom = source.asDomDocument();
    QCOMPARE(!dom.isNull(), accepted);
    if (accepted)
        QCOMPARE(dom.documentElement().text(), u"\u00e9"_s);
}

void tst_DocumentSource::latin1ReadAsWindows1252_data()
{
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<QString>("expected");
    // The two encodings differ in 0x80 to 0x9f: byte 0x92 is the quote U+2019 in windows-1252 and
    // a control in ISO-8859-1. Byte 0xe9 is the same letter in both, so it is the quote that shows
    // which table was used.
    const QString windows1252 = u"don\u2019t caf\u00e9"_s;
    for (const char *label : { "ISO-8859-1", "iso-8859-1", "latin1", "Latin1", "l1", "L1",
                               "iso_8859-1", "ISO_8859-1", "windows-1252" })
        QTest::addRow("issue-25-%s", label) << QByteArray(label) << windows1252;
    // Other single-byte encodings keep their own table: 0x92 is a control there.
    QTest::newRow("iso-8859-15") << QByteArray("ISO-8859-15") << u"don\u0092t caf\u00e9"_s;
}

void tst_DocumentSource::latin1ReadAsWindows1252()
{
    QFETCH(QByteArray, label);
    QFETCH(QString, expected);
    const QByteArray declaration = "<?xml version='1.0' encoding='" + label + "'?>";
    const QByteArray text = "don\x92t caf\xe9";
    const DocumentSource source(declaration + "<r>" + text + "</r>", QString());
    QCOMPARE(source.asDomDocument().documentElement().text(), expected);
    QCOMPARE(source.asByteArray(), declaration + "<r>" + text + "</r>"); // as given

    // The reader of RDF bytes, and the repair of a broken document, decode alike.
    const QByteArray rss090 = declaration
        + "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#' "
          "xmlns='http://my.netscape.com/rdf/simple/0.9/'><channel><title>c</title>"
          "<link>http://a/</link></channel><item><title>" + text + "</title>"
          "<link>http://a/1</link></item></rdf:RDF>";
    const Orvelle::FeedPtr rdf = Orvelle::parse(DocumentSource(rss090, QString()));
    QVERIFY(rdf);
    QCOMPARE(rdf->items().first()->title(), expected);
    // The bare ampersand makes this document ill-formed, so it can be read only with Recover. Byte
    // 0x92 in the title then shows that the repaired text went through the same table.
    const QByteArray broken = declaration + "<rss><channel><title>" + text
        + " & more</title></channel></rss>";
    const Orvelle::FeedPtr recovered
        = Orvelle::parse(DocumentSource(broken, QString(), DocumentSource::Recover));
    QVERIFY(recovered);
    QCOMPARE(recovered->title(), expected + u" & more"_s); // RSS channel titles as written
}

void tst_DocumentSource::htmlEntitiesWithExternalDtd()
{
    const QByteArray bytes = TestSupport::readTestData(u"rss-0.91-html-entities.xml"_s);
    QVERIFY(!bytes.isNull());
    const Orvelle::FeedPtr feed = Orvelle::parse(DocumentSource(bytes, QString()));
    QVERIFY(feed);
    QCOMPARE(feed->title(), u"Gr\u00fc\u00dfe"_s);
    QCOMPARE(feed->description(), u"Und tsch\u00fcss."_s);
    const QList<Orvelle::ItemPtr> items = feed->items();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first()->title(), u"Caf\u00e9\u00a0&amp;\u00a0Bar"_s);
    // A name the HTML table lacks stays unexpanded.
    QCOMPARE(items.first()->description(), u"Tsch\u00fcss,  is dropped"_s);
}

void tst_DocumentSource::undeclaredEntitiesWithoutExternalDtd_data()
{
    // With no external subset, XML makes an undeclared entity a well-formedness error; a document
    // that names an external DTD might have it declared there. The second row has a DOCTYPE, so
    // the mere presence of one must not switch the HTML names on.
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no-doctype") << QByteArray("<rss><channel><title>tsch&uuml;ss</title></channel></rss>");
    QTest::newRow("internal-subset-only")
        << QByteArray("<!DOCTYPE rss [<!ENTITY co 'C'>]>"
                      "<rss><channel><title>tsch&uuml;ss</title></channel></rss>");
}

void tst_DocumentSource::undeclaredEntitiesWithoutExternalDtd()
{
    QFETCH(QByteArray, bytes);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"uuml"_s));
    QVERIFY(DocumentSource(bytes, QString()).asDomDocument().isNull());
}

void tst_DocumentSource::errorPlace_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("recover");
    QTest::addColumn<QString>("text"); // a part of errorString(); null: no error
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    const QByteArray mismatch = "<rss>\n<channel>\n  <title>x</titel>\n</channel></rss>";
    QTest::newRow("issue-24-mismatched-tag") << mismatch << false << u"mismatch"_s << 3 << 18;
    QTest::newRow("issue-24-unclosed")
        << QByteArray("<rss>\n<channel>") << false << u"end of document"_s << 2 << 9;
    QTest::newRow("issue-24-empty") << QByteArray() << false << u"end of document"_s << 1 << 0;
    // The limits on depth and on attributes report 0 for line and column. The text spells out 1000
    // while the input is built from maximumDepth(), so a new bound needs this row changed too.
    QTest::newRow("issue-24-nested-too-deep")
        << QByteArray("<a>").repeated(DocumentSource::maximumDepth() + 1) << false
        << u"nested deeper than 1000 levels"_s << 0 << 0;
    QByteArray attributes = "<rss";
    for (int i = 0; i < 1001; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    attributes += "/>";
    QTest::newRow("issue-24-attribute-limit-even-with-recovery")
        << attributes << true << u"more than 1000 attributes"_s << 0 << 0;
    QTest::newRow("issue-24-json") << QByteArray("{\n  \"title\": ,\n}") << false
                                   << u"illegal value"_s << 2 << 13;
    QTest::newRow("well-formed") << QByteArray("<rss/>") << false << QString() << 0 << 0;
    QTest::newRow("repaired") << mismatch << true << QString() << 0 << 0;
}

void tst_DocumentSource::errorPlace()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, recover);
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, column);
    // Rows that fail as XML must write a warning. The rows without an error and the JSON row must
    // not register one, since an ignored message that never comes fails the row.
    if (!text.isNull() && !bytes.startsWith('{'))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u".*"_s));
    const DocumentSource source(bytes, QString(),
        recover ? DocumentSource::Recover : DocumentSource::NoOptions);
    // Null, not merely empty, is the sign of no error. For such rows the contains() check below is
    // met by any string, so this comparison is the one that decides.
    QCOMPARE(source.errorString().isNull(), text.isNull());
    QVERIFY2(source.errorString().contains(text, Qt::CaseInsensitive),
             qPrintable(source.errorString()));
    QCOMPARE(source.errorLine(), line);
    QCOMPARE(source.errorColumn(), column);
    // A copy shares the answer; the parse is not repeated.
    const DocumentSource copy = source;
    QCOMPARE(copy.errorLine(), line);
}

// Each source keeps its own error, however many threads parse at once: nothing global.
void tst_DocumentSource::errorPlacePerSourceOnManyThreads()
{
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &) { });
    constexpr int count = 8;
    // Both vectors get their full size first, so each thread writes its own element without a lock
    // and nothing moves. The start values, -1 and Success, are not among the expected ones, so a
    // thread that stored nothing is caught.
    std::vector<int> lines(count, -1);
    std::vector<Orvelle::ErrorCode> codes(count, Orvelle::Success);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([i, &lines, &codes] {
            // Broken on line i + 1.
            const DocumentSource source(QByteArray(i, '\n') + "<rss><x></y></rss>", QString());
            for (int round = 0; round < 20; ++round)
                Orvelle::parse(source, QString(), &codes[size_t(i)]);
            lines[size_t(i)] = source.errorLine();
        });
    }
    // The threads must be joined before the handler is restored and the results are read. The
    // checks stay on this thread because QCOMPARE inside the lambda would only leave the lambda.
    for (std::thread &thread : threads)
        thread.join();
    qInstallMessageHandler(previous);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(codes[size_t(i)], Orvelle::NotWellFormedXml);
        QCOMPARE(lines[size_t(i)], i + 1);
    }
}

namespace {
// The message handler is a plain function pointer and cannot capture, so the list lives at file
// level. The mutex is there because Qt calls the handler on whichever thread writes the message.
QMutex s_messagesMutex;
QStringList s_categories;
} // namespace

// A host filters the library's messages by its category; none go out under Qt's default one.
void tst_DocumentSource::warningsUnderLibraryCategory()
{
    s_categories.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &context, const QString &) {
            const QMutexLocker lock(&s_messagesMutex);
            s_categories.append(QString::fromLatin1(context.category));
        });
    QByteArray attributes = "<rss";
    for (int i = 0; i < 1001; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    attributes += "/>";
    // Five unlike inputs: mismatched tags, nothing at all, 1001 attributes, HTML and control
    // bytes. Each is parsed without and with Recover, ten parses in all, so messages from either
    // mode are collected.
    const QList<QByteArray> inputs = { "<rss><channel></rss>", QByteArray(), attributes,
                                       "<html><p>a<br></p></html>", "\x01\x02" };
    for (const QByteArray &bytes : inputs) {
        for (const auto options : { DocumentSource::NoOptions, DocumentSource::Recover })
            Orvelle::parse(DocumentSource(bytes, QString(), options));
    }
    qInstallMessageHandler(previous);
    QVERIFY(!s_categories.isEmpty());
    for (const QString &category : std::as_const(s_categories))
        QCOMPARE(category, u"pell.orvelle"_s);
}

QTEST_GUILESS_MAIN(tst_DocumentSource)
#include "tst_documentsource.moc"
