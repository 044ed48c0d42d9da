/*
 * Feeds small pieces of RSS through the parser and looks for the expected block in the text dump
 * of the whole document. dump_data() pairs each fragment of channel content with its block; dump()
 * wraps the fragment with channel(), parses it and searches the dump. The match is by substring,
 * so a row fixes the lines inside its block and their order, and says nothing of the rest of the
 * dump.
 */
#include "testhelpers.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Rss2Test;

// Cloud, image and text input are seen through the document dump, enclosures and sources
// through the dump of the item that holds them.
class tst_SubElements : public QObject
{
    Q_OBJECT

private slots:
    void dump_data();
    void dump();
};

void tst_SubElements::dump_data()
{
    QTest::addColumn<QByteArray>("channelChildren");
    QTest::addColumn<QString>("expected");

    // An attribute that is present but empty gives a line with "##", while an absent one gives no
    // line: path="" shows as "path: ##", and the missing port leaves no trace.
    QTest::newRow("cloud-without-port")
        << QByteArray("<cloud domain=\"d\" path=\"\"/>")
        << u"### Cloud: ###################\ndomain: #d#\npath: ##\n"
           "### Cloud end ################\n"_s;
    QTest::newRow("cloud-port-not-a-number")
        << QByteArray("<cloud port=\"eighty\" protocol=\"soap\"/>")
        << u"### Cloud: ###################\nprotocol: #soap#\n"
           "### Cloud end ################\n"_s;
    QTest::newRow("cloud-port")
        << QByteArray("<cloud port=\"8080\"/>")
        << u"### Cloud: ###################\nport: #8080#\n### Cloud end ################\n"_s;
    QTest::newRow("image-without-size")
        << QByteArray("<image><url>u</url></image>")
        << u"### Image: ###################\nurl: #u#\nwidth: #88#\nheight: #31#\n"
           "### Image end ################\n"_s;
    // Each size falls back alone: -5 is refused and gives the default 88, while " 144 " is read as
    // 144 despite its spaces.
    QTest::newRow("image-size-negative-and-padded")
        << QByteArray("<image><width>-5</width><height> 144 </height></image>")
        << u"### Image: ###################\nwidth: #88#\nheight: #144#\n"
           "### Image end ################\n"_s;
    // The title line must come from the empty <title/>, hence "##" and not "#x#".
    QTest::newRow("image-children-in-a-namespace-are-ignored")
        << QByteArray("<image><dc:title>x</dc:title><title/></image>")
        << u"### Image: ###################\ntitle: ##\nwidth: #88#\nheight: #31#\n"
           "### Image end ################\n"_s;
    QTest::newRow("text-input-namespaced-name-ignored")
        << QByteArray("<textInput><dc:name>n</dc:name><link>l</link></textInput>")
        << u"### TextInput: ###################\nlink: #l#\n"
           "### TextInput end ################\n"_s;
    QTest::newRow("enclosure-without-length")
        << QByteArray("<item><enclosure url=\"u\" type=\"t\"/></item>")
        << u"### Enclosure: ###################\nurl: #u#\ntype: #t#\nlength: #0#\n"
           "### Enclosure end ################\n"_s;
    // The number is not read up to the first bad character: "123k" gives 0, not 123, the same as a
    // missing length.
    QTest::newRow("enclosure-length-with-letter")
        << QByteArray("<item><enclosure length=\"123k\"/></item>")
        << u"### Enclosure: ###################\nlength: #0#\n"
           "### Enclosure end ################\n"_s;
    QTest::newRow("source-text-kept-as-written")
        << QByteArray("<item><source url=\"\">\n Elsewhere </source></item>")
        << u"### Source: ###################\nsource: #\n Elsewhere #\nurl: ##\n"
           "### Source end ################\n"_s;
    // Tabs and line feeds written as references survive attribute normalisation.
    QTest::newRow("issue-13-enclosure-url-trimmed")
        << QByteArray("<item><enclosure url=\"&#10;\thttp://example.org/a b.mp3 &#13;\"/></item>")
        << u"### Enclosure: ###################\nurl: #http://example.org/a b.mp3#\n"
           "length: #0#\n### Enclosure end ################\n"_s;
    // &#9; is a tab, so both ends are trimmed here.
    QTest::newRow("issue-13-source-url-trimmed")
        << QByteArray("<item><source url=\" http://example.org/feed&#9;\">S</source></item>")
        << u"### Source: ###################\nsource: #S#\nurl: #http://example.org/feed#\n"
           "### Source end ################\n"_s;
    // Trimming leaves an empty URL, not an absent one, so the url line stays.
    QTest::newRow("issue-13-blank-source-url-is-empty")
        << QByteArray("<item><source url=\"  \">S</source></item>")
        << u"### Source: ###################\nsource: #S#\nurl: ##\n"
           "### Source end ################\n"_s;
    QTest::newRow("empty-category") << QByteArray("<category/>")
                                    << u"### Category: ###################\ncategory: ##\n"
                                       "### Category end ################\n"_s;
}

void tst_SubElements::dump()
{
    QFETCH(QByteArray, channelChildren);
    QFETCH(QString, expected);
    const QString dump = documentDump(parseBytes(channel(channelChildren)));
    // The full dump is the failure message, since a failed search alone would not show which line
    // differs.
    QVERIFY2(dump.contains(expected), qPrintable(dump));
}

QTEST_GUILESS_MAIN(tst_SubElements)
#include "tst_subelements.moc"
