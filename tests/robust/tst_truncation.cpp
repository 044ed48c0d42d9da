// A real feed of each format cut off every few bytes: every prefix that lacks the document's
// last '>' is refused as not well-formed, and nothing crashes or leaks on the way.
#include <Orvelle/core/parse.h>
#include "corpusdir.h"
#include "robusthelpers.h"
#include "support/corpus.h"
#include "support/feedwalk.h"

#include <QFile>
#include <QList>
#include <QPair>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace RobustHelpers;

// Each data row picks one corpus file and parses ever longer prefixes of it, with the row's parser
// format named explicitly. initTestCase() stores the corpus directory that cutEverywhere()
// searches. The chosen file must first parse whole, so a refused prefix can be put down to the
// cut. Once a prefix holds the last '>', a feed is optional, but one that comes back is walked.
class tst_Truncation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cutEverywhere_data();
    void cutEverywhere();

private:
    QString m_corpus;
};

namespace {

// The refusals write one warning each; hundreds of them would bury the test's own output.
void dropWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtWarningMsg)
        qt_message_output(type, context, message);
}

} // namespace

void tst_Truncation::initTestCase()
{
    if (CorpusDir::present())
        m_corpus = CorpusDir::path();
}

void tst_Truncation::cutEverywhere_data()
{
    // The corpus lists the two Atom versions under separate names, while both are parsed as
    // "atom".
    QTest::addColumn<QString>("manifestFormat");
    QTest::addColumn<QString>("format");
    QTest::newRow("rss") << u"rss"_s << u"rss2"_s;
    QTest::newRow("atom10") << u"atom10"_s << u"atom"_s;
    QTest::newRow("atom03") << u"atom03"_s << u"atom"_s;
    QTest::newRow("rdf") << u"rdf"_s << u"rdf"_s;
}

void tst_Truncation::cutEverywhere()
{
    QFETCH(QString, manifestFormat);
    QFETCH(QString, format);
    ORVELLE_CORPUS_OR_SKIP();

    // The largest file of the format up to 40 KB that parses whole.
    QList<QPair<qint64, QString>> bySize;
    for (const TestSupport::CorpusFile &file : TestSupport::corpusFiles(m_corpus, manifestFormat)) {
        if (file.bytes >= 0 && file.bytes <= 40000)
            bySize.append({ -file.bytes, file.filePath });
    }
    // Sizes are stored negated, so the ascending sort puts the largest first: 39000 and 100 become
    // -39000 and -100.
    std::sort(bySize.begin(), bySize.end());
    QByteArray bytes;
    QString path;
    for (auto it = bySize.cbegin(); it != bySize.cend() && bytes.isEmpty(); ++it) {
        QFile file(it->second);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray candidate = file.readAll();
            if (parseBytes(candidate, format).feed) {
                bytes = candidate;
                path = file.fileName();
            }
        }
    }
    if (bytes.isEmpty())
        QSKIP("no feed of this format in the corpus parses whole");

    const QtMessageHandler previous = qInstallMessageHandler(dropWarnings);
    const qsizetype lastGt = bytes.lastIndexOf('>');
    // 40000 bytes give a step of 100, or 1000 where scaled(400) is 40. A shorter file can divide
    // to 0, and without the minimum of 1 the loop would not advance.
    const qsizetype step = qMax<qsizetype>(1, bytes.size() / scaled(400));
    for (qsizetype n = 0; n < bytes.size(); n += step) {
        const Outcome outcome = parseBytes(bytes.left(n), format);
        // left(n) ends at byte n - 1, so n == lastGt still lacks the '>': in "<a/>" lastGt is 3
        // and left(3) is "<a/".
        if (n <= lastGt) {
            // A failing check below returns at once, so the handler is put back first.
            if (outcome.feed || outcome.error != Orvelle::NotWellFormedXml)
                qInstallMessageHandler(previous);
            QVERIFY2(!outcome.feed, qPrintable(u"%1 cut at %2"_s.arg(path).arg(n)));
            QCOMPARE(int(outcome.error), int(Orvelle::NotWellFormedXml));
        } else if (outcome.feed) {
            const TestSupport::WalkResult walk = TestSupport::walkFeed(outcome.feed);
            QVERIFY2(walk.problem.isNull(), qPrintable(walk.problem));
        }
    }
    qInstallMessageHandler(previous);
}

QTEST_GUILESS_MAIN(tst_Truncation)
#include "tst_truncation.moc"
