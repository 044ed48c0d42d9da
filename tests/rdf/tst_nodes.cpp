/*
 * Checks nodes and statements at the level below the model: how ids are given out, when two
 * resources are equal, what copies share, how a visitor is dispatched and how null objects answer.
 * The tests are tied together by the id counter of the process. initTestCase() takes its first
 * number, idsCountUp() checks that number, and the last test moves the counter close to 2^32 and
 * then parses a whole feed with ids beyond it. The order of the slots therefore matters here.
 */
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/item.h>
#include "rdf/literal_p.h"
#include "rdf/model_p.h"
#include "rdf/nodevisitor_p.h"
#include "rdf/property_p.h"
#include "rdf/resource_p.h"
#include "rdf/rssvocab_p.h"
#include "rdf/sequence_p.h"
#include "rdf/statement_p.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Orvelle::RDF;

class tst_Nodes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void idsCountUp();
    void anonymousResources();
    void resourceEquality_data();
    void resourceEquality();
    void copiesShareData();
    void visitorFallsBack();
    void nullStatement();
    void statementAfterModelIsGone();
    void sequenceItems();
    void idsOutliveFourBillionNodes(); // moves the counter: keep it last

private:
    // The id taken by initTestCase() and checked by idsCountUp(). The value 0 cannot be mistaken
    // for a real id, as it is what null nodes report.
    unsigned int m_firstId = 0;
};

// Qt Test calls this slot before the other tests. A node made earlier, such as a static one, would
// take the first number and make idsCountUp() fail.
void tst_Nodes::initTestCase()
{
    // Nothing in this process has created a node yet.
    m_firstId = Literal(u"first"_s).id();
}

void tst_Nodes::idsCountUp()
{
    QCOMPARE(m_firstId, 1u);
    const Literal a(u"a"_s);
    const Resource b(u"http://example.org/b"_s);
    const Property c(u"http://example.org/c"_s);
    const Sequence e(u"http://example.org/e"_s);
    // All kinds of node draw from one counter: if a has id n, then b, c and e have n+1, n+2 and
    // n+3.
    QCOMPARE(b.id(), a.id() + 1);
    QCOMPARE(c.id(), a.id() + 2);
    QCOMPARE(e.id(), a.id() + 3);
    // Null nodes take no number and report 0; copies and clones keep the id.
    const Resource null;
    QCOMPARE(null.id(), 0u);
    // This node gets n+4, which shows that the null resource above used up no number.
    QCOMPARE(Literal(u"next"_s).id(), a.id() + 4);
    QCOMPARE(Resource(b).id(), b.id());
    QScopedPointer<Resource> clone(b.clone());
    QCOMPARE(clone->id(), b.id());
}

void tst_Nodes::anonymousResources()
{
    // The braces matter: with round brackets this line would declare a function and not create a
    // resource.
    const Resource anon{QString()};
    QVERIFY(anon.isAnon());
    // The generated URI is a UUID in braces: 32 hex digits and 4 hyphens make the 36 characters.
    QVERIFY(QRegularExpression(u"^\\{[0-9a-f-]{36}\\}$"_s).match(anon.uri()).hasMatch());

    const Resource empty{u""_s};
    QVERIFY(!empty.isAnon());
    QVERIFY(!empty.uri().isNull() && empty.uri().isEmpty());

    QVERIFY(Property(QString()).isAnon());
    QVERIFY(!Literal(u"x"_s).isAnon());
    // A default-constructed resource is null, which is not the same as anonymous. A resource
    // becomes anonymous by being given a null URI, and it then has an id and a generated URI.
    QVERIFY(!Resource().isAnon());
}

// The rows spell out the rule of equality: two named resources compare by URI and their ids do not
// count, but as soon as one side is anonymous the ids decide.
void tst_Nodes::resourceEquality_data()
{
    QTest::addColumn<bool>("firstAnon");
    QTest::addColumn<bool>("secondAnon");
    QTest::addColumn<bool>("sameId");
    QTest::addColumn<bool>("sameUri");
    QTest::addColumn<bool>("equal");
    QTest::newRow("named-same-uri-different-ids") << false << false << false << true << true;
    QTest::newRow("named-different-uris-same-id") << false << false << true << false << false;
    QTest::newRow("two-anonymous") << true << true << false << false << false;
    // The generated URI cannot match the named one, so the shared id alone makes these two equal.
    QTest::newRow("anonymous-and-named-same-id") << true << false << true << false << true;
    QTest::newRow("named-and-anonymous-same-id") << false << true << true << false << true;
}

