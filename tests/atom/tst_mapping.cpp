/*
 * Checks how a parsed Atom feed appears through the format-neutral Feed and Item interfaces:
 * links, dates, ids, persons, enclosures, comment data, images and extension elements. Small XML
 * fragments are wrapped by firstItem() or parseFeed(), turned into bytes by parseBytes() and
 * handed to Orvelle::parse(), so namespaces and bases are handled as in a real document. Two tests
 * read a stored feed instead, one of them comparing the full dump. The later tests also fix rules
 * that span objects: inherited authors, URL bases that differ between neighbours, and items that
 * stay usable once their feed has been released.
 */
#include <Orvelle/atom/entry.h>
#include "atomtest.h"
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/core/parsercollection.h>
#include <Orvelle/core/specificitemvisitor.h>
#include <Orvelle/model/category.h>
#include <Orvelle/model/enclosure.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/image.h>
#include <Orvelle/model/item.h>
#include <Orvelle/model/person.h>
#include "support/fixtures.h"

#include <QCryptographicHash>
#include <QTest>

using namespace Qt::StringLiterals;
using TestSupport::readTestData;
using Orvelle::FeedPtr;
using Orvelle::ItemPtr;

namespace {

// The source URL is empty, so relative references can only be completed through an xml:base inside
// the document itself.
FeedPtr parseBytes(const QByteArray &bytes)
{
    return Orvelle::parse(Orvelle::DocumentSource(bytes, QString()));
}

// Puts the body in the Atom default namespace. Any other prefix used in the body must be declared
// through rootAttributes, or the XML is not well-formed in namespace terms.
FeedPtr parseFeed(const QString &body, const QString &rootAttributes = QString())
{
    return parseBytes(
        u"<feed xmlns='http://www.w3.org/2005/Atom' %1>%2</feed>"_s.arg(rootAttributes, body)
            .toUtf8());
}

ItemPtr firstItem(const QString &entryBody, const QString &entryAttributes = QString())
{
    const FeedPtr feed = parseFeed(u"<entry %1>%2</entry>"_s.arg(entryAttributes, entryBody),
        u"xmlns:slash='http://purl.org/rss/1.0/modules/slash/' "
        "xmlns:wfw='http://wellformedweb.org/CommentAPI/' "
        "xml:base='http://example.org/' xml:lang='de'"_s);
    return feed ? feed->items().value(0) : ItemPtr();
}

// Keeps list order, since the tests compare the order of persons as well as their names.
QStringList names(const QList<Orvelle::PersonPtr> &persons)
{
    QStringList result;
    for (const Orvelle::PersonPtr &person : persons)
        result.append(person->name());
    return result;
}

class EntryVisitor : public Orvelle::SpecificItemVisitor
{
public:
    bool visitAtomEntry(Orvelle::Atom::Entry *entry) override
    {
        authors = entry->authors().size();
        return true;
    }
    // Starts at -1 so that a visit that never reaches visitAtomEntry() cannot be mistaken for an
    // entry with zero authors.
    qsizetype authors = -1;
};

} // namespace

class tst_Mapping : public QObject
{
    Q_OBJECT

private slots:
    void feedFields();
    void dumps();
    void alternateLink_data();
    void alternateLink();
    void enclosures();
    void enclosureDuration();
    void dates_data();
    void dates();
    void ids_data();
    void ids();
    void idsStableAcrossParses();
    void language_data();
    void language();
    void comments_data();
    void comments();
    void additionalProperties();
    void authorsThenContributors();
    void personChildrenOutsideAtom_data();
    void personChildrenOutsideAtom();
    void equalReferencesUnderOtherBases();
    void absentImages();
    void specificItem();
    void itemsOutliveFeed();
    void urlsUnderTheirOwnBase_data();
    void urlsUnderTheirOwnBase();
};

