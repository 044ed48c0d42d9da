/*
 * Checks how podcast namespace tags become typed values, for a channel through Podcast::feedInfo()
 * and for an item through Podcast::itemInfo(). The feeds come from one shared fixture or from
 * short strings wrapped by the ExtensionsTest helpers, and each test parses its own, so the tests
 * share no state and need no order. The parsers for medium, live status and chapter files work on
 * plain text or bytes and are tested without a feed, from tables filled by the _data slots.
 * Besides correct input, the tests pin down what malformed and absent values give and what an item
 * takes over from its channel.
 */
#include "extensionstest.h"

#include <Orvelle/extensions/podcast.h>
#include <Orvelle/model/enclosure.h>
#include <Orvelle/model/item.h>

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Orvelle;
using ExtensionsTest::parseBytes;
using ExtensionsTest::rss;
using ExtensionsTest::rssItem;

// Qt Test runs the private slots as tests and pairs a table with its test by name: medium_data()
// fills the rows, and medium() then runs once for each. Renaming one of a pair without the other
// breaks the link.
class tst_Podcast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void channelTags();
    void itemTags();
    void olderNamespace();
    void personInheritance_data();
    void personInheritance();
    void medium_data();
    void medium();
    void liveStatus_data();
    void liveStatus();
    void badValues();
    void manyPersons();
    void channelTagsAfterItems();
    void chapters_data();
    void chapters();
};

// The expected values are those written in the fixture, which itemTags() reads as well, so an edit
// to the fixture can affect both tests.
void tst_Podcast::channelTags()
{
    const FeedPtr feed = ExtensionsTest::parseFixture(u"podcast-every-tag.xml"_s);
    QVERIFY(feed);
    const Podcast::FeedInfo info = Podcast::feedInfo(feed);
    QVERIFY(!info.isNull());
    QCOMPARE(info.guid(), u"917393e3-1b1e-5cef-ace4-edaa54e1f810"_s);
    QCOMPARE(info.medium(), Podcast::Medium::Podcast);
    QVERIFY(info.isLocked());
    QCOMPARE(info.lockedOwner(), u"ada@example.com"_s);
    QCOMPARE(info.fundings().size(), 1);
    QCOMPARE(info.fundings().first().url(), u"https://radio.example.com/donate"_s);
    QCOMPARE(info.fundings().first().text(), u"Support the show"_s);
    const QList<Podcast::Person> persons = info.persons();
    QCOMPARE(persons.size(), 2);
    QCOMPARE(persons.at(0).img(), u"https://radio.example.com/ada.jpg"_s);
    QCOMPARE(persons.at(1).name(), u"Bo Day"_s);
    QCOMPARE(persons.at(1).role(), u"host"_s);
    QCOMPARE(persons.at(1).group(), u"cast"_s);
    // An attribute that is not there reads as a null string, so a caller can tell that this person
    // has no link.
    QVERIFY(persons.at(1).href().isNull());
    const Podcast::Location location = info.locations().first();
    QCOMPARE(location.name(), u"Berlin"_s);
    QCOMPARE(location.geo(), u"geo:52.52,13.40"_s);
    QCOMPARE(location.osm(), u"R62422"_s);
    QCOMPARE(location.country(), u"DE"_s);
    const Podcast::Trailer trailer = info.trailers().first();
    QCOMPARE(trailer.title(), u"Season 2 trailer"_s);
    // Times are seconds since 1970 in UTC; this one is 1 April 2021, 08:00.
    QCOMPARE(trailer.pubDate(), time_t(1617264000));
    QCOMPARE(trailer.length(), qint64(12345678));
    QCOMPARE(trailer.season(), 2);
    QCOMPARE(trailer.type(), u"audio/mpeg"_s);
    QCOMPARE(info.license().name(), u"cc-by-4.0"_s);
    QCOMPARE(info.license().url(), u"https://creativecommons.org/licenses/by/4.0/"_s);
    const Podcast::Image image = info.images().first();
    QCOMPARE(image.aspectRatio(), u"16/9"_s);
    QCOMPARE(image.width(), 1920u);
    QCOMPARE(image.purpose(), u"banner"_s);
    QCOMPARE(info.txts().first().purpose(), u"verify"_s);
    const Podcast::Value value = info.values().first();
    QCOMPARE(value.type(), u"lightning"_s);
    // QCOMPARE allows doubles a relative error, not a fixed one, so even a number this small is
    // really checked and would not pass as zero.
    QCOMPARE(value.suggested(), 0.00000005);
    QCOMPARE(value.recipients().size(), 2);
    QCOMPARE(value.recipients().at(0).split(), 90);
    QVERIFY(!value.recipients().at(0).isFee());
    QVERIFY(value.recipients().at(1).isFee());
    QCOMPARE(value.recipients().at(1).customKey(), u"112111100"_s);

    const QList<Podcast::LiveItem> live = info.liveItems();
    QCOMPARE(live.size(), 1);
    QCOMPARE(live.first().status(), Podcast::LiveStatus::Live);
    QCOMPARE(live.first().start(), time_t(1632663000));
    // Two hours after the start: 1632670200 - 1632663000 = 7200 seconds.
    QCOMPARE(live.first().end(), time_t(1632670200));
    // A live item can be read as an ordinary library item, with title, id and enclosures. The
    // pointer is checked first because the lines below go through it.
    const ItemPtr liveItem = live.first().item();
    QVERIFY(liveItem);
    QCOMPARE(liveItem->title(), u"Live from the studio"_s);
    QCOMPARE(liveItem->id(), u"live-1"_s);
    QCOMPARE(liveItem->enclosures().first()->url(), u"https://radio.example.com/live.mp3"_s);
    // The live item is no regular item of the feed.
    QCOMPARE(feed->items().size(), 2);
    QVERIFY(info.debugInfo().contains(u"Live from the studio"_s));
}

