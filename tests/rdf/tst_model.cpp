/*
 * Checks how an RDF model creates, finds, stores and removes nodes and statements. Each test fills
 * a Model of its own through the create functions and addStatement(), then reads it back from two
 * sides: from the model, by id, by type or as a statement list, and from the nodes, whose property
 * queries go to the model they are bound to. Many comparisons are between shared pointers, so they
 * ask for the very same node and not just an equal one. The vocabulary nodes and the id counter
 * are shared by the whole process, so ids are compared with each other and not with fixed numbers.
 */
#include "rdf/literal_p.h"
#include "rdf/model_p.h"
#include "rdf/property_p.h"
#include "rdf/rdfvocab_p.h"
#include "rdf/resource_p.h"
#include "rdf/sequence_p.h"
#include "rdf/statement_p.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Orvelle::RDF;

// Qt Test runs each private slot as a test of its own, in order of declaration. No test here
// relies on what an earlier one left behind.
class tst_Model : public QObject
{
    Q_OBJECT

private slots:
    void createFindsByUri();
    void nullUriAlwaysMakesABlankNode();
    void propertyAdoptsResourceId();
    void addStatementOnce();
    void vocabularyNodeIsCloned();
    void resourceQueriesKeepInsertionOrder();
    void resourceQueriesSeeReplacedNodes();
    void removeStatement();
    void emptyModelLookups();
    void resourcesWithTypeInReadingOrder();
    void debugInfo();
};

void tst_Model::createFindsByUri()
{
    Model model;
    const QString uri = u"http://example.org/a"_s;
    // Whichever call runs first makes the node; the other must find it by its URI and return the
    // same pointer.
    QCOMPARE(model.createResource(uri), model.createResource(uri));
    // The URI already names a plain resource at this point, so one call makes a property for it
    // and the other must return that property, not a second one.
    QCOMPARE(model.createProperty(uri), model.createProperty(uri));

    const LiteralPtr first = model.createLiteral(u"same"_s);
    const LiteralPtr second = model.createLiteral(u"same"_s);
    // A literal has no URI to be found by. Equal text therefore still gives two nodes, each with
    // its own id.
    QVERIFY(first != second);
    QVERIFY(first->id() != second->id());
    QCOMPARE(model.literalByID(second->id()), second);

    const ResourcePtr anon1 = model.createResource(QString());
    const ResourcePtr anon2 = model.createResource(QString());
    QVERIFY(anon1->isAnon() && anon2->isAnon());
    // This compares the nodes and not the pointers: two anonymous resources with different ids are
    // unequal.
    QVERIFY(!(*anon1 == *anon2));
    // A blank node is found again by its generated URI.
    QCOMPARE(model.createResource(anon1->uri()), anon1);
}

void tst_Model::nullUriAlwaysMakesABlankNode()
{
    // rdf:about="" is common; merging every blank node into it would mix up items.
    Model model;
    // QString() and u""_s compare equal in Qt, although the first is null and the second is not. A
    // lookup by URI alone would return this node for a null URI too, so the model has to test for
    // null first.
    const ResourcePtr empty = model.createResource(u""_s);
    QVERIFY(!empty->isAnon());
    QCOMPARE(model.createResource(u""_s), empty);
    const ResourcePtr anon = model.createResource(QString());
    QVERIFY(anon != empty);
    QVERIFY(anon->isAnon());
    const SequencePtr emptySequence = model.createSequence(u""_s);
    // The empty sequence exists before the null URI is asked for, so a mix-up of the two would
    // return it here.
    QVERIFY(model.createSequence(QString()) != emptySequence);
}

void tst_Model::propertyAdoptsResourceId()
{
    Model model;
    const QString uri = u"http://example.org/p"_s;
    const ResourcePtr resource = model.createResource(uri);
    const PropertyPtr property = model.createProperty(uri);
    // Queries look a predicate up by id, so a statement that already uses the resource's number
    // can find the property once the property has taken that number over.
    QCOMPARE(property->id(), resource->id());
    // From now on both lookups, by URI and by id, lead to the property. The older pointer still
    // holds the plain resource, which the model no longer hands out.
    QCOMPARE(model.createResource(uri), ResourcePtr(property));
    QCOMPARE(model.nodeByID(resource->id()), NodePtr(property));
    QVERIFY(model.propertyByID(resource->id())->isProperty());

    const SequencePtr sequence = model.createSequence(u"http://example.org/s"_s);
    QCOMPARE(model.createSequence(u"http://example.org/s"_s), sequence);
    // A sequence created over a known resource follows the same rule as a property: it takes over
    // the id.
    const ResourcePtr seen = model.createResource(u"http://example.org/t"_s);
    QCOMPARE(model.createSequence(u"http://example.org/t"_s)->id(), seen->id());
}

