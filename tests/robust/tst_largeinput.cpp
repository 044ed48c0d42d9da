// Inputs large in one dimension each: they parse to a complete feed, and nothing is dropped.
// Time and memory for them are in docs/limits.md; the sanitizer run uses a tenth of each size.
#include "robusthelpers.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace RobustHelpers;

class tst_LargeInput : public QObject
{
    Q_OBJECT

private slots:
    void hugeTextNode();
    void manySiblings();
    void manyItems();
};

void tst_LargeInput::hugeTextNode()
{
    const qsizetype size = scaled(100 * 1024 * 1024);
    QByteArray bytes = "<rss version=\"2.0\"><channel><title>t</title><item><description>";
    bytes += QByteArray(size, 'x');
    bytes += "</description></item></channel></rss>";
    const Outcome outcome = parseBytes(bytes);
    bytes.clear();
    QVERIFY(outcome.feed);
    const QList<Orvelle::ItemPtr> items = outcome.feed->items();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first()->description().size(), size);
}

void tst_LargeInput::manySiblings()
{
    const qsizetype count = scaled(1000000);
    const Outcome outcome = parseBytes(rss(QByteArray("<x/>").repeated(count) + "<item/>"));
    QVERIFY(outcome.feed);
    QCOMPARE(outcome.feed->items().size(), 1);
    QCOMPARE(outcome.feed->additionalProperties().size(), count);
}

void tst_LargeInput::manyItems()
{
    const qsizetype count = scaled(1000000);
    const Outcome outcome = parseBytes(rss("<item><title>i</title></item>"_ba.repeated(count)));
    QVERIFY(outcome.feed);
    const QList<Orvelle::ItemPtr> items = outcome.feed->items();
    QCOMPARE(items.size(), count);
    QCOMPARE(items.last()->title(), u"i"_s);
}

QTEST_GUILESS_MAIN(tst_LargeInput)
#include "tst_largeinput.moc"