void tst_Nodes::resourceEquality()
{
    QFETCH(bool, firstAnon);
    QFETCH(bool, secondAnon);
    QFETCH(bool, sameId);
    QFETCH(bool, sameUri);
    QFETCH(bool, equal);
    const QString uri = u"http://example.org/r"_s;
    Resource a(firstAnon ? QString() : uri);
    // One side is a Resource and the other a Property, so the rows with an equal result also show
    // that the kind of node plays no part.
    Property b(secondAnon ? QString() : (sameUri ? uri : u"http://example.org/other"_s));
    // Without this step the ids differ, as each node took its own number when it was made.
    if (sameId)
        b.setId(a.id());
    QCOMPARE(a == b, equal);
    QCOMPARE(b == a, equal);
}

void tst_Nodes::copiesShareData()
{
    Resource original{QString()};
    const Resource copy = original;
    QVERIFY(copy == original); // an anonymous resource equals its copy
    original.setId(4242);
    // The id set through the original shows in the copy, although the copy is const: both refer to
    // the same data, and a change does not detach them.
    QCOMPARE(copy.id(), 4242u);

    QVERIFY(Resource() == Resource());
    QVERIFY(!(Resource() == Resource(u"x"_s)));

    Literal literal(u"text"_s);
    literal.setModel(Model()); // no effect, no crash
    QCOMPARE(QString(literal), u"text"_s);
    QVERIFY(Literal().text().isNull());
    QVERIFY(Resource(u"x"_s).text().isNull());
    Literal().setId(5); // a null node ignores it
}

namespace {
// Notes each visit function that is called and claims the node in the one named by `handled`. The
// return value steers visit(): false passes the node on to the function for the more general kind,
// true ends the chain.
class Recorder : public NodeVisitor
{
public:
    explicit Recorder(const QString &handled)
        : handled(handled)
    {
    }
    bool visitLiteral(LiteralPtr) override { return record(u"literal"_s); }
    bool visitNode(NodePtr) override { return record(u"node"_s); }
    bool visitProperty(PropertyPtr) override { return record(u"property"_s); }
    bool visitResource(ResourcePtr) override { return record(u"resource"_s); }
    bool visitSequence(SequencePtr) override { return record(u"sequence"_s); }

    QString handled;
    QStringList calls;

private:
    bool record(const QString &name)
    {
        calls.append(name);
        return name == handled;
    }
};
} // namespace

void tst_Nodes::visitorFallsBack()
{
    // The sequence and resource functions return false, so the node falls through both before
    // visitNode() claims it.
    Recorder sequenceFirst(u"node"_s);
    sequenceFirst.visit(NodePtr(new Sequence(u"s"_s)));
    QCOMPARE(sequenceFirst.calls, (QStringList{u"sequence"_s, u"resource"_s, u"node"_s}));

    Recorder propertyHandled(u"property"_s);
    propertyHandled.visit(NodePtr(new Property(u"p"_s)));
    QCOMPARE(propertyHandled.calls, QStringList{u"property"_s});

    // No visit function has the name "none", so nothing claims the literal and the chain runs to
    // its end.
    Recorder literal(u"none"_s);
    literal.visit(NodePtr(new Literal(u"l"_s)));
    QCOMPARE(literal.calls, (QStringList{u"literal"_s, u"node"_s}));
}

void tst_Nodes::nullStatement()
{
    const Statement statement;
    QVERIFY(statement.isNull());
    QVERIFY(statement.asString().isNull());
    // The pointer itself is checked first: a null statement gives real pointers to null nodes,
    // which is why the lines below may dereference them.
    QVERIFY(statement.subject());
    QVERIFY(statement.subject()->isNull());
    QVERIFY(statement.predicate()->isNull());
    QVERIFY(statement.object()->isNull());
    QVERIFY(statement.asResource()->isNull());
    QVERIFY(statement == Statement());
}

