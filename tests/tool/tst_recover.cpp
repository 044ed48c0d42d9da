// The tool's --recover: broken fixtures read with it, the hint without it, and the JSON record
// of repairs only when recovery changed something.
#include "support/process.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

// Qt Test runs the private slots in the order declared and calls a test once for each row of the
// function with the same name plus _data.
class tst_Recover : public QObject
{
    Q_OBJECT

private slots:
    void recovered_data();
    void recovered();
    void hintWithoutRecover_data();
    void hintWithoutRecover();
    void wellFormedUnchanged();
};

namespace {

using Run = TestSupport::ProcessRun;

// ORVELLE_TOOL_PATH has to be a string literal set by the build, since QStringLiteral accepts
// nothing else.
Run run(const QStringList &arguments)
{
    return TestSupport::runProcess(QStringLiteral(ORVELLE_TOOL_PATH), arguments);
}

// QFINDTESTDATA gives an empty string when the file is not found, so a misspelt name shows up as a
// failure of the tool run.
QString fixture(const QString &name)
{
    return QFINDTESTDATA(u"../core/data/recovery/"_s + name + u".xml"_s);
}

} // namespace

void tst_Recover::recovered_data()
{
    // In these rows the fixture's name is also the kind of repair expected. The line is the one
    // the repair is reported at, and the items are the titles in output order.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("line");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("undeclared-entity") << u"undeclared-entity"_s << u"undeclared-entity"_s << 4
        << QStringList {u"Cr\u00e8me\u00a0br\u00fbl\u00e9e"_s};
    // Titles come out as markup, so a repaired ampersand is expected as &amp; and not as a bare
    // character.
    QTest::newRow("bare-ampersand") << u"bare-ampersand"_s << u"bare-ampersand"_s << 3
        << QStringList {u"Episodes &amp; more"_s};
    QTest::newRow("invalid-bytes") << u"invalid-bytes"_s << u"invalid-bytes"_s << 4
        << QStringList {u"na\u00efve \ufffd caf\u00e9"_s};
    QTest::newRow("control-character") << u"control-character"_s << u"control-character"_s << 3
        << QStringList {u"formfeed"_s};
    QTest::newRow("undeclared-prefix") << u"undeclared-prefix"_s << u"undeclared-prefix"_s << 6
        << QStringList {u"Episode 1"_s};
    QTest::newRow("unknown-prefix") << u"unknown-prefix"_s << u"unknown-prefix"_s << 4
        << QStringList {u"One"_s};
    QTest::newRow("leading-junk") << u"leading-junk"_s << u"leading-junk"_s << 1
        << QStringList {u"After junk"_s};
    // Three titles are expected, so the broken tag must not swallow the items after it, and the
    // inline markup of the first is kept.
    QTest::newRow("mismatched-tag") << u"mismatched-tag"_s << u"mismatched-tag"_s << 4
        << QStringList {u"First <b>bold</b>"_s, u"Second"_s, u"Third"_s};
    QTest::newRow("bare-less-than") << u"bare-less-than"_s << u"bare-less-than"_s << 4
        << QStringList {u"1 &lt; 2"_s};
    QTest::newRow("malformed-attribute") << u"malformed-attribute"_s << u"malformed-attribute"_s
        << 4 << QStringList {u"Unquoted"_s};
    QTest::newRow("trailing-content") << u"trailing-content"_s << u"trailing-content"_s << 2
        << QStringList {u"Kept"_s};
    QTest::newRow("atom-without-namespace") << u"atom-without-namespace"_s
        << u"atom-without-namespace"_s << 2 << QStringList {u"Entry one"_s};
    QTest::newRow("items-outside-channel") << u"items-outside-channel"_s
        << u"items-outside-channel"_s << 5 << QStringList {u"Loose one"_s, u"Loose two"_s};
    QTest::newRow("items-inside-channel") << u"items-inside-channel"_s
        << u"items-inside-channel"_s << 7 << QStringList {u"Inner one"_s};
    QTest::newRow("namespace-variant") << u"namespace-variant"_s << u"namespace-variant"_s << 2
        << QStringList {u"Spelt"_s};
}

void tst_Recover::recovered()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(int, line);
    QFETCH(QStringList, items);
    const Run result = run({u"--recover"_s, u"--format"_s, u"json"_s, fixture(file)});
    QCOMPARE(result.status, 0);
    const QJsonObject json = QJsonDocument::fromJson(result.out).object();
    // A missing key gives an undefined value, which is unequal to true, so the flag has to be
    // present as well as set.
    QCOMPARE(json.value(u"recovered"_s), QJsonValue(true));
    bool found = false;
    for (const QJsonValue &repair : json.value(u"repairs"_s).toArray()) {
        const QJsonObject entry = repair.toObject();
        // toInt() answers 0 for a missing or non-numeric value, so the type of line is tested by
        // itself; for count, the test above zero covers both.
        QVERIFY(entry.value(u"line"_s).isDouble());
        QVERIFY(entry.value(u"count"_s).toInt() > 0);
        // Repairs of other kinds may stand beside the expected one, but an entry of this kind must
        // carry the expected line.
        if (entry.value(u"kind"_s).toString() == kind) {
            found = true;
            QCOMPARE(entry.value(u"line"_s).toInt(), line);
        }
    }
    // An empty or missing repairs array would pass through the loop without a single check.
    QVERIFY2(found, result.out.constData());
    QStringList titles;
    for (const QJsonValue &item : json.value(u"items"_s).toArray())
        titles.append(item.toObject().value(u"title"_s).toString());
    QCOMPARE(titles, items);

    // The other outputs say on standard error what was repaired.
    const Run dump = run({u"--recover"_s, fixture(file)});
    // This run has no --format, so the repair has to be named on standard error and the run still
    // counts as a success.
    QCOMPARE(dump.status, 0);
    QVERIFY2(dump.err.contains(kind.toUtf8()), dump.err.constData());
}

void tst_Recover::hintWithoutRecover_data()
{
    QTest::addColumn<QString>("file");
    // A sample of the fixtures above: what --recover reads with status 0 must fail with status 4
    // when the option is absent.
    for (const char *name : {"undeclared-entity", "bare-ampersand", "invalid-bytes",
             "undeclared-prefix", "leading-junk", "mismatched-tag"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_Recover::hintWithoutRecover()
{
    QFETCH(QString, file);
    const Run result = run({fixture(file)});
    QCOMPARE(result.status, 4);
    QVERIFY2(result.err.contains("NotWellFormedXml"), result.err.constData());
    // The hint accompanies the error and does not replace it, so both texts are looked for.
    QVERIFY2(result.err.contains("--recover may read it"), result.err.constData());
}

void tst_Recover::wellFormedUnchanged()
{
    const QString file = QFINDTESTDATA("../rss2/data/rss-2.0.xml");
    const Run strict = run({u"--format"_s, u"json"_s, file});
    const Run recovered = run({u"--recover"_s, u"--format"_s, u"json"_s, file});
    QCOMPARE(strict.status, 0);
    QCOMPARE(recovered.status, 0);
    // Byte for byte the same, so the option must not alter the output of a sound feed at all. The
    // two tests below then hold for both runs.
    QCOMPARE(recovered.out, strict.out);
    QVERIFY(!recovered.out.contains("\"recovered\""));
    QVERIFY(!recovered.out.contains("\"repairs\""));
    QVERIFY(recovered.err.isEmpty());
}

// Starts a QCoreApplication without any GUI, so the test needs no display. The moc include after
// it is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_Recover)
#include "tst_recover.moc"