void tst_Mapping::feedFields()
{
    const FeedPtr feed = parseBytes(readTestData(u"atom10-feed.xml"_s));
    QVERIFY(feed);
    // Titles come out as HTML, so the ampersand stays escaped even though the source is read as
    // text.
    QCOMPARE(feed->title(), u"Tom &amp; Jerry"_s);
    QCOMPARE(feed->link(), u"http://example.org/"_s);
    QCOMPARE(feed->description(), u"Cats &amp; mice"_s);
    QCOMPARE(feed->copyright(), u"<div xmlns=\"http://www.w3.org/1999/xhtml\">\u00a9 2005</div>"_s);
    QCOMPARE(feed->language(), u"en-GB"_s);
    QCOMPARE(feed->image()->url(), u"http://example.org/logo.png"_s);
    QCOMPARE(feed->icon()->url(), u"http://example.org/favicon.ico"_s);
    QCOMPARE(names(feed->authors()), (QStringList { u"Jo"_s, u"Sam"_s }));
    QCOMPARE(feed->authors().value(1)->uri(), u"http://sam.example/"_s);
    QCOMPARE(feed->categories().size(), 1);
    QCOMPARE(feed->categories().value(0)->label(), u"Toons"_s);
    // Keys are the namespace URI and the local name joined with no separator, so "urn:example:ext"
    // and "rating" give the key expected here.
    QCOMPARE(feed->additionalProperties().keys(), QStringList { u"urn:example:extrating"_s });

    const QList<ItemPtr> items = feed->items();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0)->title(), u"Chase"_s);
    QCOMPARE(items.at(0)->description(), u"Tom chases Jerry."_s);
    QVERIFY(items.at(0)->content().contains(
        u"<p>Tom <em>chases</em> Jerry.</p>"_s));
    // The reference stays relative, as parseBytes() passes no document URL to complete it with.
    // The comments() test covers the case with a base in scope.
    QCOMPARE(items.at(0)->commentsFeed(), u"comments/chase.atom"_s);
    // The comment module elements are read, yet still listed with the extensions.
    QCOMPARE(items.at(0)->additionalProperties().keys(),
        (QStringList { u"http://purl.org/rss/1.0/modules/slash/comments"_s,
            u"http://wellformedweb.org/CommentAPI/commentRss"_s, u"urn:example:extmood"_s }));
    // Missing content and links must be null and not merely empty, which QCOMPARE against an empty
    // string would not notice.
    QVERIFY(items.at(1)->content().isNull());
    QVERIFY(items.at(1)->link().isNull());
}

void tst_Mapping::dumps()
{
    const FeedPtr feed = parseBytes(readTestData(u"atom10-feed.xml"_s));
    // The whole dump is compared as one string, so any change to the debug output of the feed or
    // its parts needs the stored file updated along with it.
    const QByteArray expected = readTestData(u"atom10-feed.feed.dump"_s);
    QCOMPARE(feed->debugInfo(), QString::fromUtf8(expected));
}

void tst_Mapping::alternateLink_data()
{
    QTest::addColumn<QString>("links");
    QTest::addColumn<QString>("expected");
    // A link without rel counts as an alternate, so the self link before it is passed over.
    QTest::newRow("self-then-without-rel")
        << u"<link rel='self' href='feed.atom'/><link href='home'/>"_s
        << u"http://example.org/home"_s;
    QTest::newRow("first-alternate-wins")
        << u"<link rel='alternate' href='a'/><link rel='alternate' href='b'/>"_s
        << u"http://example.org/a"_s;
    // Relation names are matched by exact case, so this link is not an alternate and the result is
    // null.
    QTest::newRow("rel-case-sensitive") << u"<link rel='ALTERNATE' href='a'/>"_s << QString();
    QTest::newRow("only-other-relations")
        << u"<link rel='self' href='a'/><link rel='enclosure' href='b'/>"_s << QString();
    QTest::newRow("no-links") << QString() << QString();
}

void tst_Mapping::alternateLink()
{
    QFETCH(QString, links);
    QFETCH(QString, expected);
    // The same links are placed in the feed and in its entry, so one row checks both levels
    // against the same expected URL.
    const FeedPtr feed
        = parseFeed(links + u"<entry>%1</entry>"_s.arg(links), u"xml:base='http://example.org/'"_s);
    QCOMPARE(feed->link(), expected);
    QCOMPARE(feed->link().isNull(), expected.isNull());
    QCOMPARE(feed->items().value(0)->link(), expected);
}

