/*
 * Checks how links, persons, generators, categories and titles read from Atom XML turn into values
 * and debug dumps. A data function fills a table of XML snippets and expected results. The test of
 * the same name then runs once per row, has AtomTest::feed wrap the snippet in an Atom 1.0 feed
 * and parse it, and compares what the document's accessors return. Two tests skip the parser and
 * build the wrapper objects directly. Much of the checking is about telling a null string from an
 * empty one and about what stands in for a missing value.
 */
#include <Orvelle/atom/category.h>
#include <Orvelle/atom/feeddocument.h>
#include <Orvelle/atom/generator.h>
#include <Orvelle/atom/link.h>
#include <Orvelle/atom/person.h>
#include "atomtest.h"
#include <Orvelle/core/constants.h>

#include <QDomDocument>
#include <QDomElement>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Orvelle::Atom;

// Qt Test finds the tests through the private slots, so a function declared elsewhere in the class
// would not run. The tests share no state and can run in any order.
class tst_Constructs : public QObject
{
    Q_OBJECT

private slots:
    // A slot whose name ends in _data is not a test itself: Qt Test calls it to fill the table for
    // the slot without the suffix, so both must be renamed together.
    void linkRel_data();
    void linkRel();
    void linkLength_data();
    void linkLength();
    void uris_data();
    void uris();
    void childrenOutsideAtomAreIgnored();
    void nullWrappers();
    void dumps_data();
    void dumps();
    void generatorNameKeepsSpacing();
    void textConstruct_data();
    void textConstruct();
};

// The default "alternate" belongs to a missing attribute only. An attribute that is present is
// returned as written, with no case folding, so rel='ALTERNATE' does not become "alternate".
void tst_Constructs::linkRel_data()
{
    // Column names and types must match the QFETCH calls in the test, and the columns must exist
    // before the first row is added.
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing-means-alternate") << u"href='x'"_s << u"alternate"_s;
    QTest::newRow("empty-stays-empty") << u"rel=''"_s << QString(u""_s);
    QTest::newRow("self") << u"rel='self'"_s << u"self"_s;
    QTest::newRow("case-kept") << u"rel='ALTERNATE'"_s << u"ALTERNATE"_s;
}

// Puts the row's attributes into a single link element and reads back its rel.
void tst_Constructs::linkRel()
{
    QFETCH(QString, attributes);
    QFETCH(QString, expected);
    const auto doc = AtomTest::feed(u"<link %1/>"_s.arg(attributes));
    const QString rel = doc->links().value(0).rel();
    QCOMPARE(rel, expected);
    // QCOMPARE takes a null and an empty QString as equal, so the null check has to be separate.
    QVERIFY(!rel.isNull());
}

// Lengths are 64-bit signed, so 4500000000, which does not fit in 32 bits, must survive. Input
// that is no number, is negative or exceeds the range gives 0, the same as a missing attribute:
// 9223372036854775807 is kept, one more gives 0.
void tst_Constructs::linkLength_data()
{
    QTest::addColumn<QString>("attributes");
    // The Q_INT64_C literals in the rows give the values this exact type; Qt Test rejects a row
    // value whose type differs from its column's.
    QTest::addColumn<qint64>("expected");
    QTest::newRow("twelve") << u"length='12'"_s << Q_INT64_C(12);
    QTest::newRow("max-uint") << u"length='4294967295'"_s << Q_INT64_C(4294967295);
    QTest::newRow("issue-24-above-uint") << u"length='4500000000'"_s << Q_INT64_C(4500000000);
    QTest::newRow("max-int64") << u"length='9223372036854775807'"_s
                               << Q_INT64_C(9223372036854775807);
    QTest::newRow("above-int64") << u"length='9223372036854775808'"_s << Q_INT64_C(0);
    QTest::newRow("negative") << u"length='-5'"_s << Q_INT64_C(0);
    QTest::newRow("letters") << u"length='abc'"_s << Q_INT64_C(0);
    QTest::newRow("empty") << u"length=''"_s << Q_INT64_C(0);
    QTest::newRow("missing") << QString() << Q_INT64_C(0);
}

void tst_Constructs::linkLength()
{
    QFETCH(QString, attributes);
    QFETCH(qint64, expected);
    const auto doc = AtomTest::feed(u"<link href='x' %1/>"_s.arg(attributes));
    QCOMPARE(doc->links().value(0).length(), expected);
}

