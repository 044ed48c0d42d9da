/*
 * Checks the vocabulary objects against literal URIs, against nodes of a model and by the number
 * of node ids that building them uses up. Most tests go through the shared instance that self()
 * returns, while termCount() builds fresh ones, because a shared instance may already exist. That
 * count relies on ids rising by one with each new node and on no other node being made in between.
 */
#include "rdf/contentvocab_p.h"
#include "rdf/dublincorevocab_p.h"
#include "rdf/literal_p.h"
#include "rdf/model_p.h"
#include "rdf/orvellevocab_p.h"
#include "rdf/property_p.h"
#include "rdf/rdfvocab_p.h"
#include "rdf/resource_p.h"
#include <Orvelle/rdf/rss09vocab.h>
#include "rdf/rssvocab_p.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace Orvelle::RDF;

class tst_Vocab : public QObject
{
    Q_OBJECT

private slots:
    void singletons();
    void rss09Lists();
    void matchesModelNodesByUri();
    void termCount_data();
    void termCount();
};

void tst_Vocab::singletons()
{
    QCOMPARE(RDFVocab::self(), RDFVocab::self());
    QCOMPARE(RDFVocab::self()->type()->uri(),
             u"http://www.w3.org/1999/02/22-rdf-syntax-ns#type"_s);
    QCOMPARE(RDFVocab::self()->seq()->uri(), u"http://www.w3.org/1999/02/22-rdf-syntax-ns#Seq"_s);
    QCOMPARE(RDFVocab::self()->type(), RDFVocab::self()->type()); // the same node every time
    QCOMPARE(ContentVocab::self()->encoded()->uri(),
             u"http://purl.org/rss/1.0/modules/content/encoded"_s);
    QCOMPARE(DublinCoreVocab::self()->creator()->uri(), u"http://purl.org/dc/elements/1.1/creator"_s);
    QCOMPARE(RSSVocab::self()->items()->uri(), u"http://purl.org/rss/1.0/items"_s);
    QCOMPARE(OrvelleVocab::self()->updatePeriod()->uri(),
             u"http://purl.org/rss/1.0/modules/syndication/updatePeriod"_s);
    // A class term must be a plain resource, not a property.
    QVERIFY(RSSVocab::self()->channel()->isResource() && !RSSVocab::self()->channel()->isProperty());
}

void tst_Vocab::rss09Lists()
{
    const RSS09Vocab *vocab = RSS09Vocab::self();
    QCOMPARE(vocab->namespaceURI(), u"http://my.netscape.com/rdf/simple/0.9/"_s);
    QStringList expected;
    // The order counts, as string lists compare element by element. textinput has to stay last,
    // because expected.last() is used for it below.
    for (const char *name : {"title", "link", "description", "name", "url", "image", "textinput"})
        expected.append(vocab->namespaceURI() + QLatin1String(name));
    QCOMPARE(vocab->properties(), expected);
    QCOMPARE(vocab->classes(),
             (QStringList{vocab->namespaceURI() + u"item"_s, vocab->namespaceURI() + u"channel"_s}));
    QCOMPARE(vocab->textinput()->uri(), expected.last());
}

void tst_Vocab::matchesModelNodesByUri()
{
    Model model;
    const ResourcePtr channel = model.createResource(u"http://purl.org/rss/1.0/channel"_s);
    // The two nodes have different ids yet compare equal, so equality goes by URI. That is what
    // lets a node from a parsed feed match a vocabulary term.
    QVERIFY(channel->id() != RSSVocab::self()->channel()->id());
    QVERIFY(*channel == *RSSVocab::self()->channel());
    // The same local name in the RSS 0.9 namespace must not match.
    QVERIFY(!(*channel == *RSS09Vocab::self()->channel()));
}

void tst_Vocab::termCount_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<unsigned int>("terms");
    // The first number selects the case in termCount(); keep the two in step.
    QTest::newRow("rdf") << 0 << 3u;
    QTest::newRow("content") << 1 << 1u;
    QTest::newRow("dublin-core") << 2 << 15u;
    QTest::newRow("rss") << 3 << 10u;
    QTest::newRow("rss09") << 4 << 9u;
    QTest::newRow("update-schedule") << 5 << 3u;
}

void tst_Vocab::termCount()
{
    QFETCH(int, kind);
    QFETCH(unsigned int, terms);
    // This temporary literal takes an id itself and marks the start of the count.
    const unsigned int before = Literal(u"before"_s).id();
    {
        // A shared_ptr<void> can hold each of the vocabulary types and still runs the right
        // destructor.
        std::shared_ptr<void> vocab;
        switch (kind) {
        case 0: vocab = std::make_shared<RDFVocab>(); break;
        case 1: vocab = std::make_shared<ContentVocab>(); break;
        case 2: vocab = std::make_shared<DublinCoreVocab>(); break;
        case 3: vocab = std::make_shared<RSSVocab>(); break;
        case 4: vocab = std::make_shared<RSS09Vocab>(); break;
        default: vocab = std::make_shared<OrvelleVocab>(); break;
        }
    }
    // The extra 1 is for the "after" literal. With "before" at 10, three terms take 11 to 13 and
    // "after" gets 14, so 14 - 10 - 1 = 3.
    QCOMPARE(Literal(u"after"_s).id() - before - 1, terms);
}

QTEST_GUILESS_MAIN(tst_Vocab)
#include "tst_vocab.moc"
