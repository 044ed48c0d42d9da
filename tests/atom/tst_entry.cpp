/*
 * Reads entries out of inline feeds and checks their authors, dates, source, unknown children,
 * visitor dispatch and dumps. Authors are looked up in three steps, the entry itself, its source,
 * then the feed, and the first step that finds one ends the search. Dates are compared as seconds
 * since 1970 in UTC, with 0 for a missing or unreadable date. Most tests start from firstEntry(),
 * which parses a feed body and returns its first entry.
 */
#include <Orvelle/atom/entry.h>

#include <Orvelle/atom/entrydocument.h>
#include <Orvelle/atom/source.h>
#include "atomtest.h"
#include <Orvelle/core/constants.h>
#include <Orvelle/core/specificitemvisitor.h>

#include <QDomElement>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Orvelle::Atom;

namespace {

// The feed document is a temporary that ends with this statement, yet callers still expect feed
// authors from the entry, so the entry must be able to supply them by itself.
Entry firstEntry(const QString &feedBody)
{
    return AtomTest::feed(feedBody).data()->entries().value(0);
}

// A person without a name adds a null string instead of being skipped, so the length of the list
// is the number of persons.
QStringList names(const QList<Person> &persons)
{
    QStringList result;
    for (const Person &person : persons)
        result.append(person.name());
    return result;
}

// Keeps the id of the entry it was handed, which lets the test see that the call arrived here with
// the right object.
class EntryVisitor : public Orvelle::SpecificItemVisitor
{
public:
    bool visitAtomEntry(Entry *entry) override
    {
        id = entry->id();
        return true;
    }
    QString id;
};

} // namespace

class tst_Entry : public QObject
{
    Q_OBJECT

private slots:
    void authorInheritance_data();
    void authorInheritance();
    void entryDocumentHasNoFeedAuthors();
    void dates_data();
    void dates();
    void unhandledElements();
    void source();
    void visitor();
    void dumps_data();
    void dumps();
};

// The rows cover each step of the lookup and what stops it. Results are not merged: one author on
// a nearer level hides those further out.
void tst_Entry::authorInheritance_data()
{
    QTest::addColumn<QString>("feedBody");
    QTest::addColumn<QStringList>("expected");

    const QString feedAuthor = u"<author><name>Feed</name></author>"_s;
    const QString source = u"<source><author><name>Src</name></author></source>"_s;
    // The source sits between the entry's two authors to show that its nested author is not
    // collected as one of the entry's own.
    QTest::newRow("own-authors-win") << feedAuthor
            + u"<entry><author><name>A</name></author>%1"
              "<author><name>B</name></author></entry>"_s.arg(source)
                                     << QStringList { u"A"_s, u"B"_s };
    QTest::newRow("source-author")
        << feedAuthor + u"<entry>%1</entry>"_s.arg(source) << QStringList { u"Src"_s };
    // Having a source is not enough to stop the lookup; without an author in it, the feed's
    // authors apply.
    QTest::newRow("source-without-author-falls-to-feed")
        << feedAuthor + u"<entry><source><title>S</title></source></entry>"_s
        << QStringList { u"Feed"_s };
    QTest::newRow("feed-author") << feedAuthor + u"<entry/>"_s << QStringList { u"Feed"_s };
    // An author element without any children still counts as an author, so the result is one
    // unnamed person and not the feed's.
    QTest::newRow("empty-author-counts")
        << feedAuthor + u"<entry><author/></entry>"_s << QStringList { QString() };
    QTest::newRow("author-in-other-namespace-ignored")
        << feedAuthor + u"<entry><x:author xmlns:x='urn:x'><name>X</name></x:author></entry>"_s
        << QStringList { u"Feed"_s };
    QTest::newRow("no-author-anywhere") << u"<entry/>"_s << QStringList();
}

void tst_Entry::authorInheritance()
{
    QFETCH(QString, feedBody);
    QFETCH(QStringList, expected);
    QCOMPARE(names(firstEntry(feedBody).authors()), expected);
}