void tst_Podcast::itemTags()
{
    const FeedPtr feed = ExtensionsTest::parseFixture(u"podcast-every-tag.xml"_s);
    const QList<ItemPtr> items = feed->items();
    const Podcast::ItemInfo info = Podcast::itemInfo(items.at(0));
    QVERIFY(!info.isNull());
    QCOMPARE(info.chapters().url(), u"https://radio.example.com/ep3.chapters.json"_s);
    QCOMPARE(info.chapters().type(), u"application/json+chapters"_s);
    const QList<Podcast::Transcript> transcripts = info.transcripts();
    QCOMPARE(transcripts.size(), 2);
    QCOMPARE(transcripts.at(0).format(), Podcast::TranscriptFormat::Vtt);
    QCOMPARE(transcripts.at(0).language(), u"en"_s);
    QCOMPARE(transcripts.at(0).rel(), u"captions"_s);
    QCOMPARE(transcripts.at(1).format(), Podcast::TranscriptFormat::Html);
    QVERIFY(transcripts.at(1).rel().isNull());
    // An episode number is a floating-point value, since it may have a fraction as here, while a
    // season is a whole number.
    QCOMPARE(info.episode(), 3.5);
    QCOMPARE(info.episodeDisplay(), u"Ch. 3"_s);
    QCOMPARE(info.season(), 2);
    QCOMPARE(info.seasonName(), u"The Coast"_s);
    QCOMPARE(info.persons().size(), 1); // replaces the channel's two
    QCOMPARE(info.persons().first().group(), u"visuals"_s);
    const Podcast::Soundbite bite = info.soundbites().first();
    QCOMPARE(bite.startTime(), 73.0);
    QCOMPARE(bite.duration(), 60.5);
    QCOMPARE(bite.title(), u"The lamp goes out"_s);
    const Podcast::AlternateEnclosure alternate = info.alternateEnclosures().first();
    QCOMPARE(alternate.type(), u"audio/opus"_s);
    QCOMPARE(alternate.length(), qint64(12000000));
    QCOMPARE(alternate.bitrate(), 64000.0);
    QVERIFY(alternate.isDefault());
    QCOMPARE(alternate.title(), u"Opus"_s);
    // An alternate enclosure is one encoding with several places to get it. The second source has
    // an address that is no web address and names a content type of its own.
    QCOMPARE(alternate.sources().size(), 2);
    QCOMPARE(alternate.sources().at(1).uri(),
             u"ipfs://QmdwGqd3d2gFPGeJNLLCshdiPert45fMu84552Y4XHTy4y"_s);
    QCOMPARE(alternate.sources().at(1).contentType(), u"audio/opus"_s);
    QCOMPARE(alternate.integrity().type(), u"sri"_s);
    // Only the start of the hash is compared, enough to show that the value is read and which
    // algorithm it names.
    QVERIFY(alternate.integrity().value().startsWith(u"sha384-"_s));
    const Podcast::Value value = info.values().first(); // the item's own
    // Shows which value block was read: the first recipient has 100 here, while the channel's
    // first recipient has 90.
    QCOMPARE(value.recipients().first().split(), 100);
    const Podcast::ValueTimeSplit split = value.timeSplits().first();
    QCOMPARE(split.startTime(), 60.0);
    QCOMPARE(split.duration(), 237.0);
    QCOMPARE(split.remotePercentage(), 95);
    QCOMPARE(split.remoteItemGuid(), u"https://example.org/item/1"_s);
    QCOMPARE(split.remoteFeedGuid(), u"a94f5cc9-8c58-55fc-91fe-a324087a655b"_s);

    // The second item has no tags of its own, yet inherits the channel's people and value.
    const Podcast::ItemInfo second = Podcast::itemInfo(items.at(1));
    // isNull() speaks only of the item's own tags. It is true here although the lists below are
    // filled from the channel, so code that stops at a null info would lose the inherited people
    // and values.
    QVERIFY(second.isNull());
    QCOMPARE(second.persons().size(), 2);
    QCOMPARE(second.values().size(), 1);
    QVERIFY(second.chapters().isNull());
    QCOMPARE(second.episode(), 0.0);
}