void tst_Model::addStatementOnce()
{
    Model model;
    const ResourcePtr s = model.createResource(u"http://example.org/s"_s);
    const PropertyPtr p = model.createProperty(u"http://example.org/p"_s);
    const ResourcePtr o = model.createResource(u"http://example.org/o"_s);
    // Three nodes are in the model by now, yet it is empty: isEmpty() goes by statements and not
    // by nodes.
    QVERIFY(model.isEmpty());
    const StatementPtr first = model.addStatement(s, p, o);
    const StatementPtr second = model.addStatement(s, p, o);
    // Adding the same triple again returns the statement already stored, so callers may repeat an
    // addition without creating duplicates.
    QCOMPARE(first, second);
    QCOMPARE(model.statements().size(), 1);
    QVERIFY(!model.isEmpty());
    QCOMPARE(first->asResource(), o);
    // The object is a resource, and asString() gives text for literals; it does not fall back to
    // the URI.
    QVERIFY(first->asString().isNull());

    // Nodes made outside the model are entered (as clones) and bound to it.
    const ResourcePtr outsider(new Resource(u"http://example.org/outsider"_s));
    model.addStatement(outsider, p, model.createLiteral(u"x"_s));
    // The query starts from the outside pointer and not from its clone, so it finds the text just
    // because addStatement() bound that node to the model as well.
    QCOMPARE(outsider->property(p)->asString(), u"x"_s);
    QVERIFY(model.nodeByID(outsider->id())->isResource());

    // A null node makes no statement.
    QVERIFY(model.addStatement(ResourcePtr(new Resource), p, o)->isNull());
    // One statement for s, p, o, which was added twice, and one for the outsider make 2. The null
    // subject added nothing.
    QCOMPARE(model.statements().size(), 2);
}

void tst_Model::vocabularyNodeIsCloned()
{
    const PropertyPtr type = RDFVocab::self()->type();
    Model model;
    const ResourcePtr s = model.createResource(u"http://example.org/s"_s);
    const ResourcePtr t = model.createResource(u"http://example.org/T"_s);
    // Asking the vocabulary for a node does not enter it into a model; that happens when a
    // statement first uses it.
    QVERIFY(model.nodeByID(type->id())->isNull());
    const StatementPtr statement = model.addStatement(s, type, t);
    const NodePtr entered = model.nodeByID(type->id());
    QVERIFY(entered->isProperty());
    QVERIFY(entered != NodePtr(type)); // a copy ...
    QCOMPARE(entered->id(), type->id());
    QCOMPARE(statement->predicate()->uri(), type->uri());
    QCOMPARE(statement->predicate()->model().statements().size(), 1);
    // ... with a record of its own: the vocabulary node, shared by every parse on every
    // thread, is not bound to this model.
    QVERIFY(type->model().isEmpty());
    // Without statements in its model the query has nothing to search, even though the type node
    // is a predicate in the other model.
    QVERIFY(!type->hasProperty(type));
}

void tst_Model::resourceQueriesKeepInsertionOrder()
{
    Model model;
    const ResourcePtr s = model.createResource(u"http://example.org/s"_s);
    const PropertyPtr p = model.createProperty(u"http://example.org/p"_s);
    const PropertyPtr q = model.createProperty(u"http://example.org/q"_s);
    // The statement with q comes first, so a query for p has to skip it and cannot simply take the
    // subject's first statement.
    model.addStatement(s, q, model.createLiteral(u"other"_s));
    model.addStatement(s, p, model.createLiteral(u"one"_s));
    model.addStatement(s, p, model.createLiteral(u"two"_s));
    model.addStatement(s, p, model.createLiteral(u"three"_s));

    // A free-standing property with the same URI matches by resource equality.
    const PropertyPtr lookup(new Property(u"http://example.org/p"_s));
    QVERIFY(s->hasProperty(lookup));
    // Three statements match; property() returns the one added first.
    QCOMPARE(s->property(lookup)->asString(), u"one"_s);
    QStringList texts;
    for (const StatementPtr &statement : s->properties(lookup))
        texts.append(statement->asString());
    QCOMPARE(texts, (QStringList{u"one"_s, u"two"_s, u"three"_s}));

    const PropertyPtr missing(new Property(u"http://example.org/missing"_s));
    QVERIFY(!s->hasProperty(missing));
    // A miss gives a pointer to a null statement, not a null pointer, so the result can be used
    // without a pointer check.
    QVERIFY(s->property(missing)->isNull());
    QVERIFY(s->properties(missing).isEmpty());
}

