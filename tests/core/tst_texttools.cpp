/*
 * Drives the text helpers of the library with tables of input and expected output, most of them
 * through paired data and test slots. The tables fix which tool trims, which one escapes what, and
 * when text counts as markup. Reading a person from a string is tested twice: against results
 * written by hand, and against a slower reading by regular expressions that computes the expected
 * name and address for a long list of odd inputs. Null and empty strings are told apart throughout
 * the person tests, because absent parts must come back null.
 */
#include <Orvelle/core/tools.h>
#include "core/tools_p.h"
#include <Orvelle/model/person.h>

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_TextTools : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the table by name: the slot ending in _data runs first, then its partner once
    // for each row. Renaming one without the other breaks the pair.
    void conversions_data();
    void conversions();
    void markup_data();
    void markup();
    void normalizeWithFacts_data();
    void normalizeWithFacts();
    void personFromString_data();
    void personFromString();
    void personFromStringSameAsPatterns_data();
    void personFromStringSameAsPatterns();
    void md5HexDigest();
};

// One table for the plain string-to-string tools: name the tool in the row.
void tst_TextTools::conversions_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Spaces at both ends are dropped as well, so escaping also trims.
    QTest::newRow("escape-all-five") << u"escape"_s << u"  a<b & 'c' \"d\"> "_s
                                     << u"a&lt;b &amp; &apos;c&apos; &quot;d&quot;&gt;"_s;
    // Escaping does not look for entities that are already there, so running it twice changes the
    // text again.
    QTest::newRow("escape-existing-entity-escaped-again") << u"escape"_s << u"&amp;"_s
                                                          << u"&amp;amp;"_s;
    QTest::newRow("escape-runs-and-ends")
            << u"escape"_s << u"&&<>''\"\"x\u00e9>"_s
            << u"&amp;&amp;&lt;&gt;&apos;&apos;&quot;&quot;x\u00e9&gt;"_s;
    QTest::newRow("escape-nothing-to-escape") << u"escape"_s << u" plain text\n"_s
                                              << u"plain text"_s;
    // Unlike "escape", this tool leaves > and the apostrophe alone, and it turns newlines into
    // breaks.
    QTest::newRow("plain-keeps-gt-and-apos") << u"plain"_s << u"x > y\nz 'q'"_s
                                             << u"x > y<br/>z 'q'"_s;
    // Would come out empty if the text were trimmed before its newlines are converted.
    QTest::newRow("plain-newline-alone") << u"plain"_s << u"\n"_s << u"<br/>"_s;
    QTest::newRow("plain-amp-quot-lt") << u"plain"_s << u"a&b \"c\" <d"_s
                                       << u"a&amp;b &quot;c&quot; &lt;d"_s;
    // Only the line feed is replaced: the carriage return before it stays, and so do the outer
    // spaces.
    QTest::newRow("newlines-keep-cr-untrimmed") << u"newlines"_s << u" a\r\nb "_s
                                                << u" a\r<br/>b "_s;
    QTest::newRow("html-to-plain") << u"html"_s << u"<p>Fish &amp; chips</p>"_s
                                   << u"Fish & chips"_s;
    // Tags must go before entities are resolved. In the other order &lt;b&gt; would become a tag
    // and vanish from the result.
    QTest::newRow("html-to-plain-attributes") << u"html"_s
                                              << u" <a href=\"x\">link</a> &lt;b&gt; "_s
                                              << u"link <b>"_s;
    QTest::newRow("normalize-plain") << u"normalize"_s << u"Tom & Jerry"_s
                                     << u"Tom &amp; Jerry"_s;
    QTest::newRow("normalize-html-trimmed") << u"normalize"_s << u"  <b>x</b> "_s
                                            << u"<b>x</b>"_s;
    // One entity is enough to treat the text as HTML, which keeps its ampersand from being escaped
    // a second time.
    QTest::newRow("normalize-entity-is-html") << u"normalize"_s << u"AT&amp;T"_s
                                              << u"AT&amp;T"_s;
    QTest::newRow("resolve-named-and-numeric") << u"resolve"_s << u"&eacute;&#233;&#xE9;&amp;"_s
                                               << u"\u00e9\u00e9\u00e9&"_s;
}

