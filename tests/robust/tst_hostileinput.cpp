// Hostile and broken documents through parse(): each gives a feed or a null feed with a fitting
// error code, and whatever comes back can be read in full.
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include "robusthelpers.h"
#include "support/feedwalk.h"

#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace RobustHelpers;
using Orvelle::DocumentSource;

// Builds byte arrays in memory and pushes them through parseBytes(), with paired data and test
// functions for input that must fail and input that must pass. Builders in the unnamed namespace
// produce the depth, encoding, attribute and entity cases, and many limits are tested from both
// sides, one step past and exactly at the bound. An accepted feed then goes to walkFeed(), which
// reports trouble as a non-null problem string. Two further tests look at deep nesting: one at
// what survives into debugInfo(), the other at how large serialised content grows.
class tst_HostileInput : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a function ending in _data first, then runs its namesake once for each row.
    void refused_data();
    void refused();
    void accepted_data();
    void accepted();
    void recursionAtBound_data();
    void recursionAtBound();
    void deepWideContentStaysLinear();
};

namespace {

// Taken from the library rather than written as a number, so rows built on it move with the limit.
const int bound = DocumentSource::maximumDepth();

// An RSS document nested exactly `depth` elements deep: rss, channel, item, description, then
// inline markup.
QByteArray deepRss(int depth)
{
    // Four elements are already open around the markup, so depth - 4 pairs are added: a depth of
    // 10 gives six nested <b>. A depth below 4 has no meaning here.
    return rss("<item><description>" + nest("<b>", "</b>", depth - 4) + "</description></item>");
}

QByteArray utf16(const QString &text, bool littleEndian, bool bom)
{
    // Bytes are split by hand so that order and byte order mark can be chosen separately. For
    // U+00E9 little endian appends E9 00 and big endian 00 E9.
    QByteArray out;
    if (bom)
        out += littleEndian ? "\xff\xfe" : "\xfe\xff";
    // Walks UTF-16 code units, not characters, so a surrogate pair comes out as its two units in
    // order.
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xff);
        out.append(littleEndian ? low : high);
        out.append(littleEndian ? high : low);
    }
    return out;
}

// UTF-7 with every character in base64, so no '<' byte is left to see.
QByteArray utf7(const QString &text)
{
    // UTF-7 wants big-endian units without a mark, and base64 without '=' padding, between '+' and
    // '-'. A lone '<' is 00 3C and becomes ADw.
    QByteArray base64 = utf16(text, false, false).toBase64(QByteArray::OmitTrailingEquals);
    return "<?xml version=\"1.0\" encoding=\"UTF-7\"?>+" + base64 + "-";
}

QByteArray ebcdic(const QString &text)
{
    // Only the text is encoded. The declaration in front stays ASCII, so a reader must take the
    // encoding name from it before the rest makes sense.
    QStringEncoder encoder("IBM037");
    return "<?xml version=\"1.0\" encoding=\"IBM037\"?>" + QByteArray(encoder.encode(text));
}

QByteArray attributes(int count)
{
    // Names are numbered because a repeated attribute name is itself a well-formedness error and
    // would hide the count being tested. A count of 2 gives a0 and a1, each with a leading space
    // so the result can follow a tag name directly.
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += " a" + QByteArray::number(i) + "=\"v\"";
    return out;
}

QByteArray billionLaughs(const QByteArray &body)
{
    // lol0 holds 3 characters and each later entity refers ten times to the one before, so lol9
    // stands for 3 * 10^9 characters from a few hundred bytes of subset.
    QByteArray subset = "<!ENTITY lol0 \"lol\">";
    for (int i = 1; i < 10; ++i) {
        subset += "<!ENTITY lol" + QByteArray::number(i) + " \""
            + ("&lol" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    }
    // The DOCTYPE goes in front of the body, so the body has to start at the root element.
    return "<!DOCTYPE rss [" + subset + "]>" + body;
}

} // namespace