// The element still has the feed as its parent, but an entry built from the bare element does not
// look upwards. Feed authors reach only entries obtained from the feed document.
void tst_Entry::entryDocumentHasNoFeedAuthors()
{
    const auto doc = AtomTest::feed(u"<author><name>Feed</name></author><entry/>"_s);
    const QDomElement entryElement = doc->entries().value(0).element();
    QVERIFY(EntryDocument(entryElement).entry().authors().isEmpty());
    QVERIFY(Entry(entryElement).authors().isEmpty());
}

void tst_Entry::dates_data()
{
    QTest::addColumn<QString>("entryBody");
    QTest::addColumn<uint>("published");
    QTest::addColumn<uint>("updated");
    // 13:30:02 at five hours behind UTC is 18:30:02 UTC, so both spellings give the same second.
    QTest::newRow("iso-with-zone") << u"<published>2003-12-13T18:30:02Z</published>"
                                      "<updated>2003-12-13T13:30:02-05:00</updated>"_s
                                   << 1071340202u << 1071340202u;
    // 1079352000 / 86400 is 12492.5, half a day past midnight: a date without a time is placed at
    // noon UTC, which keeps the same calendar day in most time zones.
    QTest::newRow("date-only-is-noon-utc")
        << u"<published>2004-03-15</published>"_s << 1079352000u << 0u;
    // Text that isn't an ISO date is tried as a mail-style date before giving up.
    QTest::newRow("rfc-fallback") << u"<updated>Sat, 13 Dec 2003 18:30:02 +0000</updated>"_s << 0u
                                  << 1071340202u;
    // Unreadable text gives 0, the same as the missing updated element, so the two can't be told
    // apart.
    QTest::newRow("garbage-and-missing") << u"<published>last week</published>"_s << 0u << 0u;
    QTest::newRow("spacing-trimmed")
        << u"<updated>\n  2003-12-13T18:30:02Z \n</updated>"_s << 0u << 1071340202u;
}

void tst_Entry::dates()
{
    QFETCH(QString, entryBody);
    QFETCH(uint, published);
    QFETCH(uint, updated);
    const Entry entry = firstEntry(u"<entry>%1</entry>"_s.arg(entryBody));
    QCOMPARE(entry.published(), published);
    QCOMPARE(entry.updated(), updated);
}

void tst_Entry::unhandledElements()
{
    const Entry entry
        = firstEntry(u"<entry xmlns:x='urn:x'><id>1</id><title>t</title><!-- note -->"
                     "<x:rating>5</x:rating>text<created>2003-12-13T18:30:02Z</created>"
                     "<x:title>other</x:title><content>c</content><link href='l'/></entry>"_s);
    const QList<QDomElement> unhandled = entry.unhandledElements();
    // Only elements count, so the comment and the loose text are left out, and id, title, content
    // and link are already covered by accessors. The rest keeps document order.
    QCOMPARE(unhandled.size(), 3);
    QCOMPARE(unhandled.at(0).localName(), u"rating"_s);
    QCOMPARE(unhandled.at(1).localName(), u"created"_s);
    // created is in the Atom namespace because of the feed's default declaration, but no accessor
    // reads it, so it is listed too.
    QCOMPARE(unhandled.at(1).namespaceURI(), Orvelle::Atom::atom1Namespace());
    QCOMPARE(unhandled.at(2).localName(), u"title"_s);
    // The local name title alone doesn't make it handled; it lies in a foreign namespace.
    QCOMPARE(unhandled.at(2).namespaceURI(), u"urn:x"_s);
}

