// Every date element of every feed in the shared corpus reads as a date, except the few texts
// listed below that are no dates at all. The files are read in place, never copied.
#include <Orvelle/core/constants.h>
#include <Orvelle/core/tools.h>

#include "corpusdir.h"
#include "support/corpus.h"

#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString corpusDir()
{
    return CorpusDir::path();
}

// Texts that are not dates, each with the reason; reviewed by hand.
const QHash<QString, const char *> &notDates()
{
    static const QHash<QString, const char *> texts = {
#include "not_dates.inc"
    };
    return texts;
}

struct DateElement
{
    QString namespaceUri;
    QString localName;
    Orvelle::DateFormat hint;
};

// The date elements of each format with the grammar their readers try first.
const QList<DateElement> &dateElements()
{
    static const QList<DateElement> elements = {
        { QString(), u"pubDate"_s, Orvelle::RFCDate },
        { QString(), u"lastBuildDate"_s, Orvelle::RFCDate },
        { Orvelle::dublinCoreNamespace(), u"date"_s, Orvelle::ISODate },
        { u"http://www.w3.org/2005/Atom"_s, u"updated"_s, Orvelle::ISODate },
        { u"http://www.w3.org/2005/Atom"_s, u"published"_s, Orvelle::ISODate },
        { u"http://purl.org/atom/ns#"_s, u"issued"_s, Orvelle::ISODate },
        { u"http://purl.org/atom/ns#"_s, u"modified"_s, Orvelle::ISODate },
        { u"http://purl.org/atom/ns#"_s, u"created"_s, Orvelle::ISODate },
    };
    return elements;
}

const DateElement *dateElement(const QDomElement &e)
{
    for (const DateElement &d : dateElements()) {
        if (e.localName() == d.localName && e.namespaceURI() == d.namespaceUri)
            return &d;
    }
    return nullptr;
}

} // namespace

class tst_CorpusDates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyDateReads();
};

void tst_CorpusDates::initTestCase()
{
    ORVELLE_CORPUS_OR_SKIP();
}

void tst_CorpusDates::everyDateReads()
{
    const QList<TestSupport::CorpusFile> files = TestSupport::corpusFiles(corpusDir());
    QVERIFY(!files.isEmpty());
    QStringList unread;
    QSet<QString> listedAndSeen;
    int dates = 0;
    for (const TestSupport::CorpusFile &listed : files) {
        const QString &path = listed.path;
        QFile file(listed.filePath);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        QDomDocument document;
        if (!document.setContent(file.readAll(), true))
            continue; // not well-formed: no elements to read (the corpus test checks the error)
        // Depth-first over every element, without recursion.
        QDomNode node = document.documentElement();
        while (!node.isNull()) {
            if (node.isElement()) {
                const QDomElement e = node.toElement();
                if (const DateElement *d = dateElement(e)) {
                    const QString text = e.text();
                    // An empty element gives no date, as it should.
                    if (!text.trimmed().isEmpty()) {
                        ++dates;
                        if (notDates().contains(text))
                            listedAndSeen.insert(text);
                        else if (Orvelle::parseDate(text, d->hint) == 0)
                            unread.append(u"%1: <%2> \"%3\""_s.arg(path, d->localName, text));
                    }
                }
            }
            QDomNode next = node.firstChild();
            for (QDomNode up = node; next.isNull() && !up.isNull(); up = up.parentNode())
                next = up.nextSibling();
            node = next;
        }
    }
    QVERIFY(dates > 0);
    QVERIFY2(unread.isEmpty(), qPrintable(u"read as no date:\n"_s + unread.join(u'\n')));
    // A listed text that no file has any more is taken off the list.
    for (auto it = notDates().cbegin(); it != notDates().cend(); ++it)
        QVERIFY2(listedAndSeen.contains(it.key()), qPrintable(u"not in the corpus: "_s + it.key()));
}

QTEST_GUILESS_MAIN(tst_CorpusDates)
#include "tst_corpusdates.moc"