void tst_HostileInput::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("error");
    // Held as an int because a row value must have exactly the type its column was declared with.
    const int notXml = Orvelle::NotWellFormedXml;

    // Partner of nesting-at-bound in accepted_data(): together they pin the limit to one exact
    // depth.
    QTest::newRow("nesting-one-past-bound") << deepRss(bound + 1) << notXml;
    // The depth scan once lost its way in these and let any depth through.
    QTest::newRow("nesting-behind-quote-in-subset-comment")
        << rss("<item><description>" + nest("<b>", "</b>", 5000) + "</description></item>",
               "<!DOCTYPE rss [ <!-- ' --> ]>")
            + "<!-- ' -->"
        << notXml;
    // Same trap with a double quote in a processing instruction. The second quote after the root
    // matters: a scan that takes quotes here for string delimiters would see the whole document
    // between them as one literal and count no tags.
    QTest::newRow("nesting-behind-quote-in-subset-pi")
        << rss("<item><description>" + nest("<b>", "</b>", 5000) + "</description></item>",
               "<!DOCTYPE rss [ <?pi \" ?> ]>")
            + "<?pi \" ?>"
        << notXml;
    // One document in four encodings. A search for the single byte 3C finds none in the UTF-7
    // body, where all is base64, and is misled in EBCDIC, where '<' is 4C. The same encodings pass
    // with shallow text in accepted_data(), so it is the depth that is refused here.
    const QString deep = QString::fromLatin1(deepRss(5000));
    QTest::newRow("nesting-in-utf7") << utf7(deep) << notXml;
    QTest::newRow("nesting-in-ebcdic") << ebcdic(deep) << notXml;
    QTest::newRow("nesting-in-utf16-without-bom") << utf16(deep, true, false) << notXml;
    QTest::newRow("nesting-in-utf16-with-bom") << utf16(deep, false, true) << notXml;
    // 1000 attributes are accepted in attributes-at-bound, so this row fixes the limit from above.
    QTest::newRow("attributes-one-past-bound") << rss("<item" + attributes(1001) + "/>") << notXml;
    QTest::newRow("attributes-a-million") << rss("<item" + attributes(1000000) + "/>") << notXml;

    // Qt's per-entity limit refuses the classic form and its variants.
    QTest::newRow("billion-laughs")
        << billionLaughs(rss("<item><title>&lol9;</title></item>")) << notXml;
    QTest::newRow("billion-laughs-in-attribute")
        << billionLaughs(rss("<item><guid isPermaLink=\"&lol9;\">g</guid></item>")) << notXml;
    // Each reference stays under that limit; together they would fill gigabytes.
    const QByteArray chunk(4000, 'x');
    // One entity of 4000 characters, referred to 100000 times, expands to 400 million characters
    // although no entity nests or grows by itself.
    const QByteArray quadratic = "<!DOCTYPE rss [<!ENTITY a \"" + chunk + "\">]>";
    QTest::newRow("quadratic-blowup-in-text")
        << rss("<item><title>" + QByteArray("&a;").repeated(100000) + "</title></item>", quadratic)
        << notXml;
    QTest::newRow("quadratic-blowup-in-attribute") << rss(
        "<item><guid isPermaLink=\"" + QByteArray("&a;").repeated(100000) + "\">g</guid></item>",
        quadratic) << notXml;
    // Here a is 100 references to a 40 character b, again 4000 characters. Counting only the
    // literal length of a would give 300, so nested references have to be followed.
    QTest::newRow("quadratic-blowup-through-nested-entity") << rss(
        "<item><title>" + QByteArray("&a;").repeated(100000) + "</title></item>",
        "<!DOCTYPE rss [<!ENTITY b \"" + QByteArray(40, 'x') + "\"><!ENTITY a \""
            + QByteArray("&b;").repeated(100) + "\">]>") << notXml;
    // XML keeps the first declaration of an entity and ignores later ones. Going by the last one
    // would put the size of a at zero and miss the expansion.
    QTest::newRow("quadratic-blowup-behind-redeclaration")
        << rss("<item><title>" + QByteArray("&a;").repeated(100000) + "</title></item>",
               "<!DOCTYPE rss [<!ENTITY a \"" + chunk + "\"><!ENTITY a \"\">]>")
        << notXml;
    // The character reference &#38; turns into '&' when the entity is declared, so the stored text
    // of a is &b; and is expanded on use. Its raw declared text shows no reference to b.
    QTest::newRow("quadratic-blowup-through-escaped-reference")
        << rss("<item><title>" + QByteArray("&a;").repeated(100000) + "</title></item>",
               "<!DOCTYPE rss [<!ENTITY b \"" + chunk + "\"><!ENTITY a \"&#38;b;\">]>")
        << notXml;
    // The declaration of a exists only after %p; has been expanded, so it is not found as an
    // ordinary declaration in the subset. Single quotes are used inside because the outer value is
    // in double quotes.
    QTest::newRow("quadratic-blowup-through-parameter-entity")
        << rss("<item><title>" + QByteArray("&a;").repeated(100000) + "</title></item>",
               "<!DOCTYPE rss [<!ENTITY % p \"<!ENTITY a '" + chunk + "'>\"> %p; ]>")
        << notXml;

    QTest::newRow("nul-byte-first") << QByteArray(1, '\0') + rss("") << notXml;
    // The length 31 is given explicitly because the constructor would otherwise stop at the NUL,
    // and the row would test a cut-off item instead. It must be adjusted if the literal changes.
    QTest::newRow("nul-byte-in-text")
        << rss(QByteArray("<item><title>a\0b</title></item>", 31)) << notXml;
    QTest::newRow("nul-byte-after-root") << rss("") + QByteArray(1, '\0') << notXml;
    // NUL is not a legal XML 1.0 character even when written as a reference.
    QTest::newRow("character-reference-to-nul")
        << rss("<item><title>&#0;</title></item>") << notXml;
    QTest::newRow("invalid-utf8") << rss("<item><title>a\xff\xfe</title></item>") << notXml;
    // C0 AF is a two-byte spelling of '/', which UTF-8 forbids because 2F is the only valid form.
    QTest::newRow("overlong-utf8") << rss("<item><title>\xc0\xaf</title></item>") << notXml;
    // ED A0 80 would decode to U+D800, half of a surrogate pair, which is not a character on its
    // own.
    QTest::newRow("utf8-encoded-surrogate")
        << rss("<item><title>\xed\xa0\x80</title></item>") << notXml;
    // Without a declaration the bytes count as UTF-8, where E9 opens a three-byte sequence; the
    // '<' after it cannot continue one.
    QTest::newRow("latin1-bytes-without-declaration")
        << rss("<item><title>caf\xe9</title></item>") << notXml;
    QTest::newRow("unsupported-encoding")
        << rss("", "<?xml version=\"1.0\" encoding=\"x-no-such\"?>") << notXml;
    QTest::newRow("declared-utf16-holds-ascii")
        << rss("", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>") << notXml;
    QTest::newRow("truncated-in-tag") << rss("<item><tit") << notXml;
}

