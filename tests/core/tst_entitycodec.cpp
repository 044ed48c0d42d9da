/*
 * Checks how EntityCodec::resolveEntities replaces character and entity references in a string.
 * One table pairs inputs with expected text: the first rows hold references that resolve, the
 * later ones mostly malformed or out-of-range references that must come back as written. Other
 * tests check that text with nothing to replace keeps its buffer, and that each name in
 * EntityTable resolves with its semicolon and stays put without it. A function ending in _data
 * fills the rows for the test it is named after, which Qt Test then runs once per row.
 */
#include "core/entitycodec_p.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Orvelle::EntityCodec;

class tst_EntityCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resolveEntities_data();
    void resolveEntities();
    void textWithoutReferenceIsShared_data();
    void textWithoutReferenceIsShared();
    void everyTableNameResolves();
};

void tst_EntityCodec::resolveEntities_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("decimal") << u"a&#65;b"_s << u"aAb"_s;
    QTest::newRow("decimal-leading-zeros") << u"&#0000065;"_s << u"A"_s;
    QTest::newRow("hex-lower-x") << u"&#x41;&#xe9;"_s << u"A\u00e9"_s;
    QTest::newRow("hex-upper-x-mixed-digits") << u"&#X4a;&#XfF;"_s << u"J\u00ff"_s;
    QTest::newRow("xml-five") << u"&lt;b&gt; &amp; &quot;q&quot; &apos;"_s << u"<b> & \"q\" '"_s;
    QTest::newRow("named-common") << u"&nbsp;&copy;&eacute;&hellip;&euro;"_s
                                  << u"\u00a0\u00a9\u00e9\u2026\u20ac"_s;
    QTest::newRow("named-case-matters") << u"&AMP;&Eacute;&eacute;"_s << u"&\u00c9\u00e9"_s;
    QTest::newRow("named-longest") << u"&CounterClockwiseContourIntegral;"_s << u"\u2233"_s;
    // A name may stand for two code points: nvlt gives "<" followed by the combining U+20D2.
    QTest::newRow("two-code-points") << u"&nvlt;&NotEqualTilde;"_s << u"<\u20d2\u2242\u0338"_s;
    // A match that stopped at the shortest known name would read "not" here and leave "in;"
    // behind.
    QTest::newRow("name-prefix-of-another")
        << u"&not;&notin;&notinva;"_s << u"\u00ac\u2209\u2209"_s;
    QTest::newRow("astral-named") << u"&Afr;"_s << u"\U0001D504"_s;
    // 128512 is 0x1F600, above 0xFFFF, so the result takes two QChars, a surrogate pair.
    QTest::newRow("astral-decimal") << u"&#128512;"_s << u"\U0001F600"_s;
    QTest::newRow("astral-hex") << u"&#x1F600;"_s << u"\U0001F600"_s;
    QTest::newRow("max-code-point") << u"&#x10FFFF;"_s << u"\U0010FFFF"_s;
    QTest::newRow("adjacent") << u"&lt;&#62;&gt;"_s << u"<>>"_s;
    QTest::newRow("result-is-not-rescanned") << u"&amp;lt;&#38;#65;"_s << u"&lt;&#65;"_s;

    QTest::newRow("unknown-name") << u"&bogus; &ampx;"_s << u"&bogus; &ampx;"_s;
    QTest::newRow("missing-semicolon")
        << u"&amp &lt &#65 &#x41 AT&T"_s << u"&amp &lt &#65 &#x41 AT&T"_s;
    QTest::newRow("missing-semicolon-at-end") << u"x &amp"_s << u"x &amp"_s;
    QTest::newRow("ampersand-alone") << u"a & b &"_s << u"a & b &"_s;
    QTest::newRow("ampersand-semicolon") << u"&;"_s << u"&;"_s;
    QTest::newRow("empty-decimal") << u"&#;"_s << u"&#;"_s;
    QTest::newRow("empty-hex") << u"&#x;&#X;"_s << u"&#x;&#X;"_s;
    QTest::newRow("hex-digit-in-decimal") << u"&#6A;"_s << u"&#6A;"_s;
    // Arabic-Indic digits count as digits for QChar::isDigit, but a reference takes ASCII digits
    // only.
    QTest::newRow("non-ascii-digits") << u"&#\u0661\u0662;"_s << u"&#\u0661\u0662;"_s;
    QTest::newRow("name-starts-with-digit") << u"&1lt;"_s << u"&1lt;"_s;
    QTest::newRow("space-inside") << u"&l t;&# 65;"_s << u"&l t;&# 65;"_s;
    QTest::newRow("name-longer-than-any")
        << u"&CounterClockwiseContourIntegralX;"_s << u"&CounterClockwiseContourIntegralX;"_s;
    QTest::newRow("zero") << u"&#0;&#x0;&#00;"_s << u"&#0;&#x0;&#00;"_s;
    // 55296 is 0xD800, so the decimal form is held to the same range as the hex form.
    QTest::newRow("surrogates") << u"&#xD800;&#xDFFF;&#55296;"_s << u"&#xD800;&#xDFFF;&#55296;"_s;
    QTest::newRow("above-max") << u"&#x110000;&#1114112;"_s << u"&#x110000;&#1114112;"_s;
    // Would wrap to 65 ('A') in 32 bits, and to small values in 64 bits.
    QTest::newRow("wraps-32-bit") << u"&#x100000041;&#4294967361;"_s
                                  << u"&#x100000041;&#4294967361;"_s;
    // 200 digits overflow any built-in integer, so the value has to be bounded while the digits
    // are read.
    const QString huge = u"&#%1;&#x%2;"_s.arg(QString(200, u'9'), QString(200, u'f'));
    QTest::newRow("huge-digit-strings") << huge << huge;
    // The next ampersand ends the unfinished reference, and reading resumes at that ampersand:
    // "&#12" is kept and 65 still gives "A".
    QTest::newRow("malformed-then-valid") << u"&#12&#65;&am&amp;"_s << u"&#12A&am&"_s;
    QTest::newRow("lone-surrogate-text-kept") << u"\xd800&lt;"_s << u"\xd800<"_s;
}