void tst_Mapping::enclosures()
{
    const ItemPtr item = firstItem(
        u"<link rel='enclosure' href='a.mp3' type='audio/mpeg' length='1337' title='A'/>"
        "<link href='page'/>"
        "<link rel='enclosure' href='b.ogg'/>"
        "<link rel='Enclosure' href='c.ogg'/>"
        "<link rel='enclosure' href='huge.iso' length='4500000000'/>"_s);
    QCOMPARE(item->link(), u"http://example.org/page"_s);
    const QList<Orvelle::EnclosurePtr> enclosures = item->enclosures();
    // Four links look like enclosures, but the one with the capitalized rel is not counted, which
    // leaves a.mp3, b.ogg and huge.iso in document order.
    QCOMPARE(enclosures.size(), 3);
    QCOMPARE(enclosures.at(0)->url(), u"http://example.org/a.mp3"_s);
    QCOMPARE(enclosures.at(0)->type(), u"audio/mpeg"_s);
    QCOMPARE(enclosures.at(0)->title(), u"A"_s);
    QCOMPARE(enclosures.at(0)->length(), Q_INT64_C(1337));
    QCOMPARE(enclosures.at(1)->url(), u"http://example.org/b.ogg"_s);
    // A link with no length attribute reports 0, so callers cannot tell an unknown size from an
    // empty file.
    QCOMPARE(enclosures.at(1)->length(), Q_INT64_C(0));
    // Beyond 32 bits the size is kept.
    QCOMPARE(enclosures.at(2)->length(), Q_INT64_C(4500000000));
    for (const Orvelle::EnclosurePtr &enclosure : enclosures) {
        QVERIFY(!enclosure->isNull());
        QCOMPARE(enclosure->duration(), 0u);
    }
}

void tst_Mapping::enclosureDuration()
{
    // The entry's itunes:duration, in whole seconds, for every enclosure link, as in RSS.
    const ItemPtr item = firstItem(
        u"<itunes:duration xmlns:itunes='http://www.itunes.com/dtds/podcast-1.0.dtd'>"
        "01:02:03.500</itunes:duration>"
        "<link rel='enclosure' href='a.mp3'/><link rel='enclosure' href='b.mp3'/>"_s);
    const QList<Orvelle::EnclosurePtr> enclosures = item->enclosures();
    QCOMPARE(enclosures.size(), 2);
    // One hour, two minutes and three seconds make 3600 + 120 + 3 = 3723; the half second is cut
    // off.
    for (const Orvelle::EnclosurePtr &enclosure : enclosures)
        QCOMPARE(enclosure->duration(), 3723u);
}

void tst_Mapping::dates_data()
{
    QTest::addColumn<QString>("entryBody");
    QTest::addColumn<qint64>("published");
    QTest::addColumn<qint64>("updated");
    QTest::newRow("both") << u"<published>2003-12-13T18:30:02Z</published>"
                             "<updated>2004-03-15T00:00:00Z</updated>"_s
                          << qint64(1071340202) << qint64(1079308800);
    // Each date stands in for the other when that one is missing. The expected numbers are seconds
    // since 1970 in UTC.
    QTest::newRow("only-updated") << u"<updated>2003-12-13T18:30:02Z</updated>"_s
                                  << qint64(1071340202) << qint64(1071340202);
    QTest::newRow("only-published") << u"<published>2003-12-13T18:30:02Z</published>"_s
                                    << qint64(1071340202) << qint64(1071340202);
    // A date that cannot be parsed is treated like a missing one, so the updated date is used and
    // not 0.
    QTest::newRow("unreadable-published-falls-back")
        << u"<published>soon</published><updated>2003-12-13T18:30:02Z</updated>"_s
        << qint64(1071340202) << qint64(1071340202);
    QTest::newRow("neither") << QString() << qint64(0) << qint64(0);
}

void tst_Mapping::dates()
{
    QFETCH(QString, entryBody);
    QFETCH(qint64, published);
    QFETCH(qint64, updated);
    const ItemPtr item = firstItem(entryBody);
    // The cast matches the qint64 columns, because QCOMPARE expects both sides to have the same
    // type.
    QCOMPARE(qint64(item->datePublished()), published);
    QCOMPARE(qint64(item->dateUpdated()), updated);
}

void tst_Mapping::ids_data()
{
    QTest::addColumn<QString>("entryBody");
    QTest::addColumn<QString>("expected");
    // The id is trimmed, since white space around it would otherwise make the same entry look like
    // a new one.
    QTest::newRow("own-id") << u"<id> urn:uuid:1 </id><title>T</title>"_s << u"urn:uuid:1"_s;
    QTest::newRow("empty-entry") << QString() << u"hash:d41d8cd98f00b204e9800998ecf8427e"_s;
    // An empty id element gives the same result as no id element, so it does not suppress the
    // digest. Entries with neither an id nor any hashed field therefore all share one id.
    QTest::newRow("empty-id-element") << u"<id/>"_s << u"hash:d41d8cd98f00b204e9800998ecf8427e"_s;
    // Digest of "T" + "S" + "p" + "C": the texts as written, the href not completed.
    QTest::newRow("digest-of-fields")
        << u"<title>T</title><summary>S</summary><link href='p'/><content>C</content>"_s
        << u"hash:%1"_s.arg(QString::fromLatin1(
               QCryptographicHash::hash("TSpC", QCryptographicHash::Md5)
                   .toHex()));
}