void tst_HostileInput::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, error);
    // No format is passed, so these rows leave it to the default of parseBytes().
    const Outcome outcome = parseBytes(bytes);
    QVERIFY(outcome.feed.isNull());
    QCOMPARE(int(outcome.error), error);
}

void tst_HostileInput::accepted_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The expected title of the feed, not of an item; it shows whether the text was decoded
    // correctly.
    QTest::addColumn<QString>("title");

    QTest::newRow("nesting-at-bound") << deepRss(bound) << u"t"_s;
    QTest::newRow("attributes-at-bound") << rss("<item" + attributes(1000) + "/>") << u"t"_s;
    // What the refusals above look for, in sizes and forms real feeds use.
    QTest::newRow("quote-in-subset-comment")
        << rss("<item><title>i</title></item>", "<!DOCTYPE rss [ <!-- it's --> ]>") << u"t"_s;
    // 2000 references of one character each, plus one of 15 for the title: many references are
    // fine as long as their total expansion stays small.
    QTest::newRow("entities-within-allowance")
        << "<!DOCTYPE rss [<!ENTITY nbsp \"&#160;\"><!ENTITY co \"Example Company\">]>"
           "<rss version=\"2.0\"><channel><title>&co;</title>"
            + QByteArray("<item><title>a&nbsp;b</title></item>").repeated(2000) + "</channel></rss>"
        << u"Example Company"_s;
    const QString text = u"<rss version=\"2.0\"><channel><title>t\u00e9</title></channel></rss>"_s;
    QTest::newRow("utf8-bom") << "\xef\xbb\xbf" + text.toUtf8() << u"t\u00e9"_s;
    QTest::newRow("utf16le-bom") << utf16(text, true, true) << u"t\u00e9"_s;
    QTest::newRow("utf16be-bom") << utf16(text, false, true) << u"t\u00e9"_s;
    // With no mark, only the zero bytes give the order away: the opening '<' is 3C 00 here and 00
    // 3C in the next row.
    QTest::newRow("utf16le-without-bom") << utf16(text, true, false) << u"t\u00e9"_s;
    QTest::newRow("utf16be-without-bom") << utf16(text, false, false) << u"t\u00e9"_s;
    QTest::newRow("utf16-with-declaration")
        << utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"_s + text, true, true)
        << u"t\u00e9"_s;
    QTest::newRow("utf7") << utf7(text) << u"t\u00e9"_s;
    QTest::newRow("ebcdic") << ebcdic(text) << u"t\u00e9"_s;
    // Byte 80 is the euro sign in windows-1252 but a control character in ISO-8859-1, so the title
    // tells the two apart.
    QTest::newRow("windows-1252")
        << "<?xml version=\"1.0\" encoding=\"windows-1252\"?>"
           "<rss version=\"2.0\"><channel><title>t\xe9\x80</title></channel></rss>"_ba
        << u"t\u00e9\u20ac"_s;
    // The declaration wins over the bytes: a lie gives mojibake, not an error.
    QTest::newRow("declared-latin1-holds-utf8")
        << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + text.toUtf8() << u"t\u00c3\u00a9"_s;
    // Ten million characters without a line break, reduced by scaled() where the run asks for it.
    const QByteArray longTitle(scaled(10000000), 'x');
    QTest::newRow("long-line") << "<rss version=\"2.0\"><channel><title>" + longTitle
            + "</title></channel></rss>"
                               << QString::fromLatin1(longTitle);
}