void tst_Constructs::uris_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("personUri");
    QTest::addColumn<QString>("generatorUri");

    QTest::newRow("relative-under-nested-bases")
        << u"<link xml:base='a/' href='b/page'/>"
           "<author xml:base='people/'><uri>jo</uri></author>"
           "<generator xml:base='tools/' uri='gen'>G</generator>"_s
        << u"http://example.org/root/a/b/page"_s << u"http://example.org/root/people/jo"_s
        << u"http://example.org/root/tools/gen"_s;
    // The base sits on the uri element instead of its author parent and must count just the same.
    // The generator has no uri attribute, so its result is null and not the feed's base.
    QTest::newRow("base-on-the-value-element")
        << u"<link href='x'/><author><uri xml:base='people/'>jo</uri></author>"
           "<generator>G</generator>"_s
        << u"http://example.org/root/x"_s << u"http://example.org/root/people/jo"_s << QString();
    QTest::newRow("absolute-ignores-base")
        << u"<link href='http://other.example/x'/><author><uri>mailto:jo@example.org</uri>"
           "</author><generator uri='https://gen.example/'>G</generator>"_s
        << u"http://other.example/x"_s << u"mailto:jo@example.org"_s << u"https://gen.example/"_s;
    // A missing value must not turn into the base in scope.
    QTest::newRow("absent-stays-null") << u"<link rel='self'/><author><name>Jo</name></author>"
                                          "<generator>G</generator>"_s
                                       << QString() << QString() << QString();
    // The line breaks and tab are written as character references because an XML parser turns
    // literal ones inside an attribute into spaces. Trimming has to come before resolving, or the
    // spacing would end up in the URL.
    QTest::newRow("issue-13-values-trimmed")
        << u"<link href=' http://x.example/post/1 '/>"
           "<author><uri>&#10; people/jo&#9;</uri></author>"
           "<generator uri='&#13;&#10;tools/gen '>G</generator>"_s
        << u"http://x.example/post/1"_s << u"http://example.org/root/people/jo"_s
        << u"http://example.org/root/tools/gen"_s;
    // An empty href names the document itself; an empty person or generator uri names nothing.
    QTest::newRow("issue-13-empty-href-is-the-base-empty-uris-are-null")
        << u"<link href=''/><author><uri></uri></author><generator uri=''>G</generator>"_s
        << u"http://example.org/root/"_s << QString() << QString();
    // A value of one space is trimmed to nothing and then follows the rules for empty values: the
    // href becomes the base, the other two become null.
    QTest::newRow("issue-13-blank-uris-are-null")
        << u"<link href=' '/><author><uri> </uri></author><generator uri=' '>G</generator>"_s
        << u"http://example.org/root/"_s << QString() << QString();
}

// Each value is checked twice, for its text and for being null, since the text comparison alone
// would accept an empty string where null is expected.
void tst_Constructs::uris()
{
    QFETCH(QString, body);
    QFETCH(QString, href);
    QFETCH(QString, personUri);
    QFETCH(QString, generatorUri);
    const auto doc = AtomTest::feed(body, u"xml:base='http://example.org/root/'"_s);
    const Link link = doc->links().value(0);
    const Person person = doc->authors().value(0);
    const Generator generator = doc->generator();
    QCOMPARE(link.href(), href);
    QCOMPARE(link.href().isNull(), href.isNull());
    QCOMPARE(person.uri(), personUri);
    QCOMPARE(person.uri().isNull(), personUri.isNull());
    QCOMPARE(generator.uri(), generatorUri);
    QCOMPARE(generator.uri().isNull(), generatorUri.isNull());
}

// xmlns='' takes the name out of the default Atom namespace and the x prefix puts the email in
// another one, so matching by local name alone would wrongly find both.
void tst_Constructs::childrenOutsideAtomAreIgnored()
{
    const auto doc = AtomTest::feed(u"<author><name xmlns=''>Jo</name>"
                                    "<x:email xmlns:x='urn:x'>jo@example.org</x:email></author>"_s);
    const Person person = doc->authors().value(0);
    // Shows that the author itself was found. Without this, the null checks below would also pass
    // on the default Person that value(0) returns for an empty list.
    QVERIFY(!person.isNull());
    QVERIFY(person.name().isNull());
    QVERIFY(person.email().isNull());
}

// Wrappers built without an element must answer with defaults instead of failing. Other tests here
// depend on this kind of object too, as value(0) on an empty list returns one.
void tst_Constructs::nullWrappers()
{
    QVERIFY(Person().name().isNull());
    QVERIFY(Person().uri().isNull());
    QCOMPARE(Link().rel(), u"alternate"_s);
    QVERIFY(Link().href().isNull());
    QCOMPARE(Link().length(), Q_INT64_C(0));
    QVERIFY(Category().term().isNull());
    QVERIFY(Generator().name().isNull());
    QVERIFY(Generator().uri().isNull());
}