void tst_Model::resourceQueriesSeeReplacedNodes()
{
    // A predicate is looked up by id when queried: a node entered later under the same id
    // (a property adopting a resource's id) takes part in queries made after it came.
    Model model;
    const ResourcePtr s = model.createResource(u"http://example.org/s"_s);
    const ResourcePtr blank = model.createResource(QString());
    const PropertyPtr byId(new Property(u"http://example.org/p"_s));
    byId->setId(blank->id());
    model.addStatement(s, byId, model.createLiteral(u"x"_s));
    const PropertyPtr lookup(new Property(blank->uri()));
    // The statement's predicate id belongs to the blank resource that was in the model first.
    // Entering byId did not replace that resource, so its URI finds no property yet.
    QVERIFY(!s->hasProperty(lookup)); // the id names a resource, not a property

    model.createProperty(blank->uri());
    // The stored statement has not changed. Its predicate id now leads to the new property, which
    // took the blank node's id and has the URI that lookup asks for.
    QVERIFY(s->hasProperty(lookup));
    QCOMPARE(s->property(lookup)->asString(), u"x"_s);
    QCOMPARE(s->properties(lookup).size(), 1);
}

void tst_Model::removeStatement()
{
    Model model;
    const ResourcePtr s = model.createResource(u"http://example.org/s"_s);
    const PropertyPtr p = model.createProperty(u"http://example.org/p"_s);
    const LiteralPtr one = model.createLiteral(u"one"_s);
    const LiteralPtr two = model.createLiteral(u"two"_s);
    model.addStatement(s, p, one);
    const StatementPtr second = model.addStatement(s, p, two);

    // A statement can be removed by its three nodes, as here, or by the statement itself, as
    // below.
    model.removeStatement(s, p, one);
    QCOMPARE(s->property(p)->asString(), u"two"_s);
    model.removeStatement(second);
    QVERIFY(s->property(p)->isNull());
    QVERIFY(!s->hasProperty(p));
    QVERIFY(model.isEmpty());
    // Nodes stay; removing what is not there changes nothing.
    QCOMPARE(model.nodeByID(one->id()), NodePtr(one));
    model.removeStatement(s, p, one);
    model.removeStatement(StatementPtr(new Statement));
    QVERIFY(model.isEmpty());
}

void tst_Model::emptyModelLookups()
{
    const Model model;
    for (unsigned int id : {0u, 1u, 12345u}) {
        // An unknown id gives a null literal, so isLiteral() and isNull() are both true. Callers
        // must test isNull() before they rely on the kind of node.
        QVERIFY(model.nodeByID(id)->isLiteral());
        QVERIFY(model.nodeByID(id)->isNull());
        QVERIFY(model.resourceByID(id)->isNull());
        QVERIFY(model.propertyByID(id)->isNull());
        QVERIFY(model.literalByID(id)->isNull());
    }
    QVERIFY(model.resourcesWithType(RDFVocab::self()->seq()).isEmpty());
    QVERIFY(model.statements().isEmpty());
    QVERIFY(model.debugInfo().isEmpty());

    Model withLiteral;
    const LiteralPtr literal = withLiteral.createLiteral(u"x"_s);
    // The id exists but names a literal, so the typed lookup must report a null resource and not
    // hand out a node of the wrong kind.
    QVERIFY(withLiteral.resourceByID(literal->id())->isNull());
}

void tst_Model::resourcesWithTypeInReadingOrder()
{
    // Hash order changes from run to run; the result must not.
    Model model;
    const PropertyPtr type = RDFVocab::self()->type();
    const ResourcePtr itemType = model.createResource(u"http://example.org/Item"_s);
    QList<ResourcePtr> expected;
    // The URIs run backwards, from z49 for i = 0 to z0 for i = 49. A result sorted by URI would
    // therefore differ from the expected order of insertion.
    for (int i = 0; i < 50; ++i) {
        const ResourcePtr r = model.createResource(u"http://example.org/z%1"_s.arg(49 - i));
        model.addStatement(r, type, itemType);
        expected.append(r);
    }
    // A resource of another type, which the query must leave out.
    model.addStatement(model.createResource(u"http://example.org/other"_s), type,
                       model.createResource(u"http://example.org/Other"_s));
    // A type given by a free-standing node matches by URI.
    const ResourcePtr lookup(new Resource(u"http://example.org/Item"_s));
    QCOMPARE(model.resourcesWithType(lookup), expected);
}

void tst_Model::debugInfo()
{
    Model model;
    const ResourcePtr a = model.createResource(u"http://example.org/a"_s);
    const PropertyPtr b = model.createProperty(u"http://example.org/b"_s);
    const PropertyPtr c = model.createProperty(u"http://example.org/c"_s);
    // The text contains %1. If the output line were built with chained arg() calls, a later
    // argument could land inside the literal.
    model.addStatement(a, b, model.createLiteral(u"x %1"_s));
    model.addStatement(a, c, model.createResource(u"http://example.org/d"_s));
    // One line per statement, in order of insertion: resources stand in angle brackets, literals
    // in quotes, and each line ends with a newline.
    QCOMPARE(model.debugInfo(),
             u"<http://example.org/a> <http://example.org/b> \"x %1\"\n"
             "<http://example.org/a> <http://example.org/c> <http://example.org/d>\n"_s);
}

// The test class is declared in a .cpp file, so the moc output has to be included after it for the
// slots to be found.
QTEST_GUILESS_MAIN(tst_Model)
#include "tst_model.moc"