void tst_Mapping::ids()
{
    QFETCH(QString, entryBody);
    QFETCH(QString, expected);
    QCOMPARE(firstItem(entryBody)->id(), expected);
}

void tst_Mapping::idsStableAcrossParses()
{
    const QString body
        = u"<title>Same</title><content type='html'>&lt;p&gt;x&lt;/p&gt;</content>"_s;
    // Parsing the same text twice must give the same digest, or readers would see old entries as
    // new ones after each fetch. Adding a summary must change it, since the summary is among the
    // hashed fields.
    const QString first = firstItem(body)->id();
    QVERIFY(first.startsWith(u"hash:"_s));
    QCOMPARE(firstItem(body)->id(), first);
    QVERIFY(firstItem(body + u"<summary>other</summary>"_s)->id() != first);
}

void tst_Mapping::language_data()
{
    QTest::addColumn<QString>("entryAttributes");
    QTest::addColumn<QString>("expected");
    // The "de" comes from the root attributes written by firstItem(); the entry itself declares
    // nothing.
    QTest::newRow("inherited-from-feed") << QString() << u"de"_s;
    QTest::newRow("own-declaration") << u"xml:lang='fr'"_s << u"fr"_s;
}

void tst_Mapping::language()
{
    QFETCH(QString, entryAttributes);
    QFETCH(QString, expected);
    QCOMPARE(firstItem(QString(), entryAttributes)->language(), expected);
}

void tst_Mapping::comments_data()
{
    QTest::addColumn<QString>("entryBody");
    QTest::addColumn<int>("count");
    QTest::newRow("twelve") << u"<slash:comments>12</slash:comments>"_s << 12;
    QTest::newRow("twelve-with-spacing") << u"<slash:comments>\n 12 </slash:comments>"_s << 12;
    // Zero is a real count and must stay distinct from -1, which means that no usable number was
    // given.
    QTest::newRow("zero") << u"<slash:comments>0</slash:comments>"_s << 0;
    QTest::newRow("letters") << u"<slash:comments>abc</slash:comments>"_s << -1;
    // 99999999999 is above 2147483647, the largest 32-bit int, so it is rejected as a whole
    // instead of wrapping or being clipped.
    QTest::newRow("too-big") << u"<slash:comments>99999999999</slash:comments>"_s << -1;
    // The element has no prefix and so falls in the Atom namespace; only the slash module's
    // element carries the count.
    QTest::newRow("atom-namespace-ignored") << u"<comments>5</comments>"_s << -1;
    QTest::newRow("missing") << QString() << -1;
}

void tst_Mapping::comments()
{
    QFETCH(QString, entryBody);
    QFETCH(int, count);
    const ItemPtr item = firstItem(entryBody
        + u"<link rel='replies' href='r'/>"
          "<wfw:commentRss>c/feed</wfw:commentRss>"
          "<wfw:comment> c/post </wfw:comment>"_s);
    QCOMPARE(item->commentsCount(), count);
    // The replies link added above is not taken as the comments page, so the link stays null even
    // though that relation is present.
    QVERIFY(item->commentsLink().isNull());
    // URLs like the links: resolved against the xml:base in scope.
    QCOMPARE(item->commentsFeed(), u"http://example.org/c/feed"_s);
    QCOMPARE(item->commentPostUri(), u"http://example.org/c/post"_s);
}

void tst_Mapping::additionalProperties()
{
    const FeedPtr feed
        = parseFeed(u"<x:tag>1</x:tag><x:tag>2</x:tag><x:other/>"
                    "<entry><id>i</id><x:tag>e</x:tag><created>now</created></entry>"_s,
            u"xmlns:x='urn:x/'"_s);
    const QMultiMap<QString, QDomElement> properties = feed->additionalProperties();
    // Two x:tag and one x:other. The entry is not an extension, and its own x:tag belongs to the
    // item's map, not to the feed's.
    QCOMPARE(properties.size(), 3);
    const QList<QDomElement> tags = properties.values(u"urn:x/tag"_s);
    QCOMPARE(tags.size(), 2);
    // The element inserted last comes first.
    QCOMPARE(tags.at(0).text(), u"2"_s);
    QCOMPARE(tags.at(1).text(), u"1"_s);
    QVERIFY(properties.contains(u"urn:x/other"_s));

    const QMultiMap<QString, QDomElement> itemProperties
        = feed->items().value(0)->additionalProperties();
    // Being in the Atom namespace is not enough to be left out: "created" is no element the entry
    // knows, so it is listed with the extensions, while id is not. The keys come back sorted
    // because the container is a QMultiMap.
    QCOMPARE(itemProperties.keys(),
        (QStringList { u"http://www.w3.org/2005/Atomcreated"_s, u"urn:x/tag"_s }));
}