void tst_Entry::source()
{
    const Entry entry = firstEntry(
        u"<entry xml:base='http://example.org/e/'><source>"
        "<id>urn:src</id><title type='html'>&lt;b&gt;S&lt;/b&gt;</title><subtitle>sub</subtitle>"
        "<rights>r</rights><icon>icon.png</icon><logo> logo.png </logo>"
        "<updated>2003-12-13T18:30:02Z</updated><generator>G</generator>"
        "<link href='home'/><category term='c'/><contributor><name>C</name></contributor>"
        "</source></entry>"_s);
    const Source source = entry.source();
    QVERIFY(!source.isNull());
    QCOMPARE(source.id(), u"urn:src"_s);
    QCOMPARE(source.title(), u"<b>S</b>"_s);
    QCOMPARE(source.subtitle(), u"sub"_s);
    QCOMPARE(source.rights(), u"r"_s);
    // Unlike the feed's, the source's icon and logo are as written.
    QCOMPARE(source.icon(), u"icon.png"_s);
    QCOMPARE(source.logo(), u"logo.png"_s);
    QCOMPARE(source.updated(), 1071340202u);
    QCOMPARE(source.generator().name(), u"G"_s);
    // The base comes from the entry around the source, since neither the source nor the link sets
    // one: .../e/ plus 'home'.
    QCOMPARE(source.links().value(0).href(), u"http://example.org/e/home"_s);
    QCOMPARE(source.categories().value(0).term(), u"c"_s);
    QCOMPARE(names(source.contributors()), QStringList { u"C"_s });
    QVERIFY(source.authors().isEmpty());
    // An entry without a source element gives a null wrapper, which callers can test with
    // isNull().
    QVERIFY(firstEntry(u"<entry/>"_s).source().isNull());
}

void tst_Entry::visitor()
{
    Entry entry = firstEntry(u"<entry><id>urn:1</id></entry>"_s);
    EntryVisitor visitor;
    // visit() returns what visitAtomEntry() returned, and the id is filled in only during this
    // call, so it has to run before the comparison below.
    QVERIFY(visitor.visit(&entry));
    QCOMPARE(visitor.id, u"urn:1"_s);
}

void tst_Entry::dumps_data()
{
    QTest::addColumn<QString>("feedBody");
    QTest::addColumn<QString>("expected");

    // The author and contributor headings are printed even with nothing under them, while empty
    // fields such as title or id get no line.
    QTest::newRow("no-authors-anywhere") << u"<entry/>"_s
                                         << u"### Entry: ###################\n"
                                            "### Authors: ###################\n"
                                            "### Contributors: ###################\n"
                                            "### Entry end ################\n"_s;
    // The Feed author appears under the entry because neither the entry nor its source has one,
    // while the source's own list stays empty. Blocks follow the dump's order: the link precedes
    // the category although the input has them reversed. Times are in UTC, and the date-only
    // updated value shows as noon.
    QTest::newRow("full")
        << u"<author><name>Feed</name></author>"
           "<entry><title>T</title><summary type='html'>&lt;i&gt;s&lt;/i&gt;</summary>"
           "<id>urn:1</id><rights>R</rights><content type='html'>&lt;p&gt;c&lt;/p&gt;</content>"
           "<published>2003-12-13T18:30:02Z</published><updated>2004-03-15</updated>"
           "<category term='c'/><link href='http://x.example/1'/>"
           "<contributor><name>C</name></contributor>"
           "<source><id>urn:s</id></source></entry>"_s
        << u"### Entry: ###################\n"
           "title: #T#\nsummary: #<i>s</i>#\nid: #urn:1#\n"
           "### Content: ###################\ntype: #html#\ncontent: #<p>c</p>#\n"
           "### Content end ################\n"
           "rights: #R#\n"
           "updated: #Mon Mar 15 12:00:00 2004#\npublished: #Sat Dec 13 18:30:02 2003#\n"
           "### Link: ###################\nhref: #http://x.example/1#\nrel: #alternate#\n"
           "### Link end ################\n"
           "### Category: ###################\nterm: #c#\n### Category end ################\n"
           "### Authors: ###################\n"
           "### Person: ###################\nname: #Feed#\nemail: ##\nuri: ##\n"
           "### Person end ################\n"
           "### Contributors: ###################\n"
           "### Person: ###################\nname: #C#\nemail: ##\nuri: ##\n"
           "### Person end ################\n"
           "### Source: ###################\nid: #urn:s#\n"
           "### Authors: ###################\n### Contributors: ###################\n"
           "### Source end ################\n"
           "### Entry end ################\n"_s;
}

void tst_Entry::dumps()
{
    QFETCH(QString, feedBody);
    QFETCH(QString, expected);
    QCOMPARE(firstEntry(feedBody).debugInfo(), expected);
}

QTEST_GUILESS_MAIN(tst_Entry)
#include "tst_entry.moc"