void tst_HostileInput::accepted()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    const Outcome outcome = parseBytes(bytes);
    // The error is compared first so that a failure shows the code; the feed is checked before it
    // is dereferenced, since a failed check leaves the function.
    QCOMPARE(int(outcome.error), int(Orvelle::Success));
    QVERIFY(outcome.feed);
    // Comparing the whole title catches text that was decoded wrongly or cut short, which a
    // non-null feed alone would not show.
    QCOMPARE(outcome.feed->title(), title);
    const TestSupport::WalkResult walk = TestSupport::walkFeed(outcome.feed);
    QVERIFY2(walk.problem.isNull(), qPrintable(walk.problem));
}

void tst_HostileInput::recursionAtBound_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("marker"); // must survive into the dumps
    const QByteArray atom1 = "http://www.w3.org/2005/Atom";
    const QByteArray atom03 = "http://purl.org/atom/ns#";

    // rss, channel, item, description.
    QTest::newRow("rss2-description")
        << u"rss2"_s
        << rss("<item><description>" + nest("<b>", "</b>", bound - 5, "<i>deepest</i>")
               + "</description></item>")
        << u"deepest"_s;
    // feed, entry, content, then XHTML serialised back to text.
    QTest::newRow("atom-xhtml-content") << u"atom"_s
                                        << "<feed xmlns=\"" + atom1
            + "\"><title>t</title><entry><id>e</id><title>e</title>"
              "<content type=\"xhtml\"><div xmlns=\"http://www.w3.org/1999/xhtml\">"
            + nest("<b>", "</b>", bound - 5, "deepest") + "</div></content></entry></feed>"
                                        << u"deepest"_s;
    // The same depth through the 0.3 conversion, which copies every node.
    QTest::newRow("atom03-conversion") << u"atom"_s
                                       << "<feed version=\"0.3\" xmlns=\"" + atom03
            + "\"><title>t</title><entry><id>e</id>"
              "<title>e</title><content type=\"application/xhtml+xml\" mode=\"xml\">"
              "<div xmlns=\"http://www.w3.org/1999/xhtml\">"
            + nest("<b>", "</b>", bound - 5, "deepest") + "</div></content></entry></feed>"
                                       << u"deepest"_s;
    // RDF, item, then property and node elements in turn, each read by the reader's recursion.
    const int pairs = (bound - 2) / 2;
    QTest::newRow("rdf-nested-nodes")
        << u"rdf"_s
        << "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
           "xmlns=\"http://purl.org/rss/1.0/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
           "<channel rdf:about=\"c\"><title>t</title><items><rdf:Seq>"
           "<rdf:li rdf:resource=\"i\"/></rdf:Seq></items></channel>"
           "<item rdf:about=\"i\"><title>deepest</title>"
            + nest("<dc:subject><rdf:Description>", "</rdf:Description></dc:subject>", pairs - 1)
            + "</item></rdf:RDF>"
        << u"deepest"_s;
}

