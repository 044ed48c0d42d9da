#include <Orvelle/model/enclosure.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/image.h>
#include <Orvelle/model/item.h>
#include <Orvelle/model/personimpl.h>

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Orvelle;

namespace {

// Reports itself as not null whatever its fields hold, so that even an enclosure with few values
// is dumped with its frame.
struct TestEnclosure : Enclosure
{
    QString u, t, ty;
    qint64 len = 0;
    unsigned int dur = 0;
    bool isNull() const override { return false; }
    QString url() const override { return u; }
    QString title() const override { return t; }
    QString type() const override { return ty; }
    qint64 length() const override { return len; }
    unsigned int duration() const override { return dur; }
};

struct TestImage : Image
{
    // The parameters share the members' names. In the initialiser list the name outside the
    // brackets is the member and the one inside is the parameter. Width comes before height here,
    // the reverse of the dump.
    TestImage(bool null, const QString &u, unsigned int w, unsigned int h)
        : null(null), u(u), w(w), h(h)
    {
    }
    bool null = false;
    QString u;
    unsigned int w = 0, h = 0;
    bool isNull() const override { return null; }
    QString url() const override { return u; }
    QString title() const override { return {}; }
    QString link() const override { return {}; }
    QString description() const override { return {}; }
    unsigned int width() const override { return w; }
    unsigned int height() const override { return h; }
};

struct TestItem : Item
{
    QString i, ti;
    // Zero stands for no date: item() expects no datePublished line for it.
    time_t published = 0;
    // Minus one stands for an unknown count and gives no line, while 0 is a real count and is
    // printed as #0#.
    int comments = -1;
    QList<EnclosurePtr> encl;
    QList<PersonPtr> people;
    SpecificItemPtr specificItem() const override { return {}; }
    QString title() const override { return ti; }
    QString link() const override { return {}; }
    QString description() const override { return {}; }
    QString content() const override { return {}; }
    time_t datePublished() const override { return published; }
    time_t dateUpdated() const override { return 0; }
    QString id() const override { return i; }
    QList<PersonPtr> authors() const override { return people; }
    QString language() const override { return {}; }
    QList<EnclosurePtr> enclosures() const override { return encl; }
    QList<CategoryPtr> categories() const override { return {}; }
    int commentsCount() const override { return comments; }
    QString commentsLink() const override { return {}; }
    QString commentsFeed() const override { return {}; }
    QString commentPostUri() const override { return {}; }
    QMultiMap<QString, QDomElement> additionalProperties() const override { return {}; }
};

struct TestFeed : Feed
{
    QList<ItemPtr> list;
    QList<PersonPtr> people;
    // Holds an image that says it is null, not an empty pointer, so image() can be followed
    // without a check. feed() swaps in a real one later.
    ImagePtr img = ImagePtr(new TestImage(true, {}, 0, 0));
    SpecificDocumentPtr specificDocument() const override { return {}; }
    QList<ItemPtr> items() const override { return list; }
    QList<CategoryPtr> categories() const override { return {}; }
    QString title() const override { return u"T"_s; }
    QString link() const override { return {}; }
    // Empty but not null, which matters: the dump prints it as "description: ##", whereas the null
    // link above leaves no line.
    QString description() const override { return u""_s; }
    ImagePtr image() const override { return img; }
    ImagePtr icon() const override { return ImagePtr(new TestImage(true, {}, 0, 0)); }
    QList<PersonPtr> authors() const override { return people; }
    QString language() const override { return u"en"_s; }
    QString copyright() const override { return u"c"_s; }
    QMultiMap<QString, QDomElement> additionalProperties() const override { return {}; }
};

} // namespace

class tst_Dump : public QObject
{
    Q_OBJECT

private slots:
    void person();
    void personEquality();
    void enclosure_data();
    void enclosure();
    void image();
    void item();
    void feed();
};

// The name, address and email lines depend on null, not on emptiness. The last case has an empty
// name, a null middle value and an email: it prints "name: ##", nothing for the null one, then the
// email.
void tst_Dump::person()
{
    QCOMPARE(PersonImpl().debugInfo(),
             u"# Person begin ####################\n# Person end ######################\n"_s);
    QVERIFY(PersonImpl().isNull());
    // Three empty strings still make a person that is not null; only the default constructor gives
    // a null one here.
    QVERIFY(!PersonImpl(u""_s, u""_s, u""_s).isNull());
    QCOMPARE(PersonImpl(u""_s, QString(), u"a@b"_s).debugInfo(),
             u"# Person begin ####################\nname: ##\nemail: #a@b#\n"
             "# Person end ######################\n"_s);
}

void tst_Dump::personEquality()
{
    QVERIFY(PersonImpl(u"a"_s, u"u"_s, u"e"_s) == PersonImpl(u"a"_s, u"u"_s, u"e"_s));
    // The null flag does not count, and a null string equals an empty one.
    QVERIFY(PersonImpl() == PersonImpl(u""_s, u""_s, u""_s));
    // The comparison is case sensitive: addresses that differ in one capital belong to different
    // people.
    QVERIFY(!(PersonImpl(u"a"_s, {}, u"E@x"_s) == PersonImpl(u"a"_s, {}, u"e@x"_s)));
}

