// The pre-scan's entity-expansion guard: well-formed feeds with entities pass, bombs do not.
#include <Orvelle/core/documentsource.h>
#include "core/prescan_p.h"

#include <QDomDocument>
#include <QDomElement>
#include <QTest>

using namespace Qt::StringLiterals;
using Orvelle::PreScan::Refusal;

// Accepted rows must pass the scan and then also load as a DOM with their entities expanded.
// Refused rows must give Refusal::Expansion.
class tst_PreScan : public QObject
{
    Q_OBJECT

private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
};

namespace {

// Puts the declarations into the internal DTD subset and the items into the channel. Both are
// inserted unescaped, so references in them stay live.
QByteArray rss(const QByteArray &subset, const QByteArray &items)
{
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE rss [" + subset
        + "]>\n<rss version=\"2.0\"><channel><title>t</title><link>http://example.org/</link>"
          "<description>d</description>"
        + items + "</channel></rss>\n";
}

// Repeats one title, so the number of references in the document grows with count.
QByteArray items(const QByteArray &title, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += "<item><title>" + title + "</title><guid>g" + QByteArray::number(i)
            + "</guid></item>\n";
    return out;
}

// With 100000 references, this 4000-byte value would expand to 400 MB from a document of about 300
// KB.
const QByteArray chunk(4000, 'x');

} // namespace

void tst_PreScan::accepted_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("firstTitle");

    // A company name with an escaped ampersand, used in every item of a 13 KB feed.
    QTest::newRow("declared-entity-with-amp")
        << rss("<!ENTITY co \"Smith &amp; Sons\">", items("&co;", 270)) << u"Smith & Sons"_s;
    QTest::newRow("declared-entity-with-character-reference")
        << rss("<!ENTITY nb \"a&#160;b\">", items("&nb;", 2000)) << u"a\u00a0b"_s;
    // Entities built from entities declared before them cost what they expand to.
    QTest::newRow("nested-declared-entities")
        << rss("<!ENTITY a \"Smith\"><!ENTITY b \"&a; &amp; &a;\">", items("&b;", 2000))
        << u"Smith & Smith"_s;
    // The declaration of co is itself the value of a parameter entity and takes effect only where
    // %decl; is referenced.
    QTest::newRow("entity-declared-through-parameter-entity")
        << rss("<!ENTITY % decl \"<!ENTITY co 'Example Company'>\"> %decl;",
               items("&co;", 400))
        << u"Example Company"_s;
    // Four references in each of 3000 titles make 12000, yet each stands for one character and
    // none names a declared entity.
    QTest::newRow("parameter-entity-with-predefined-references")
        << rss("<!ENTITY % p \"<!ENTITY x 'y'>\"> %p;",
               items("Tom &amp; Jerry &#38; &lt;friends&gt;", 3000))
        << u"Tom & Jerry & <friends>"_s;
    // Text that looks like a reference but sits where no reference is read.
    QTest::newRow("reference-lookalikes-in-cdata-and-comments")
        << rss("<!ENTITY % p \"<!ENTITY x 'y'>\"> %p;",
               items("<![CDATA[Tom & Jerry;]]><!-- Tom & Jerry; -->", 3000))
        << u"Tom & Jerry;"_s;
    // Qt reads no declaration after a reference to an external parameter entity.
    QTest::newRow("external-parameter-entity")
        << rss("<!ENTITY co \"Co\"><!ENTITY % ext SYSTEM \"ext.dtd\"> %ext;",
               items("&co;", 3000))
        << u"Co"_s;
}

void tst_PreScan::accepted()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, firstTitle);
    QCOMPARE(Orvelle::PreScan::scan(bytes), Refusal::None);
    const Orvelle::DocumentSource source(bytes, QString());
    const QDomDocument dom = source.asDomDocument();
    // Passing the scan is not enough: the parser must read the same bytes too.
    QVERIFY(!dom.isNull());
    const QDomElement title = dom.documentElement()
                                      .firstChildElement(u"channel"_s)
                                      .firstChildElement(u"item"_s)
                                      .firstChildElement(u"title"_s);
    QCOMPARE(title.text(), firstTitle);
}

void tst_PreScan::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray many = QByteArray("&a;").repeated(100000);

    QTest::newRow("long-entity-many-times") << rss("<!ENTITY a \"" + chunk + "\">", many);
    // References in attribute values expand as they do in text, so they have to be counted there
    // as well.
    QTest::newRow("in-attribute")
        << rss("<!ENTITY a \"" + chunk + "\">", "<item a=\"" + many + "\"/>");
    // No single value is long here: 100 references to 40 bytes make 4000 bytes for each use of a.
    QTest::newRow("through-nested-entity")
        << rss("<!ENTITY b \"" + QByteArray(40, 'x') + "\"><!ENTITY a \""
                   + QByteArray("&b;").repeated(100) + "\">",
               many);
    // When a is declared, b is still unknown, so the cost of a, 2 x 2000 bytes, can only be
    // settled later.
    QTest::newRow("entity-declared-later")
        << rss("<!ENTITY a \"&b;&b;\"><!ENTITY b \"" + QByteArray(2000, 'x') + "\">", many);
    // In XML the first declaration of an entity is the binding one, so the empty second value must
    // not lower the cost.
    QTest::newRow("behind-redeclaration")
        << rss("<!ENTITY a \"" + chunk + "\"><!ENTITY a \"\">", many);
    // The character reference turns into an ampersand when the declaration is read, so the stored
    // value of a is a reference to b, followed on each use.
    QTest::newRow("through-escaped-reference")
        << rss("<!ENTITY b \"" + chunk + "\"><!ENTITY a \"&#38;b;\">", many);
    QTest::newRow("through-parameter-entity")
        << rss("<!ENTITY % p \"<!ENTITY a '" + chunk + "'>\"> %p;", many);
    QTest::newRow("through-nested-parameter-entities")
        << rss("<!ENTITY % q \"<!ENTITY a '" + chunk + "'>\">"
               "<!ENTITY % p \"%q;\"> %p;",
               many);
    // 37 is the percent sign: p holds %q; as text, which is only followed when %p; is referenced.
    QTest::newRow("through-parameter-entity-in-parameter-entity")
        << rss("<!ENTITY % q \"<!ENTITY a '" + chunk + "'>\">"
               "<!ENTITY % p \"&#37;q;\"> %p;",
               many);
    // The ampersand inside the section starts no reference, and counting must resume once the
    // section ends.
    QTest::newRow("after-cdata-section")
        << rss("<!ENTITY a \"" + chunk + "\">", "<![CDATA[ & ]]>" + many);
}

void tst_PreScan::refused()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(Orvelle::PreScan::scan(bytes), Refusal::Expansion);
}

QTEST_GUILESS_MAIN(tst_PreScan)
#include "tst_prescan.moc"