void tst_HostileInput::recursionAtBound()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, marker);
    // The format is named, so each row is read by the reader it was written for.
    const Outcome outcome = parseBytes(bytes, format);
    QCOMPARE(int(outcome.error), int(Orvelle::Success));
    QVERIFY(outcome.feed);
    const TestSupport::WalkResult walk = TestSupport::walkFeed(outcome.feed);
    QVERIFY2(walk.problem.isNull(), qPrintable(walk.problem));
    // debugInfo() must itself get through the deep tree, and the marker proves that the text was
    // not lost on the way.
    QVERIFY(outcome.feed->debugInfo().contains(marker));
}

void tst_HostileInput::deepWideContentStaysLinear()
{
    // Serialised XHTML was indented by depth for every element: this megabyte once became
    // half a gigabyte of text.
    const QByteArray bytes = "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>t</title><entry>"
                             "<id>e</id><title>e</title><content type=\"xhtml\">"
                             "<div xmlns=\"http://www.w3.org/1999/xhtml\">"
        + nest("<b>", "</b>", bound - 10, QByteArray("<i/>").repeated(scaled(250000)))
        + "</div></content></entry></feed>";
    const Outcome outcome = parseBytes(bytes);
    QVERIFY(outcome.feed);
    const QString content = outcome.feed->items().first()->content();
    // The closing tag of the outermost element shows that serialising ran to the end.
    QVERIFY(content.endsWith(u"</div>"_s));
    QCOMPARE(content.count(u"<i></i>"_s), scaled(250000));
    // Each <i/> of 4 bytes comes back as <i></i> with 7 characters, so 250000 of them make 1.75
    // million against a limit just above 2 million. Indentation that grows with depth would go far
    // beyond it.
    QVERIFY2(content.size() < 2 * bytes.size(), qPrintable(QString::number(content.size())));
}

QTEST_GUILESS_MAIN(tst_HostileInput)
#include "tst_hostileinput.moc"
