// Real feeds published by other projects: every one parses without a crash to a feed, or, where
// the file is broken, to a null feed with a fitting error code. Read in place, never copied.
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/core/parsercollection.h>
#include <Orvelle/core/specificdocument.h>
#include <Orvelle/core/specificitem.h>
#include <Orvelle/model/enclosure.h>
#include <Orvelle/model/feed.h>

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

// Touches every value, as a reader showing the feed would.
qsizetype readAll(const Orvelle::FeedPtr &feed)
{
    qsizetype n = feed->title().size() + feed->link().size() + feed->description().size()
            + feed->language().size() + feed->copyright().size();
    n += feed->image()->url().size() + feed->icon()->url().size();
    n += feed->additionalProperties().size();
    for (const auto &author : feed->authors())
        n += author->name().size() + author->email().size() + author->uri().size();
    for (const auto &category : feed->categories())
        n += category->term().size() + category->scheme().size() + category->label().size();
    for (const Orvelle::ItemPtr &item : feed->items()) {
        n += item->title().size() + item->link().size() + item->description().size()
                + item->content().size() + item->id().size() + item->language().size();
        n += qsizetype(item->datePublished() != 0) + qsizetype(item->dateUpdated() != 0);
        n += item->commentsCount() + item->commentsLink().size() + item->commentsFeed().size()
                + item->commentPostUri().size() + item->additionalProperties().size();
        for (const auto &author : item->authors())
            n += author->name().size() + author->email().size();
        for (const auto &category : item->categories())
            n += category->term().size();
        for (const auto &enclosure : item->enclosures())
            n += enclosure->url().size() + enclosure->length() + int(enclosure->duration());
        if (!item->specificItem())
            n = -1000000;
    }
    n += feed->debugInfo().size();
    const Orvelle::SpecificDocumentPtr document = feed->specificDocument();
    if (!document)
        return -1;
    n += document->debugInfo().size();
    return n;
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
    QFile manifest(corpusDir() + u"/manifest.tsv"_s);
    if (!manifest.open(QIODevice::ReadOnly))
        return;
    manifest.readLine(); // column names
    while (!manifest.atEnd()) {
        const QList<QByteArray> fields = manifest.readLine().trimmed().split('\t');
        if (fields.size() < 4)
            continue;
        const QString path = QString::fromUtf8(fields.at(0));
        QTest::newRow(qPrintable(path)) << path << QString::fromUtf8(fields.at(3))
                                        << QString::fromUtf8(fields.value(5));
    }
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
    QVERIFY(readAll(feed) >= 0);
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