// The expected dumps fix the order of the fields and which of them may be left out. A person lists
// name, email and uri even when they are empty, while a link drops its absent fields.
void tst_Constructs::dumps_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");

    QTest::newRow("person-empty") << u"<author/>"_s
                                  << u"### Person: ###################\n"
                                     "name: ##\nemail: ##\nuri: ##\n"
                                     "### Person end ################\n"_s;
    // The uri comes before the email in the XML but after it in the dump, so the order is the
    // dump's own and not the document's.
    QTest::newRow("person-full")
        << u"<author><name>Jo</name><uri>http://jo.example/</uri>"
           "<email>jo@example.org</email></author>"_s
        << u"### Person: ###################\n"
           "name: #Jo#\nemail: #jo@example.org#\nuri: #http://jo.example/#\n"
           "### Person end ################\n"_s;
    // rel is the one field left for a bare link, because its getter supplies "alternate" when the
    // attribute is missing.
    QTest::newRow("link-bare") << u"<link/>"_s
                               << u"### Link: ###################\n"
                                  "rel: #alternate#\n"
                                  "### Link end ################\n"_s;
    QTest::newRow("link-full")
        << u"<link title='T' href='http://x.example/a' rel='enclosure' type='audio/mpeg' "
           "length='42' hreflang='de'/>"_s
        << u"### Link: ###################\n"
           "title: #T#\nhref: #http://x.example/a#\nrel: #enclosure#\ntype: #audio/mpeg#\n"
           "length: #42#\nhrefLanguage: #de#\n"
           "### Link end ################\n"_s;
    // A length of 0 also stands for missing or invalid, so the dump leaves the line out even
    // though the attribute was given.
    QTest::newRow("link-zero-length") << u"<link href='http://x.example/' length='0'/>"_s
                                      << u"### Link: ###################\n"
                                         "href: #http://x.example/#\nrel: #alternate#\n"
                                         "### Link end ################\n"_s;
    QTest::newRow("category-without-term") << u"<category/>"_s
                                           << u"### Category: ###################\n"
                                              "term: ##\n"
                                              "### Category end ################\n"_s;
    QTest::newRow("category-full") << u"<category term='t' scheme='urn:s' label='Label'/>"_s
                                   << u"### Category: ###################\n"
                                      "term: #t#\nscheme: #urn:s#\nlabel: #Label#\n"
                                      "### Category end ################\n"_s;
    QTest::newRow("generator-full")
        << u"<generator uri='http://gen.example/' version='2.1'> Gen </generator>"_s
        << u"### Generator: ###################\n"
           "name: # Gen #\nuri: #http://gen.example/#\nversion: #2.1#\n"
           "### Generator end ################\n"_s;
}

// The start of the body decides which accessor is dumped, and whatever is not an author, link or
// category is taken as a generator. A row for another kind of element needs its own branch.
void tst_Constructs::dumps()
{
    QFETCH(QString, body);
    QFETCH(QString, expected);
    const auto doc = AtomTest::feed(body);
    QString dump;
    if (body.startsWith(u"<author"))
        dump = doc->authors().value(0).debugInfo();
    else if (body.startsWith(u"<link"))
        dump = doc->links().value(0).debugInfo();
    else if (body.startsWith(u"<category"))
        dump = doc->categories().value(0).debugInfo();
    else
        dump = doc->generator().debugInfo();
    QCOMPARE(dump, expected);
}

void tst_Constructs::generatorNameKeepsSpacing()
{
    // The XML parser drops spacing-only text, so build the element by hand.
    QDomDocument dom;
    // createElementNS is needed because an element made with plain createElement carries no
    // namespace or local name.
    QDomElement element = dom.createElementNS(Orvelle::Atom::atom1Namespace(), u"generator"_s);
    element.appendChild(dom.createTextNode(u"  "_s));
    dom.appendChild(element);
    const Generator generator(element);
    QCOMPARE(generator.name(), u"  "_s);
    // With neither uri nor version set, the dump shows the name alone, its two spaces kept between
    // the marks.
    QCOMPARE(generator.debugInfo(),
        u"### Generator: ###################\nname: #  #\n"
        "### Generator end ################\n"_s);
}