// The lines column holds just what comes between the type line and the closing frame. Values must
// have the exact type of their column, hence Q_INT64_C for the length and the u suffix for the
// duration.
void tst_Dump::enclosure_data()
{
    QTest::addColumn<qint64>("length");
    QTest::addColumn<uint>("duration");
    QTest::addColumn<QString>("lines");
    // 3725 seconds is 1 hour (3600), 2 minutes (120) and 5 seconds. The parts are not padded with
    // zeros. The length of 0 gives no line.
    QTest::newRow("duration-3725") << Q_INT64_C(0) << 3725u << u"duration: #3725 (1:2:5)#\n"_s;
    QTest::newRow("no-duration") << Q_INT64_C(0) << 0u << u""_s;
    QTest::newRow("length") << Q_INT64_C(1200) << 0u << u"length: #1200#\n"_s;
    // The value is above 4294967295, the largest unsigned 32-bit number; cut to 32 bits it would
    // print as 205032704.
    QTest::newRow("issue-24-length-beyond-32-bits")
        << Q_INT64_C(4500000000) << 0u << u"length: #4500000000#\n"_s;
    // Hours are not carried over into days: 360000 / 3600 is 100. The row also fixes length before
    // duration.
    QTest::newRow("long-duration") << Q_INT64_C(5) << 360000u
                                   << u"length: #5#\nduration: #360000 (100:0:0)#\n"_s;
}

// The title is left null, so no title line may appear between the url and the type.
void tst_Dump::enclosure()
{
    QFETCH(qint64, length);
    QFETCH(uint, duration);
    QFETCH(QString, lines);
    TestEnclosure e;
    e.u = u"http://e.example/a.mp3"_s;
    e.ty = u"audio/mpeg"_s;
    e.len = length;
    e.dur = duration;
    QCOMPARE(e.debugInfo(),
             u"# Enclosure begin #################\nurl: #http://e.example/a.mp3#\n"
             "type: #audio/mpeg#\n"_s
                     + lines + u"# Enclosure end ###################\n"_s);
}

void tst_Dump::image()
{
    // The arguments are width 88, then height 31, but the dump writes height first.
    const TestImage image{ false, u"i.png"_s, 88, 31 };
    QCOMPARE(image.debugInfo(),
             u"# Image begin #####################\nurl: #i.png#\nheight: #31#\nwidth: #88#\n"
             "# Image end #######################\n"_s);
    // Values that read as negative 32-bit numbers are left out.
    const TestImage odd{ false, {}, 0xFFFFFFFFu, 0 };
    // The width 0xFFFFFFFF reads as -1. The height of 0 and the null url give no line either, so
    // just the frame remains.
    QCOMPARE(odd.debugInfo(),
             u"# Image begin #####################\n# Image end #######################\n"_s);
}

void tst_Dump::item()
{
    TestItem item;
    item.i = u"id1"_s;
    // This is 18:30:02 in UTC on that day. The expected text is fixed, so the dump has to format
    // in UTC for the test to pass in every time zone.
    item.published = 1071340202;
    item.comments = 0;
    QCOMPARE(item.debugInfo(),
             u"# Item begin ######################\nid: #id1#\n"
             "datePublished: #Sat Dec 13 18:30:02 2003#\ncommentsCount: #0#\n"
             "# Item end ########################\n"_s);
    // Reuses the item with both values set back to their "none" state, and looks for the labels
    // alone, since the rest was compared above.
    item.comments = -1;
    item.published = 0;
    QVERIFY(!item.debugInfo().contains(u"commentsCount"_s));
    QVERIFY(!item.debugInfo().contains(u"datePublished"_s));
}

void tst_Dump::feed()
{
    TestFeed feed;
    feed.people.append(PersonPtr(new PersonImpl(u"Jo"_s, {}, {})));
    // Kept as a raw pointer just long enough to set the title; the ItemPtr made below takes
    // ownership, so nothing here deletes it.
    auto *item = new TestItem;
    item->ti = u"first"_s;
    feed.list.append(ItemPtr(item));
    // People and items appear inside the feed's frame with the same text as their own dumps,
    // people first.
    const QString person =
            u"# Person begin ####################\nname: #Jo#\n# Person end ######################\n"_s;
    const QString itemDump = u"# Item begin ######################\ntitle: #first#\n"
                             "# Item end ########################\n"_s;
    // Copyright before language; null image and icon leave no frame.
    QCOMPARE(feed.debugInfo(),
             u"# Feed begin ######################\ntitle: #T#\ndescription: ##\n"
             "copyright: #c#\nlanguage: #en#\n"_s
                     + person + itemDump + u"# Feed end ########################\n"_s);
    // The same feed with an image that is not null must now show the image frame.
    feed.img = ImagePtr(new TestImage(false, u"i.png"_s, 0, 0));
    QVERIFY(feed.debugInfo().contains(u"# Image begin"_s));
}

QTEST_GUILESS_MAIN(tst_Dump)
#include "tst_dump.moc"