void tst_Podcast::olderNamespace()
{
    // The vocabulary is also recognised under this address, which differs from the current one in
    // more than its spelling. The literal is split in the middle of the address, and the compiler
    // joins the parts.
    const QByteArray bytes =
            "<rss version=\"2.0\" xmlns:podcast=\"https://github.com/Podcastindex-org/"
            "podcast-namespace/blob/main/docs/1.0.md\"><channel><title>t</title>"
            "<podcast:locked>no</podcast:locked><item><podcast:transcript "
            "url=\"https://e.com/t.srt\" type=\"application/x-subrip\"/></item></channel></rss>";
    const FeedPtr feed = parseBytes(bytes);
    // The channel's only podcast tag says no. The info is not null because the tag exists, and
    // isLocked() is false because of its text, so the two answers are independent.
    QVERIFY(!Podcast::feedInfo(feed).isNull());
    QVERIFY(!Podcast::feedInfo(feed).isLocked());
    QCOMPARE(Podcast::itemInfo(feed->items().first()).transcripts().first().format(),
             Podcast::TranscriptFormat::SubRip);
}

void tst_Podcast::personInheritance_data()
{
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("expected"); // name/role/group
    const QString ada = u"<podcast:person>Ada</podcast:person>"_s;
    // Role and group are expected back exactly as written, with their capitals.
    const QString bo = u"<podcast:person role=\"Guest\" group=\"Writing\">Bo</podcast:person>"_s;
    // A person without attributes gets the role host and the group cast.
    QTest::newRow("channel-only") << ada << QString() << QStringList { u"Ada/host/cast"_s };
    // The item's list replaces the channel's as a whole: Ada is gone, not merged with Bo.
    QTest::newRow("item-replaces-channel") << ada << bo << QStringList { u"Bo/Guest/Writing"_s };
    QTest::newRow("item-only") << QString() << ada + bo
                               << QStringList { u"Ada/host/cast"_s, u"Bo/Guest/Writing"_s };
    QTest::newRow("none") << QString() << QString() << QStringList();
    // A role of one space and an empty group count as missing, so both defaults apply.
    QTest::newRow("empty-role-defaults")
            << QString() << u"<podcast:person role=\" \" group=\"\">Cy</podcast:person>"_s
            << QStringList { u"Cy/host/cast"_s };
}

void tst_Podcast::personInheritance()
{
    QFETCH(QString, channel);
    QFETCH(QString, item);
    QFETCH(QStringList, expected);
    // The title gives the item some content even in the rows that add no person to it.
    const FeedPtr feed = parseBytes(rssItem(u"<title>x</title>"_s + item, channel));
    QStringList actual;
    for (const Podcast::Person &person : Podcast::itemInfo(feed->items().first()).persons())
        actual.append(person.name() + u'/' + person.role() + u'/' + person.group());
    QCOMPARE(actual, expected);
}

