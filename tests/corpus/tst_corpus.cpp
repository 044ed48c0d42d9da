// Real feeds published by other projects: every one parses without a crash to a feed, or, where
// the file is broken, to a null feed with a fitting error code. Read in place, never copied.
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/core/parsercollection.h>
#include <Orvelle/model/feed.h>
#include "support/corpus.h"
#include "support/feedwalk.h"

#include "corpusdir.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString corpusDir()
{
    return CorpusDir::path();
}

// Files that are not feeds of their format, or not well-formed: the code they must give.
const QHash<QString, int> &expectedFailures()
{
    static const QHash<QString, int> failures = {
#include "expected_failures.inc"
    };
    return failures;
}

} // namespace

class tst_Corpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parse_data();
    void parse();
};

void tst_Corpus::initTestCase()
{
    ORVELLE_CORPUS_OR_SKIP();
}

void tst_Corpus::parse_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("sha1");
    for (const TestSupport::CorpusFile &file : TestSupport::corpusFiles(corpusDir()))
        QTest::newRow(qPrintable(file.path)) << file.path << file.format << file.sha1;
}

void tst_Corpus::parse()
{
    QFETCH(QString, path);
    QFETCH(QString, format);
    QFETCH(QString, sha1);
    QFile file(corpusDir() + u'/' + path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray bytes = file.readAll();

    const auto expected = expectedFailures().constFind(sha1);
    if (expected != expectedFailures().cend() && expected.value() == Orvelle::NotWellFormedXml)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u".*"_s)); // the parse error
    Orvelle::FeedPtr feed;
    {
        const Orvelle::DocumentSource source(bytes, u"http://example.org/feed"_s);
        feed = Orvelle::parse(source);
    } // the feed must outlive its source
    const int error = Orvelle::parserCollection()->lastError();

    if (expected != expectedFailures().cend()) {
        QVERIFY2(!feed, "listed as broken, but parses now: take it off the list");
        QCOMPARE(error, expected.value());
        return;
    }
    QVERIFY2(feed, qPrintable(u"no feed, error %1 (format %2)"_s.arg(error).arg(format)));
    const TestSupport::WalkResult walk = TestSupport::walkFeed(feed);
    QVERIFY2(walk.problem.isNull(), qPrintable(walk.problem));
    // A second parse gives the same ids: generated ones must be stable.
    const Orvelle::FeedPtr again = Orvelle::parse(Orvelle::DocumentSource(bytes, QString()));
    QVERIFY(again);
    const QList<Orvelle::ItemPtr> first = feed->items();
    const QList<Orvelle::ItemPtr> second = again->items();
    QCOMPARE(first.size(), second.size());
    for (int i = 0; i < first.size(); ++i)
        QCOMPARE(first.at(i)->id(), second.at(i)->id());
}

QTEST_GUILESS_MAIN(tst_Corpus)
#include "tst_corpus.moc"