void tst_TextTools::conversions()
{
    QFETCH(QString, tool);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QString actual;
    // A name that matches no branch ends in resolveEntities, so a new tool needs a branch of its
    // own as well as its rows.
    if (tool == u"escape")
        actual = Orvelle::escapeSpecialCharacters(input);
    else if (tool == u"plain")
        actual = Orvelle::plainTextToHtml(input);
    else if (tool == u"newlines")
        actual = Orvelle::convertNewlines(input);
    else if (tool == u"html")
        actual = Orvelle::htmlToPlainText(input);
    else if (tool == u"normalize")
        actual = Orvelle::normalize(input);
    else
        actual = Orvelle::resolveEntities(input);
    QCOMPARE(actual, expected);
}

void tst_TextTools::markup_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("expected");
    QTest::newRow("entity") << u"AT&amp;T"_s << true;
    QTest::newRow("numeric-entity") << u"a &#38; b"_s << true;
    QTest::newRow("bare-ampersand") << u"AT&T"_s << false;
    QTest::newRow("less-than") << u"a < b"_s << false;
    QTest::newRow("tag") << u"<b>bold</b>"_s << true;
    QTest::newRow("empty-element") << u"line<br/>"_s << true;
    // A closing tag does not count without an opening or empty one.
    QTest::newRow("closing-tag-only") << u"</b>"_s << false;
    QTest::newRow("tag-split-by-newline") << u"<b\n>"_s << false;
    QTest::newRow("empty") << u""_s << false;
}

void tst_TextTools::markup()
{
    QFETCH(QString, input);
    QFETCH(bool, expected);
    // Both functions must give the same answer for every row, so a change to one has to be made in
    // the other.
    QCOMPARE(Orvelle::isHtml(input), expected);
    QCOMPARE(Orvelle::stringContainsMarkup(input), expected);
}

void tst_TextTools::normalizeWithFacts_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("isCDATA");
    QTest::addColumn<bool>("containsMarkup");
    QTest::addColumn<QString>("expected");
    // Known markup wins over the CDATA flag: the text is trimmed and nothing else, and even the
    // bare ampersand stays.
    QTest::newRow("markup-trimmed-only") << u" <b>a</b> & b "_s << true << true
                                         << u"<b>a</b> & b"_s;
    QTest::newRow("plain-escaped") << u" a<b & c "_s << false << false << u"a&lt;b &amp; c"_s;
    // Outside CDATA a newline is kept as it is; the CDATA row below turns it into a break.
    QTest::newRow("plain-newline-kept") << u"a\nb"_s << false << false << u"a\nb"_s;
    // CDATA text may hold entities written for display: resolve, then escape once.
    QTest::newRow("cdata-resolves-escapes-breaks") << u" Fish &amp; chips\n<now> "_s << true
                                                   << false
                                                   << u"Fish &amp; chips<br/>&lt;now&gt;"_s;
}

void tst_TextTools::normalizeWithFacts()
{
    QFETCH(QString, input);
    QFETCH(bool, isCDATA);
    QFETCH(bool, containsMarkup);
    QFETCH(QString, expected);
    QCOMPARE(Orvelle::normalize(input, isCDATA, containsMarkup), expected);
}