void tst_Podcast::medium_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Podcast::Medium>("expected");
    QTest::newRow("podcast") << u"podcast"_s << Podcast::Medium::Podcast;
    QTest::newRow("music") << u"music"_s << Podcast::Medium::Music;
    QTest::newRow("video") << u"video"_s << Podcast::Medium::Video;
    QTest::newRow("film") << u"film"_s << Podcast::Medium::Film;
    // Letter case does not matter, and the blog row below shows that surrounding spaces do not
    // either.
    QTest::newRow("audiobook-capital") << u"Audiobook"_s << Podcast::Medium::Audiobook;
    QTest::newRow("newsletter") << u"newsletter"_s << Podcast::Medium::Newsletter;
    QTest::newRow("blog") << u" blog "_s << Podcast::Medium::Blog;
    QTest::newRow("publisher") << u"publisher"_s << Podcast::Medium::Publisher;
    QTest::newRow("course") << u"course"_s << Podcast::Medium::Course;
    // A final L selects the list form of a medium: musicL is a list of music, where music alone is
    // the medium itself.
    QTest::newRow("music-list") << u"musicL"_s << Podcast::Medium::MusicList;
    QTest::newRow("podcast-list") << u"podcastL"_s << Podcast::Medium::PodcastList;
    QTest::newRow("unknown") << u"radio"_s << Podcast::Medium::Unspecified;
    // With the L taken away no medium name is left, so this is no list of anything.
    QTest::newRow("lone-l") << u"L"_s << Podcast::Medium::Unspecified;
    QTest::newRow("empty") << QString() << Podcast::Medium::Unspecified;
}

void tst_Podcast::medium()
{
    QFETCH(QString, text);
    QFETCH(Podcast::Medium, expected);
    QCOMPARE(Podcast::parseMedium(text), expected);
}

void tst_Podcast::liveStatus_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Podcast::LiveStatus>("expected");
    QTest::newRow("pending") << u"pending"_s << Podcast::LiveStatus::Pending;
    QTest::newRow("live-upper") << u"LIVE"_s << Podcast::LiveStatus::Live;
    QTest::newRow("ended") << u"ended"_s << Podcast::LiveStatus::Ended;
    // A word that is none of the known states gives Unspecified, the same as no text at all.
    QTest::newRow("other") << u"over"_s << Podcast::LiveStatus::Unspecified;
    QTest::newRow("empty") << QString() << Podcast::LiveStatus::Unspecified;
}

void tst_Podcast::liveStatus()
{
    QFETCH(QString, text);
    QFETCH(Podcast::LiveStatus, expected);
    QCOMPARE(Podcast::parseLiveStatus(text), expected);
}