// Only the Atom children of a person count, even when another namespace's come first.
void tst_Mapping::personChildrenOutsideAtom_data()
{
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("uri");
    QTest::newRow("issue-24-foreign-first")
        << u"<x:name>Wrong</x:name><x:email>w@x</x:email><x:uri>http://w/</x:uri>"
           "<name>Jo</name><email>jo@example.org</email><uri>http://jo.example/</uri>"_s
        << u"Jo"_s << u"jo@example.org"_s << u"http://jo.example/"_s;
    // The author still exists as a person, but its fields are null: foreign children are no
    // fallback when the Atom ones are missing.
    QTest::newRow("issue-24-foreign-only")
        << u"<x:name>Wrong</x:name><x:email>w@x</x:email><x:uri>http://w/</x:uri>"_s
        << QString() << QString() << QString();
    // Here the wrong name has no prefix either. Only its redeclared default namespace sets it
    // apart, so matching by tag name would pick it.
    QTest::newRow("issue-24-default-namespace-elsewhere")
        << u"<name xmlns='urn:other'>Wrong</name><name>Jo</name>"_s << u"Jo"_s << QString()
        << QString();
}

void tst_Mapping::personChildrenOutsideAtom()
{
    QFETCH(QString, person);
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(QString, uri);
    const FeedPtr feed = parseFeed(u"<author>%1</author><entry><author>%1</author></entry>"_s.arg(
                                       person),
                                   u"xmlns:x='urn:x'"_s);
    QVERIFY(feed);
    // The feed's author and the entry's author are held to the same expectations. value(0) gives a
    // null pointer when a list is empty, which the check below catches before the pointer is used.
    for (const Orvelle::PersonPtr &author :
         { feed->authors().value(0), feed->items().value(0)->authors().value(0) }) {
        QVERIFY(author);
        QCOMPARE(author->name(), name);
        QCOMPARE(author->name().isNull(), name.isNull());
        QCOMPARE(author->email(), email);
        QCOMPARE(author->uri(), uri);
    }
}

// The same reference under another base, one entry or one feed after another, resolves anew.
void tst_Mapping::equalReferencesUnderOtherBases()
{
    // All three references read "post" and differ only in the base in scope, so a cache keyed by
    // the reference alone would repeat the first entry's URL. The third entry has no base of its
    // own and uses the root's.
    const FeedPtr feed = parseFeed(
        u"<entry xml:base='http://a.example/one/'><link href='post'/><id>urn:1</id></entry>"
        "<entry xml:base='http://b.example/two/'><link href='post'/><id>urn:2</id></entry>"
        "<entry><link href='post'/><id>urn:3</id></entry>"_s,
        u"xml:base='http://c.example/root/'"_s);
    QVERIFY(feed);
    const QList<ItemPtr> items = feed->items();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0)->link(), u"http://a.example/one/post"_s);
    QCOMPARE(items.at(1)->link(), u"http://b.example/two/post"_s);
    QCOMPARE(items.at(2)->link(), u"http://c.example/root/post"_s);
    // And again in that order: nothing kept from the last call.
    QCOMPARE(items.at(0)->link(), u"http://a.example/one/post"_s);

    // Neither document has an xml:base, so the source URL serves as the base. Both URLs end in a
    // slash, which is why joining them with "post" gives the resolved address.
    for (const char *base : { "http://d.example/", "http://e.example/x/" }) {
        const FeedPtr other = Orvelle::parse(Orvelle::DocumentSource(
            "<feed xmlns='http://www.w3.org/2005/Atom'><entry><link href='post'/><id>urn:1</id>"
            "</entry></feed>",
            QString::fromLatin1(base)));
        QVERIFY(other);
        QCOMPARE(other->items().value(0)->link(), QString::fromLatin1(base) + u"post"_s);
    }
}