// The expected strings are HTML whatever the type: plain text gets escaped, html content is used
// as it is after XML parsing, and xhtml children are written out as markup. The title "a &amp; b"
// is parsed to "a & b", so it ends as "a &amp; b" for text but as "a & b" for html.
void tst_Constructs::textConstruct_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");

    QTest::newRow("text-default-escapes-again") << u"<title>a &amp; b</title>"_s << u"a &amp; b"_s;
    QTest::newRow("text-trimmed-quotes-escaped")
        << u"<title type='text'>  say \"hi\" &lt;now&gt;  </title>"_s
        << u"say &quot;hi&quot; &lt;now&gt;"_s;
    // CDATA keeps the XML parser from resolving &amp;, so the text arrives with the entity in it.
    // It is resolved to "AT&T <b>" first and then escaped once, which avoids a doubled
    // "&amp;amp;".
    QTest::newRow("text-cdata-entities-resolved")
        << u"<title><![CDATA[AT&amp;T <b>]]></title>"_s << u"AT&amp;T &lt;b&gt;"_s;
    QTest::newRow("html-unescaped-once") << u"<title type='html'>a &amp; b</title>"_s << u"a & b"_s;
    QTest::newRow("html-escaped-markup")
        << u"<title type='html'> &lt;b&gt;bold&lt;/b&gt; </title>"_s << u"<b>bold</b>"_s;
    QTest::newRow("xhtml-div") << u"<title type='xhtml'><div xmlns='http://www.w3.org/1999/xhtml'>"
                                  "<b>x</b></div></title>"_s
                               << u"<div xmlns=\"http://www.w3.org/1999/xhtml\"><b>x</b></div>"_s;
    // Media types, as Atom 0.3 writes them, say which of the three a construct is.
    QTest::newRow("issue-25-text-plain") << u"<title type='text/plain'>a &amp; b</title>"_s
                                         << u"a &amp; b"_s;
    QTest::newRow("text-other-subtype") << u"<title type='text/x-note'>a</title>"_s << u"a"_s;
    QTest::newRow("text-html") << u"<title type='text/html'>&lt;b&gt;x&lt;/b&gt;</title>"_s
                               << u"<b>x</b>"_s;
    // The parameter after the semicolon must not keep the type from being recognised as html.
    QTest::newRow("text-html-charset")
        << u"<title type='text/html; charset=utf-8'>&lt;b&gt;x&lt;/b&gt;</title>"_s
        << u"<b>x</b>"_s;
    QTest::newRow("issue-25-application-xhtml")
        << u"<title type='application/xhtml+xml'><div xmlns='http://www.w3.org/1999/xhtml'>"
           "<b>x</b></div></title>"_s
        << u"<div xmlns=\"http://www.w3.org/1999/xhtml\"><b>x</b></div>"_s;
    // The mode wins over the type here: the content is escaped text, not child elements, so it is
    // handled like html.
    QTest::newRow("issue-25-xhtml-escaped-mode")
        << u"<title type='application/xhtml+xml' mode='escaped'>&lt;b&gt;x&lt;/b&gt;</title>"_s
        << u"<b>x</b>"_s;
    QTest::newRow("issue-25-base64-html")
        << u"<title type='text/html' mode='base64'>PHA+Y2Fmw6k8L3A+</title>"_s
        << u"<p>caf\u00e9</p>"_s;
    // U+2019 does not exist in ISO-8859-1, so the declared charset has to be read as a superset
    // such as windows-1252. Escaping comes after decoding, as the type is plain text.
    QTest::newRow("base64-plain-declared-charset")
        << u"<title type='text/plain; charset=iso-8859-1' mode='base64'>Y2Fm6SAmIJI=</title>"_s
        << u"caf\u00e9 &amp; \u2019"_s;
    QTest::newRow("issue-25-empty-type") << u"<title type=''>a</title>"_s << u"a"_s;
    // A type that is none of text, html or xhtml yields null, not the raw content; the next row
    // shows that a differently cased name counts as unknown too.
    QTest::newRow("binary-type") << u"<title type='image/png'>x</title>"_s << QString();
    QTest::newRow("type-is-case-sensitive") << u"<title type='TEXT'>x</title>"_s << QString();
    QTest::newRow("missing") << u"<subtitle>x</subtitle>"_s << QString();
    QTest::newRow("other-namespace") << u"<t:title xmlns:t='urn:t'>x</t:title>"_s << QString();
    QTest::newRow("empty-element") << u"<title/>"_s << u""_s;
}

void tst_Constructs::textConstruct()
{
    QFETCH(QString, title);
    QFETCH(QString, expected);
    const auto doc = AtomTest::feed(title);
    const QString result = doc->title();
    QCOMPARE(result, expected);
    // Separates a title that is absent or unusable, which is null, from one that is merely empty.
    QCOMPARE(result.isNull(), expected.isNull());
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Constructs)
#include "tst_constructs.moc"