void tst_EntityCodec::resolveEntities()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(EntityCodec::resolveEntities(input), expected);
}

void tst_EntityCodec::textWithoutReferenceIsShared_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("plain") << u"Nothing to replace here"_s;
    // These ampersands are looked at and refused, and even then no new string may be built.
    QTest::newRow("only-unresolvable") << u"AT&T & &bogus; &#0;"_s;
}

void tst_EntityCodec::textWithoutReferenceIsShared()
{
    QFETCH(QString, input);
    const QString result = EntityCodec::resolveEntities(input);
    QCOMPARE(result, input);
    // Same buffer, not a copy (isSharedWith() is false for literals, which have no header).
    QCOMPARE(result.constData(), input.constData());
    // Null input stays null instead of becoming merely empty.
    QVERIFY(EntityCodec::resolveEntities(QString()).isNull());
}

void tst_EntityCodec::everyTableNameResolves()
{
    // Catches a table out of order for the binary search: every name must be found.
    using namespace Orvelle::EntityTable;
    // Without this the loop below would pass on an empty table.
    QCOMPARE_GT(entryCount, std::size_t(2000));
    for (std::size_t i = 0; i < entryCount; ++i) {
        const QString name = QLatin1String(entries[i].name);
        QString expected = QString::fromUcs4(&entries[i].first, 1);
        // A zero second value marks a name that stands for a single code point.
        if (entries[i].second)
            expected += QString::fromUcs4(&entries[i].second, 1);
        QCOMPARE(EntityCodec::resolveEntities(u'&' + name + u';'), expected);
        QCOMPARE(EntityCodec::resolveEntities(u'&' + name), u'&' + name);
    }
}

QTEST_GUILESS_MAIN(tst_EntityCodec)
#include "tst_entitycodec.moc"