void tst_Mapping::authorsThenContributors()
{
    const FeedPtr feed = parseFeed(
        u"<author><name>F</name></author>"
        "<entry><contributor><name>C1</name></contributor><author><name>A</name></author>"
        "<contributor><name>C2</name></contributor></entry>"
        "<entry><contributor><name>C3</name></contributor></entry>"_s);
    const QList<ItemPtr> items = feed->items();
    // Authors come before contributors whatever their order in the XML: C1 is written ahead of A
    // but follows it here. The entry has its own author, so the feed's F is not added.
    QCOMPARE(names(items.at(0)->authors()), (QStringList { u"A"_s, u"C1"_s, u"C2"_s }));
    // With no author of its own the entry takes over F from the feed. Having a contributor does
    // not prevent that.
    QCOMPARE(names(items.at(1)->authors()), (QStringList { u"F"_s, u"C3"_s }));
    QVERIFY(!items.at(1)->authors().at(0)->isNull());
}

void tst_Mapping::absentImages()
{
    const FeedPtr feed
        = parseFeed(u"<title>T</title><logo/>"_s, u"xml:base='http://example.org/'"_s);
    // Callers may dereference the image without a check, because absence is reported by isNull()
    // on the object and not by a null pointer.
    QVERIFY(feed->image());
    QVERIFY(feed->image()->isNull());
    QVERIFY(feed->icon());
    QVERIFY(feed->icon()->isNull());
    QVERIFY(!feed->debugInfo().contains(u"# Image begin"_s));
}

void tst_Mapping::specificItem()
{
    const FeedPtr feed = parseFeed(u"<author><name>F</name></author><entry/>"_s);
    // The smart pointer has to stay in scope during the visit, since the visitor is given only the
    // raw pointer.
    const Orvelle::SpecificItemPtr specific = feed->items().value(0)->specificItem();
    EntryVisitor visitor;
    QVERIFY(visitor.visit(specific.data()));
    QCOMPARE(visitor.authors, 1); // the copy keeps the inherited feed author
}

void tst_Mapping::itemsOutliveFeed()
{
    // Declared outside the inner block so that the feed pointer is released first. The title can
    // then only be read if the item keeps the parsed document alive by itself.
    ItemPtr item;
    {
        const FeedPtr feed = parseFeed(u"<entry><title>Kept</title></entry>"_s);
        item = feed->items().value(0);
    }
    QCOMPARE(item->title(), u"Kept"_s);
}

void tst_Mapping::urlsUnderTheirOwnBase_data()
{
    QTest::addColumn<QString>("ownBase"); // on each element holding a URL
    QTest::addColumn<QString>("prefix"); // what every URL resolves under

    QTest::newRow("entry-base-in-scope") << QString() << u"http://example.org/e/"_s;
    QTest::newRow("relative-own-base") << u"xml:base='own/'"_s << u"http://example.org/e/own/"_s;
    QTest::newRow("absolute-own-base") << u"xml:base='http://other.example/x/'"_s
                                       << u"http://other.example/x/"_s;
}

void tst_Mapping::urlsUnderTheirOwnBase()
{
    QFETCH(QString, ownBase);
    QFETCH(QString, prefix);
    // One arg() call replaces all four markers, so the links and the wfw elements get the same own
    // base and must resolve under the same prefix.
    const ItemPtr item = firstItem(u"<link %1 href='page'/>"
                                   "<link %1 rel='enclosure' href='a.mp3' length='7'/>"
                                   "<wfw:commentRss %1>c/feed</wfw:commentRss>"
                                   "<wfw:comment %1>c/post</wfw:comment>"_s.arg(ownBase),
                                   u"xml:base='e/'"_s);
    QVERIFY(item);
    QCOMPARE(item->link(), prefix + u"page"_s);
    QCOMPARE(item->enclosures().value(0)->url(), prefix + u"a.mp3"_s);
    QCOMPARE(item->enclosures().value(0)->length(), 7);
    QCOMPARE(item->commentsFeed(), prefix + u"c/feed"_s);
    QCOMPARE(item->commentPostUri(), prefix + u"c/post"_s);

    const FeedPtr feed = parseFeed(u"<link %1 href='home'/>"_s.arg(ownBase),
                                   u"xml:base='http://example.org/e/'"_s);
    QCOMPARE(feed->link(), prefix + u"home"_s);
}

QTEST_GUILESS_MAIN(tst_Mapping)
#include "tst_mapping.moc"