void tst_Podcast::badValues()
{
    // Every tag is present but its values are malformed. The tags still produce objects, which is
    // why first() can be called on the lists below; only the fields fall back to zero or null.
    const FeedPtr feed = parseBytes(rssItem(
            u"<podcast:episode>one</podcast:episode><podcast:season>-3</podcast:season>"
            "<podcast:soundbite startTime=\"soon\" duration=\"-5\"/>"
            "<podcast:chapters url=\"a url with spaces\" type=\"application/json+chapters\"/>"
            "<podcast:alternateEnclosure type=\"audio/mpeg\" length=\"big\" height=\"1e99\">"
            "<podcast:source/></podcast:alternateEnclosure>"
            "<podcast:value><podcast:valueRecipient split=\"many\"/>"
            "<podcast:valueTimeSplit remotePercentage=\"250\"/></podcast:value>"_s,
            u"<podcast:trailer pubdate=\"yesterday\" length=\"-1\" season=\"x\"/>"
            "<podcast:liveItem status=\"live\" start=\"noon\"/>"_s));
    const Podcast::ItemInfo info = Podcast::itemInfo(feed->items().first());
    // Against 0.0 the relative comparison of doubles leaves no room, so just an exact zero passes.
    QCOMPARE(info.episode(), 0.0);
    // A negative season is dropped to 0 and not read as 3; the soundbite's duration of -5 goes the
    // same way.
    QCOMPARE(info.season(), 0);
    QCOMPARE(info.soundbites().first().startTime(), 0.0);
    QCOMPARE(info.soundbites().first().duration(), 0.0);
    QVERIFY(info.soundbites().first().title().isNull());
    // An address with spaces inside is rejected, even though the tag also has a valid type.
    QVERIFY(info.chapters().url().isNull());
    const Podcast::AlternateEnclosure alternate = info.alternateEnclosures().first();
    QCOMPARE(alternate.length(), qint64(0));
    // 1e99 is a number but far beyond an unsigned int, and gives 0 instead of an overflowed
    // height.
    QCOMPARE(alternate.height(), 0u);
    QVERIFY(alternate.sources().first().uri().isNull());
    QVERIFY(alternate.integrity().isNull());
    QCOMPARE(info.values().first().recipients().first().split(), 0);
    // A percentage above the range is capped, 250 to 100, unlike the unreadable split above, which
    // becomes 0.
    QCOMPARE(info.values().first().timeSplits().first().remotePercentage(), 100);
    const Podcast::FeedInfo channel = Podcast::feedInfo(feed);
    // A date that cannot be read gives 0, as does the live item's start of noon below.
    QCOMPARE(channel.trailers().first().pubDate(), time_t(0));
    QCOMPARE(channel.trailers().first().length(), qint64(0));
    QCOMPARE(channel.trailers().first().season(), 0);
    QCOMPARE(channel.liveItems().first().start(), time_t(0));
    // From here the tags are absent altogether, not malformed, and the getters still return null
    // or unspecified values.
    QVERIFY(channel.license().isNull());
    QVERIFY(channel.guid().isNull());
    QCOMPARE(channel.medium(), Podcast::Medium::Unspecified);
    // Atom and JSON feeds have no live items to read as items; a JSON feed no tags at all.
    const FeedPtr json = parseBytes(
            R"({"version":"https://jsonfeed.org/version/1.1","title":"j","items":[]})");
    QVERIFY(Podcast::feedInfo(json).isNull());
    // A default-constructed info has no feed behind it, and its getters can still be called.
    QVERIFY(Podcast::FeedInfo().liveItems().isEmpty());
}

void tst_Podcast::manyPersons()
{
    QString persons;
    // The number in each name makes the last entry checkable: counting from 0, the last of 10,000
    // is P9999, so a list cut short or out of order at its end shows.
    for (int i = 0; i < 10000; ++i)
        persons += u"<podcast:person role=\"guest\">P%1</podcast:person>"_s.arg(i);
    const FeedPtr feed = parseBytes(rssItem(persons));
    QVERIFY(feed);
    const QList<Podcast::Person> list = Podcast::itemInfo(feed->items().first()).persons();
    QCOMPARE(list.size(), 10000);
    QCOMPARE(list.last().name(), u"P9999"_s);
}

// What items inherit is read around the items, so a channel's own tags may come after them.
void tst_Podcast::channelTagsAfterItems()
{
    const FeedPtr feed = parseBytes(rss(u"<item><title>a</title></item><item><title>b</title>"
                                        "</item><podcast:person>Late</podcast:person>"_s));
    const QList<ItemPtr> items = feed->items();
    QCOMPARE(items.size(), 2);
    // Both items stand before the person in the document, and each must get it exactly once.
    for (const ItemPtr &item : items) {
        const QList<Podcast::Person> persons = Podcast::itemInfo(item).persons();
        QCOMPARE(persons.size(), 1);
        QCOMPARE(persons.first().name(), u"Late"_s);
    }
    QCOMPARE(Podcast::feedInfo(feed).persons().size(), 1);
}

void tst_Podcast::chapters_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("expected"); // start/end/title/toc per chapter
    // The first chapter has no endTime and no toc, which read as -1 and true; the second gives
    // both, and its false must be kept.
    QTest::newRow("valid")
            << QByteArray(R"({"version":"1.2.0","chapters":[
                {"startTime":0,"title":"Intro","img":"https://e.com/1.jpg","url":"https://e.com/"},
                {"startTime":30,"endTime":95,"title":"Main","toc":false,
                 "location":{"name":"Berlin","geo":"geo:52.5,13.4"}}]})")
            << true << QStringList { u"0/-1/Intro/true"_s, u"30/95/Main/false"_s };
    // Fractions of a second survive, and the missing title leaves an empty field between two
    // slashes.
    QTest::newRow("fractional-times")
            << QByteArray(R"({"chapters":[{"startTime":12.75,"endTime":30.5}]})") << true
            << QStringList { u"12.75/30.5//true"_s };
    // A chapter without a start time is left out, but the rest of the list stays valid.
    QTest::newRow("missing-start-time-skipped")
            << QByteArray(R"({"chapters":[{"title":"no start"},{"startTime":5,"title":"ok"}]})")
            << true << QStringList { u"5/-1/ok/true"_s };
    // Text is not converted to a number, so the start "10" drops the first entry. The second has a
    // usable start and stays, its other fields falling back to an empty title, no end and toc
    // true. The bare 3 and null are skipped.
    QTest::newRow("wrong-types")
            << QByteArray(R"({"version":2,"chapters":[{"startTime":"10"},
                {"startTime":1,"title":7,"toc":"no","endTime":"x","img":[]}, 3, null]})")
            << true << QStringList { u"1/-1//true"_s };
    // The only chapter is dropped for its negative start, leaving an empty list that is still
    // valid.
    QTest::newRow("negative-start") << QByteArray(R"({"chapters":[{"startTime":-1}]})") << true
                                    << QStringList();
    QTest::newRow("empty-array") << QByteArray(R"({"chapters":[]})") << true << QStringList();
    // A missing chapters key makes the file invalid, in contrast to the empty array above.
    QTest::newRow("no-chapters") << QByteArray(R"({"version":"1.2"})") << false << QStringList();
    QTest::newRow("chapters-not-array") << QByteArray(R"({"chapters":{}})") << false
                                        << QStringList();
    QTest::newRow("not-json") << QByteArray("<chapters/>") << false << QStringList();
    QTest::newRow("truncated") << QByteArray(R"({"chapters":[{"startTime":1)") << false
                               << QStringList();
    QTest::newRow("array-root") << QByteArray("[]") << false << QStringList();
    QTest::newRow("empty") << QByteArray() << false << QStringList();
    // The brackets balance, so this is well-formed JSON: 40 arrays inside the chapters array and
    // the outer object make 42 levels. It is refused for its depth alone.
    QTest::newRow("too-deep") << QByteArray(R"({"chapters":[)") + QByteArray(40, '[')
                                         + QByteArray(40, ']') + "]}"
                              << false << QStringList();
    // Counterpart of the row above: 100 brackets within a title are text, and a depth check that
    // counted them would refuse a valid file.
    QTest::newRow("brackets-in-strings-are-not-depth")
            << QByteArray(R"({"chapters":[{"startTime":2,"title":")") + QByteArray(100, '[')
                       + "\"}]}"
            << true << QStringList { u"2/-1/"_s + QString(100, u'[') + u"/true"_s };
}