void tst_TextTools::personFromString_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::newRow("name-angle-address") << u"Jo Doe <jo@example.org>"_s << u"Jo Doe"_s
                                        << u"jo@example.org"_s;
    QTest::newRow("address-parenthesised-name") << u"jo@example.org (Jo Doe)"_s << u"Jo Doe"_s
                                                << u"jo@example.org"_s;
    QTest::newRow("name-parenthesised-address") << u"Jo Doe (jo@example.org)"_s << u"Jo Doe"_s
                                                << u"jo@example.org"_s;
    // QString() is a null string, which stands for "no name" here; the test checks for null and
    // not just for empty.
    QTest::newRow("mailto-address") << u"mailto:jo@example.org"_s << QString()
                                    << u"jo@example.org"_s;
    QTest::newRow("plain-name") << u"  Jo   Doe "_s << u"Jo Doe"_s << QString();
    QTest::newRow("parenthesised-name") << u"(Jo Doe)"_s << u"Jo Doe"_s << QString();
    QTest::newRow("entity-in-name") << u"Jos&eacute; <j@example.org>"_s << u"Jos\u00e9"_s
                                    << u"j@example.org"_s;
}

void tst_TextTools::personFromString()
{
    QFETCH(QString, input);
    QFETCH(QString, name);
    QFETCH(QString, email);
    const Orvelle::PersonPtr person = Orvelle::personFromString(input);
    QVERIFY(person);
    QVERIFY(!person->isNull());
    QCOMPARE(person->name(), name);
    // QCOMPARE takes a null and an empty string as equal, so nullness needs its own comparison.
    QCOMPARE(person->name().isNull(), name.isNull());
    QCOMPARE(person->email(), email);
    QCOMPARE(person->email().isNull(), email.isNull());
    QVERIFY(person->uri().isNull());
}

namespace {

// Name and e-mail as the patterns read them; the common texts are split by hand and must give the
// same.
QPair<QString, QString> personByPatterns(const QString &text)
{
    QString s = text.trimmed();
    if (s.isEmpty())
        return {};
    s = Orvelle::resolveEntities(s);
    // At least one character is needed on each side of the @. The part before it stops at a space,
    // < or another @, while the part after it may hold more of them, so "a@b@c" is one address.
    // Without the Unicode option \s covers ASCII spaces only, so a no-break space stays inside an
    // address.
    static const QRegularExpression emailPattern(u"<?([^@\\s<]+@[^>\\s]+)>?"_s);
    static const QRegularExpression parentheses(u"[()]"_s);
    static const QRegularExpression parenthesisedName(
            QRegularExpression::anchoredPattern(u"\\(([^)]*)\\)"_s));
    QString email;
    const QRegularExpressionMatch match = emailPattern.match(s);
    if (match.hasMatch()) {
        email = match.captured(1);
        s.remove(match.captured(0));
    }
    email.remove(u"mailto:"_s);
    email.remove(parentheses);
    QString name = s.simplified();
    // The parentheses are dropped only where a single pair encloses the whole name. "(Jo Doe)"
    // becomes "Jo Doe" and "(a(b)" becomes "a(b", but "(a) b" and "(a)(b)" stay as they are.
    const QRegularExpressionMatch nameMatch = parenthesisedName.match(name);
    if (nameMatch.hasMatch())
        name = nameMatch.captured(1);
    // Empty parts are returned as null strings; "()" thus gives neither a name nor an address.
    return { name.isEmpty() ? QString() : name, email.isEmpty() ? QString() : email };
}

} // namespace