void tst_Nodes::statementAfterModelIsGone()
{
    // These pointers are declared outside the block so that they outlive the model.
    ResourcePtr subject;
    PropertyPtr predicate;
    StatementPtr statement;
    {
        Model model;
        subject = model.createResource(u"http://example.org/s"_s);
        predicate = model.createProperty(u"http://example.org/p"_s);
        statement = model.addStatement(subject, predicate, model.createLiteral(u"value"_s));
        QCOMPARE(subject->property(predicate)->asString(), u"value"_s);
        QVERIFY(subject->hasProperty(predicate));
    }
    // The nodes survive, but their model does not: everything reads as absent.
    QVERIFY(!subject->hasProperty(predicate));
    QVERIFY(subject->property(predicate)->asString().isNull());
    QVERIFY(subject->properties(predicate).isEmpty());
    QVERIFY(subject->model().isEmpty());
    // The statement still knows that it was a real one, but it reaches its nodes through the
    // model, so text, subject and object are gone with it.
    QVERIFY(!statement->isNull());
    QVERIFY(statement->asString().isNull());
    QVERIFY(statement->subject()->isNull());
    QVERIFY(statement->object()->isNull());
}

void tst_Nodes::sequenceItems()
{
    Sequence sequence(u"http://example.org/seq"_s);
    const Sequence copy(sequence);
    const NodePtr a(new Resource(u"a"_s));
    const NodePtr b(new Literal(u"b"_s));
    const NodePtr c(new Resource(u"c"_s));
    sequence.append(a);
    sequence.append(b);
    sequence.append(c);
    // The copy was made while the sequence was empty, yet it sees all three items in order, since
    // both share one list.
    QCOMPARE(copy.items(), (QList<NodePtr>{a, b, c}));
    QScopedPointer<Sequence> clone(copy.clone());
    clone->append(a);
    // Even a clone shares the list, so the append through it shows in the original. The list now
    // reads a, b, c, a: the repeated node is kept.
    QCOMPARE(sequence.items().size(), 4);
    QVERIFY(Sequence().items().isEmpty());
}

void tst_Nodes::idsOutliveFourBillionNodes()
{
    // The vocabulary nodes are made at first use, with the smallest ids of the process; a
    // counter that wrapped after 2^32 nodes would give the same ids to a parse's nodes.
    const NodeId vocabularyId = RSSVocab::self()->channel()->id();
    QVERIFY(vocabularyId > 0 && vocabularyId < 1000);
    // The next id is 4294967293, so a, b and c use up the last 32-bit numbers and d gets
    // 4294967296. The vocabulary id has to be read before this line, or a vocabulary created later
    // would take a large id as well.
    Node::setNextIdForTesting(NodeId(0xFFFFFFFFu) - 2);
    const Literal a(u"a"_s), b(u"b"_s), c(u"c"_s), d(u"d"_s);
    QCOMPARE(b.id(), a.id() + 1);
    // A 32-bit counter would have wrapped to 0 here, which is the id of null nodes.
    QCOMPARE(d.id(), NodeId(1) << 32);

    const QByteArray rss10 = R"(<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"
        xmlns="http://purl.org/rss/1.0/">
      <channel rdf:about="http://example.org/"><title>Past the wrap</title>
        <link>http://example.org/</link>
        <items><rdf:Seq><rdf:li rdf:resource="http://example.org/1"/></rdf:Seq></items>
      </channel>
      <item rdf:about="http://example.org/1"><title>One</title><link>http://example.org/1</link></item>
    </rdf:RDF>)";
    // Starts as a failure, so the check for Success below passes just when parse() has set it.
    Orvelle::ErrorCode error = Orvelle::InvalidDocument;
    const Orvelle::FeedPtr feed
        = Orvelle::parse(Orvelle::DocumentSource(rss10, QString()), QString(), &error);
    QCOMPARE(error, Orvelle::Success);
    QVERIFY(feed);
    QCOMPARE(feed->title(), u"Past the wrap"_s);
    // The rdf:li reference and the item element name the same URI, so they must meet in one node
    // and give one item, even with ids that need more than 32 bits.
    QCOMPARE(feed->items().size(), 1);
    QCOMPARE(feed->items().first()->title(), u"One"_s);
}

QTEST_GUILESS_MAIN(tst_Nodes)
#include "tst_nodes.moc"