void tst_Podcast::chapters()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, valid);
    QFETCH(QStringList, expected);
    const Podcast::ChapterList list = Podcast::parseChapters(json);
    // A null list and an error message go together: valid input gives a list and no message,
    // invalid input a message and a null list.
    QCOMPARE(!list.isNull(), valid);
    QCOMPARE(list.errorString().isNull(), valid);
    QStringList actual;
    for (const Podcast::Chapter &chapter : list.chapters()) {
        // Numbers are printed in their short form, so 0 gives "0" and 12.75 gives "12.75", as the
        // rows expect. Title and flag go into one arg() call, so a percent sign in a title cannot
        // take the flag's place.
        actual.append(u"%1/%2/%3/%4"_s.arg(chapter.startTime())
                              .arg(chapter.endTime())
                              .arg(chapter.title(), chapter.isToc() ? u"true"_s : u"false"_s));
    }
    QCOMPARE(actual, expected);
    // The tag is a C string; having a QByteArray on the other side makes this compare the text and
    // not the pointers. Only this row has the fields checked here.
    if (QTest::currentDataTag() == QByteArrayLiteral("valid")) {
        QCOMPARE(list.version(), u"1.2.0"_s);
        QCOMPARE(list.chapters().at(1).locationGeo(), u"geo:52.5,13.4"_s);
        QCOMPARE(list.chapters().at(0).img(), u"https://e.com/1.jpg"_s);
    }
}

QTEST_GUILESS_MAIN(tst_Podcast)
#include "tst_podcast.moc"
