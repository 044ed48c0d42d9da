// Recovery mode over the corpus of real feeds: a well-formed file that needs no repair reads the
// same with and without it; every file that fails without it is listed with what recovery makes
// of it. Read in place, never copied.
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/core/parsercollection.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/item.h>
#include "corpusdir.h"
#include "support/corpus.h"
#include "support/feedwalk.h"

#include <QDomDocument>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using Orvelle::DocumentSource;

namespace {

QString corpusDir()
{
    return CorpusDir::path();
}

// What a reader shows of a feed; anonymous RDF nodes get new names on every parse, so the
// dumps are not compared whole.
QString summary(const Orvelle::FeedPtr &feed)
{
    if (!feed)
        return QString();
    QString out = feed->title() + u'\n' + feed->link() + u'\n' + feed->description() + u'\n';
    for (const Orvelle::ItemPtr &item : feed->items()) {
        out += item->id() + u'\n' + item->title() + u'\n' + item->link() + u'\n'
            + item->description() + u'\n' + item->content() + u'\n'
            + QString::number(item->datePublished()) + u'\n'
            + QString::number(item->dateUpdated()) + u'\n';
    }
    return out;
}

QString kinds(const Orvelle::Repairs &repairs)
{
    QStringList out;
    for (const Orvelle::Repair &repair : repairs)
        out.append(u"%1@%2x%3"_s.arg(repair.name()).arg(repair.line).arg(repair.count));
    return out.join(u' ');
}

} // namespace

class tst_CorpusRecovery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recover_data();
    void recover();
    void cleanupTestCase();

private:
    int m_failing = 0;
    int m_recovered = 0;
};

void tst_CorpusRecovery::initTestCase()
{
    ORVELLE_CORPUS_OR_SKIP();
    // The strict parse of a broken file warns; that is expected here.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtInfoMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
        if (type == QtFatalMsg)
            std::abort();
    });
}

void tst_CorpusRecovery::recover_data()
{
    QTest::addColumn<QString>("path");
    for (const TestSupport::CorpusFile &file : TestSupport::corpusFiles(corpusDir()))
        QTest::newRow(qPrintable(file.path)) << file.path;
}

void tst_CorpusRecovery::recover()
{
    QFETCH(QString, path);
    QFile file(corpusDir() + u'/' + path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray bytes = file.readAll();

    const DocumentSource strictSource(bytes, u"http://example.org/feed"_s);
    const Orvelle::FeedPtr strict = Orvelle::parse(strictSource);
    const int strictError = Orvelle::parserCollection()->lastError();
    const bool wellFormed = !strictSource.asDomDocument().isNull();

    Orvelle::FeedPtr recovered;
    Orvelle::Repairs repairs;
    {
        const DocumentSource source(bytes, u"http://example.org/feed"_s, DocumentSource::Recover);
        recovered = Orvelle::parse(source);
        repairs = source.repairs();
    } // the feed must outlive its source
    const int error = Orvelle::parserCollection()->lastError();
    if (recovered) {
        const TestSupport::WalkResult walk = TestSupport::walkFeed(recovered);
        QVERIFY2(walk.problem.isNull(), qPrintable(walk.problem));
    }

    if (wellFormed && repairs.isEmpty()) {
        QCOMPARE(error, strictError);
        QCOMPARE(summary(recovered), summary(strict));
        return;
    }
    if (!strict)
        ++m_failing;
    if (recovered && !strict)
        ++m_recovered;
    // The listing: what recovery does with each file it changes or that fails without it.
    qInfo("%s: strict %s; recovery %s, %lld items; %s", qPrintable(path),
          strict ? "feed" : qPrintable(u"error %1"_s.arg(strictError)),
          recovered ? "feed" : qPrintable(u"error %1"_s.arg(error)),
          recovered ? qlonglong(recovered->items().size()) : 0LL,
          qPrintable(kinds(repairs)));
}

void tst_CorpusRecovery::cleanupTestCase()
{
    qInfo("%d files fail without recovery; recovery reads %d of them", m_failing, m_recovered);
}

QTEST_GUILESS_MAIN(tst_CorpusRecovery)
#include "tst_corpusrecovery.moc"