void tst_TextTools::personFromStringSameAsPatterns_data()
{
    QTest::addColumn<QString>("input");
    // Only inputs are listed, since the patterns supply the expected values. They vary the
    // brackets, repeats, kinds of space and incomplete addresses, where splitting by hand is most
    // likely to differ.
    const QStringList inputs = {
        u"eun-ji@example.org (Eun-ji Park)"_s, u"Jo Doe"_s, u"jo@example.org"_s,
        u"  jo@example.org   (Jo   Doe)  "_s, u"(Jo Doe)"_s, u"()"_s, u"(a)(b)"_s, u"(a(b)"_s,
        u"(a) b"_s, u"Jo Doe <jo@example.org>"_s, u"<jo@example.org>"_s, u"jo@example.org>"_s,
        u"a@b@c"_s, u"a@b c@d"_s, u"@example.org"_s, u"jo@"_s, u"jo @example.org"_s,
        u"jo@ example.org"_s, u"mailto:jo@example.org"_s, u"(mailto:jo@example.org)"_s,
        u"Jo (jo@example.org)"_s, u"jo@example.org(Jo)"_s, u"x jo@example.org y jo@example.org"_s,
        u"jo@example.org jo@example.org"_s, u"Jo\tDoe\njo@example.org"_s,
        u"Jo\u00a0Doe jo@example.org"_s, u"jo\u00a0x@example.org"_s, u"Ins\u00e8s Duarte"_s,
        u"Jos&eacute; (j@example.org)"_s, u"a&amp;b@example.org"_s, u"&lt;jo@example.org&gt;"_s,
        u"jo@example.org\u3000(Jo)"_s, u"(jo@example.org)"_s, u"jo@example.org ()"_s,
        u"@"_s, u"a@"_s, u"@b"_s, u"mailto:"_s, u"(("_s, u")"_s, u"\u00e9@\u00e9"_s,
        u"x<jo@example.org>y"_s, u"Jo <jo@example.org> (Jo)"_s, u"Jo <jo@example.org"_s,
        u"Jo jo@example.org>"_s, u"Jo < jo@example.org>"_s, u"Jo <jo@example.org >"_s,
        u"Jo <jo@ex ample.org>"_s, u"<@example.org>"_s, u"<jo@>"_s, u"<<jo@example.org>"_s,
        u"<jo@example.org>>"_s, u"<jo@example.org> <x>"_s, u"jo@example.org <x>"_s,
        u"<x> jo@example.org"_s, u">jo@example.org<"_s, u"Jo <mailto:jo@example.org>"_s,
        u"Jo <jo\u00a0x@example.org>"_s, u"Jo <jo@a@example.org>"_s,
        u"<jo@example.org> <jo@example.org>"_s, u"Jo <jo@example.org>Jo <jo@example.org>"_s,
    };
    // The input is passed as an argument and not as the format, so a percent sign in it would do
    // no harm.
    for (const QString &input : inputs)
        QTest::addRow("%s", qPrintable(input)) << input;
}

void tst_TextTools::personFromStringSameAsPatterns()
{
    QFETCH(QString, input);
    const QPair<QString, QString> expected = personByPatterns(input);
    const Orvelle::PersonPtr person = Orvelle::personFromString(input);
    QVERIFY(person);
    QCOMPARE(person->name(), expected.first);
    QCOMPARE(person->name().isNull(), expected.first.isNull());
    QCOMPARE(person->email(), expected.second);
    QCOMPARE(person->email().isNull(), expected.second.isNull());
    // A person is null exactly when both name and address are missing; one of them is enough to
    // make it non-null.
    QCOMPARE(person->isNull(), expected.first.isNull() && expected.second.isNull());
}

void tst_TextTools::md5HexDigest()
{
    const QRegularExpression hex(u"^[0-9a-f]{32}$"_s);
    // A null string hashes like zero bytes of input, which has this well-known MD5 digest.
    QCOMPARE(Orvelle::md5HexDigest(QString()), u"d41d8cd98f00b204e9800998ecf8427e"_s);
    QCOMPARE(Orvelle::md5HexDigest(u"abc"_s), u"900150983cd24fb0d6963f7d28e17f72"_s);
    // The shared hasher is reset between uses.
    QCOMPARE(Orvelle::md5HexDigest(u"abc"_s), u"900150983cd24fb0d6963f7d28e17f72"_s);
    // For text beyond ASCII only the form is checked, 32 lowercase hex digits, and not the digest
    // itself.
    QVERIFY(hex.match(Orvelle::md5HexDigest(u"\u00e9\U0001F600"_s)).hasMatch());

    // Blank or null text still gives an object to call, whose isNull() is true.
    QVERIFY(Orvelle::personFromString(u"   "_s)->isNull());
    QVERIFY(Orvelle::personFromString(QString())->isNull());
}

QTEST_GUILESS_MAIN(tst_TextTools)
#include "tst_texttools.moc"
