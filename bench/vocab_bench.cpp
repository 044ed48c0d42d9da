// The typed vocabularies (iTunes, Podcasting 2.0, Media RSS, links) on a generated podcast
// feed: what reading all of them costs beside parsing the feed, and that a host reading none
// of them pays nothing for them.
//
//   vocab_bench [--items N] [benchmark flags]
//
// Cases: parse (parse() of the bytes), fields (every abstract field of the feed and its
// items, on a parsed feed), items (Feed::items() alone), typed (every typed value of the feed
// and of each item, read through the accessors from items made afresh, untimed, each round),
// dumps (the same through the values' dumps, which also format every value).
// The podcast-dom cases take the same feed with a document type declaration, which the
// library reads through Qt's DOM instead of its own tree.

#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/extensions/itunes.h>
#include <Orvelle/extensions/links.h>
#include <Orvelle/extensions/media.h>
#include <Orvelle/extensions/podcast.h>
#include <Orvelle/model/feed.h>
#include "support/feedwalk.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Builds a synthetic feed in memory and times separate stages of reading it. main() takes --items
// out of the arguments, registers the cases and lets the benchmark library run them. Each case
// fetches its input through the bytes pointer, which the podcast-dom wrappers turn to the doctype
// feed while they run. Both feeds are static locals built on first use, so itemCount must have its
// final value before any case starts. Except in the parse case, parsing is done ahead of the timed
// loop.
int itemCount = 10000;

// A channel with the common podcast tags and items that carry what podcast hosts write.
QByteArray podcastFeed(int items, bool doctype)
{
    // The literal opens directly with the XML declaration, because XML allows nothing before it,
    // not even white space.
    QString out = uR"(<?xml version="1.0" encoding="UTF-8"?>
)"_s;
    // This line is the sole difference between the two feeds, 15 bytes with its newline, so the
    // tree and DOM cases read the same channel and items.
    if (doctype)
        out += u"<!DOCTYPE rss>\n"_s;
    // Each prefix used below has to be bound here, or the document would not be
    // namespace-well-formed.
    out += uR"(<rss version="2.0" xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd"
 xmlns:podcast="https://podcastindex.org/namespace/1.0" xmlns:media="http://search.yahoo.com/mrss/"
 xmlns:atom="http://www.w3.org/2005/Atom"><channel>
<title>Bench Show</title><link>https://show.example.com/</link>
<description>A generated show</description><language>en</language>
<atom:link rel="self" href="https://show.example.com/feed.xml"/>
<atom:link rel="hub" href="https://hub.example.com/"/>
<itunes:image href="https://show.example.com/art.jpg"/><itunes:author>Host</itunes:author>
<itunes:category text="Technology"><itunes:category text="Podcasting"/></itunes:category>
<itunes:explicit>false</itunes:explicit><itunes:type>episodic</itunes:type>
<itunes:owner><itunes:name>Host</itunes:name><itunes:email>host@example.com</itunes:email></itunes:owner>
<podcast:guid>917393e3-1b1e-5cef-ace4-edaa54e1f810</podcast:guid>
<podcast:medium>podcast</podcast:medium><podcast:locked>yes</podcast:locked>
<podcast:funding url="https://show.example.com/support">Support</podcast:funding>
<podcast:person role="host" img="https://show.example.com/host.jpg">Host</podcast:person>
)"_s;
    for (int i = 0; i < items; ++i) {
        // arg() replaces every %1 at once, so item 7 gets the link .../7, the guid episode-7 and
        // the file 7.mp3. A digit must not directly follow %1 here, as arg() would read both as
        // one two-digit marker. The description is escaped HTML, and the iTunes duration
        // 01:02:03.500 is 3723.5 seconds, which media:content below gives as 3723.
        out += uR"(<item><title>Episode %1</title><link>https://show.example.com/%1</link>
<guid isPermaLink="false">episode-%1</guid><pubDate>Mon, 01 Jan 2024 10:00:00 GMT</pubDate>
<description>&lt;p&gt;Notes for episode %1 with a &lt;a href="https://example.com/"&gt;link&lt;/a&gt;.&lt;/p&gt;</description>
<enclosure url="https://cdn.example.com/%1.mp3" length="34216300" type="audio/mpeg"/>
<itunes:duration>01:02:03.500</itunes:duration><itunes:episode>%1</itunes:episode>
<itunes:season>2</itunes:season><itunes:episodeType>full</itunes:episodeType>
<itunes:image href="https://show.example.com/%1.jpg"/><itunes:explicit>no</itunes:explicit>
<itunes:summary>Summary of episode %1</itunes:summary>
<podcast:chapters url="https://show.example.com/%1.json" type="application/json+chapters"/>
<podcast:transcript url="https://show.example.com/%1.vtt" type="text/vtt" rel="captions"/>
<podcast:episode>%1</podcast:episode>
<podcast:person role="guest" href="https://guest.example.com/">Guest %1</podcast:person>
<media:content url="https://cdn.example.com/%1.mp4" type="video/mp4" medium="video" fileSize="1000" duration="3723"/>
<media:thumbnail url="https://show.example.com/%1_t.jpg" width="300" height="300"/>
</item>
)"_s.arg(i);
    }
    out += u"</channel></rss>\n"_s;
    // The bytes have to be UTF-8 to match the encoding named in the declaration.
    return out.toUtf8();
}

// Generated at the first call and kept until exit. The library may call a case several times to
// settle its iteration count, and those calls all share this one copy. A later change to itemCount
// has no effect on it.
const QByteArray &treeFeed()
{
    static const QByteArray feed = podcastFeed(itemCount, false);
    return feed;
}

// Built separately from treeFeed(), also at first use, so a run filtered down to the plain podcast
// cases never generates it.
const QByteArray &domFeed()
{
    static const QByteArray feed = podcastFeed(itemCount, true);
    return feed;
}

// Holds the function and not its result: calling it in this initialiser would build the feed
// before main() has read --items, fixing it at 10000 items.
const QByteArray &(*bytes)() = treeFeed;

// The source object is made, and each round's feed handle dropped, inside the loop, so both count
// towards the time.
void benchParse(benchmark::State &state)
{
    // Fetched ahead of the loop so that the first call, which generates the feed, is not timed.
    const QByteArray &feed = bytes();
    for (auto _ : state) {
        const Orvelle::FeedPtr parsed = Orvelle::parse(Orvelle::DocumentSource(feed, QString()));
        benchmark::DoNotOptimize(parsed.data());
    }
    // A plain counter and not a rate: it shows the input size in bytes, whatever the number of
    // iterations.
    state.counters["bytes"] = double(feed.size());
}

// One parsed feed serves all rounds. The walk's character count goes to DoNotOptimize, so the
// compiler cannot drop the reading as unused.
void benchFields(benchmark::State &state)
{
    const Orvelle::FeedPtr parsed = Orvelle::parse(Orvelle::DocumentSource(bytes(), QString()));
    for (auto _ : state) {
        const TestSupport::WalkResult walk =
                TestSupport::walkFeed(parsed, TestSupport::Reach::Fields);
        benchmark::DoNotOptimize(walk.characters);
    }
}

// What was read, summed so that nothing is optimised away; each value apart, so that the
// bench times reading them and not joining them.
struct Sum
{
    // Unsigned, so a long sum wraps around instead of overflowing with undefined behaviour; its
    // actual value has no meaning.
    quint64 value = 0;
    // Adds the length only; the characters are not looked at, and a null string adds 0.
    void add(const QString &text) { value += quint64(text.size()); }
    // Integers, list sizes and booleans also end up here by conversion: true adds 1, and 3723.5
    // adds 3723.
    void add(double number) { value += quint64(number); }
    // Counts the entries of the list, not their characters.
    void add(const QStringList &list) { value += quint64(list.size()); }
    // Takes two or more arguments and peels off the first: add(a, b, c) becomes add(a) and add(b,
    // c), which becomes add(b) and add(c). The single-argument overloads above end the recursion,
    // so a new kind of value needs an overload there.
    template<typename First, typename Second, typename... Rest>
    void add(const First &first, const Second &second, const Rest &...rest)
    {
        add(first);
        add(second, rest...);
    }
};

// Used for the metadata of the channel and of each item. Of what is read here the generated items
// write only media:thumbnail, so the rest mainly times asking for values that are absent.
void readMedia(const Orvelle::Media::Metadata &m, Sum &sum)
{
    sum.add(m.title());
    sum.add(m.description());
    sum.add(m.keywords());
    for (const Orvelle::Media::Thumbnail &thumbnail : m.thumbnails()) {
        sum.add(thumbnail.url());
        sum.add(thumbnail.width(), thumbnail.height());
    }
    for (const Orvelle::Media::Category &category : m.categories())
        sum.add(category.term());
    sum.add(m.player().url());
    for (const Orvelle::Media::Credit &credit : m.credits())
        sum.add(credit.name());
    sum.add(m.copyright());
    sum.add(m.community().views());
    sum.add(m.comments());
    // These nine lists are only sized; reading the fields of their entries is not part of the
    // measured time.
    sum.add(m.restrictions().size(), m.ratings().size(), m.hashes().size(), m.texts().size(),
        m.licenses().size(), m.prices().size(), m.subTitles().size(), m.peerLinks().size(),
        m.locations().size());
    sum.add(m.status().value(), m.rights().value(), m.embed().url());
}

// Serves contents found directly on an item as well as those inside a group.
void readMediaContent(const Orvelle::Media::Content &c, Sum &sum)
{
    sum.add(c.url());
    sum.add(c.type());
    // The five numbers are added together first and reach the sum as one value.
    sum.add(double(c.fileSize() + c.duration() + c.width() + c.height() + c.channels()));
    sum.add(c.bitrate(), c.framerate(), c.samplingrate(), int(c.medium()), c.isDefault(),
        int(c.expression()));
    sum.add(c.lang());
}

void readPerson(const Orvelle::Podcast::Person &p, Sum &sum)
{
    sum.add(p.name(), p.role(), p.group(), p.img(), p.href());
}

// Every typed value of the feed and of each item, as a podcast app showing it would read them.
quint64 readTyped(const Orvelle::FeedPtr &feed, const QList<Orvelle::ItemPtr> &items)
{
    using namespace Orvelle;
    Sum sum;
    const ITunes::FeedInfo show = ITunes::feedInfo(feed);
    sum.add(show.image(), show.author(), show.title(), show.summary(), show.subtitle(),
        show.newFeedUrl(), show.ownerName(), show.ownerEmail());
    // Only the number of categories is taken; their names and nested categories are not read.
    sum.add(show.categories().size(), int(show.explicitness()), int(show.type()), show.isBlocked(),
        show.isComplete());
    sum.add(show.keywords());
    const Podcast::FeedInfo podcast = Podcast::feedInfo(feed);
    sum.add(podcast.guid(), podcast.lockedOwner(), podcast.license().name());
    sum.add(int(podcast.medium()), podcast.isLocked(), podcast.fundings().size(),
        podcast.values().size(), podcast.locations().size(), podcast.trailers().size(),
        podcast.images().size(), podcast.txts().size(), podcast.liveItems().size());
    for (const Podcast::Person &person : podcast.persons())
        readPerson(person, sum);
    const Media::FeedInfo media = Media::feedInfo(feed);
    readMedia(media.metadata(), sum);
    sum.add(media.channelId(), media.playlistId());
    const Links::FeedLinks links = Links::feedLinks(feed);
    sum.add(links.self().href(), links.next().href(), links.previous().href());
    sum.add(links.hubs().size(), links.isComplete(), links.isArchive());
    // The items come in as a parameter instead of from feed->items(), which lets benchTyped() make
    // them while the clock is stopped.
    for (const ItemPtr &item : items) {
        const ITunes::ItemInfo episode = ITunes::itemInfo(item);
        sum.add(episode.image(), episode.title(), episode.author(), episode.summary(),
            episode.subtitle());
        sum.add(episode.duration(), episode.episode(), episode.season(), episode.order(),
            int(episode.explicitness()), int(episode.episodeType()), episode.isBlocked(),
            episode.isClosedCaptioned());
        sum.add(episode.keywords());
        const Podcast::ItemInfo extra = Podcast::itemInfo(item);
        sum.add(extra.chapters().url(), extra.chapters().type(), extra.episodeDisplay(),
            extra.seasonName(), extra.license().name());
        for (const Podcast::Transcript &transcript : extra.transcripts())
            sum.add(transcript.url(), transcript.type(), transcript.rel());
        for (const Podcast::Person &person : extra.persons())
            readPerson(person, sum);
        sum.add(extra.episode(), extra.season(), extra.fundings().size(), extra.values().size(),
            extra.alternateEnclosures().size(), extra.locations().size(), extra.soundbites().size(),
            extra.images().size(), extra.txts().size());
        const Media::ItemInfo video = Media::itemInfo(item);
        for (const Media::Content &content : video.contents())
            readMediaContent(content, sum);
        // The generated items write media:content directly and no media:group, so for them this
        // times asking for groups that are not there.
        for (const Media::Group &group : video.groups()) {
            for (const Media::Content &content : group.contents())
                readMediaContent(content, sum);
        }
        readMedia(video.metadata(), sum);
        sum.add(video.thumbnail(), video.videoId(), video.channelId());
        const Links::Thread thread = Links::thread(item);
        sum.add(thread.total(), thread.replies().size(), thread.inReplyTo().size());
    }
    return sum.value;
}

// Only the items are new in each round; the feed object is the same throughout, so the feed-level
// values are read from one that earlier rounds have already used.
void benchTyped(benchmark::State &state)
{
    const Orvelle::FeedPtr parsed = Orvelle::parse(Orvelle::DocumentSource(bytes(), QString()));
    for (auto _ : state) {
        // The items as a host reading their abstract fields holds them anyway (the items case
        // times that), made afresh so that nothing read in an earlier round is kept.
        state.PauseTiming();
        QList<Orvelle::ItemPtr> items = parsed->items();
        state.ResumeTiming();
        benchmark::DoNotOptimize(readTyped(parsed, items));
        // The items are released while the clock is stopped. Left to the end of the scope, they
        // would be destroyed after ResumeTiming() and their cleanup would be counted.
        state.PauseTiming();
        items.clear();
        state.ResumeTiming();
    }
}

// Making the list and destroying it at the end of the round are both timed here, whereas
// benchTyped() keeps both out.
void benchItems(benchmark::State &state)
{
    const Orvelle::FeedPtr parsed = Orvelle::parse(Orvelle::DocumentSource(bytes(), QString()));
    for (auto _ : state) {
        QList<Orvelle::ItemPtr> items = parsed->items();
        benchmark::DoNotOptimize(items.size());
    }
}

// The walk is handed only the feed, so getting at the items falls within the timed part, unlike in
// benchTyped(). The result object is new in each round, so its counts do not build up.
void benchDumps(benchmark::State &state)
{
    const Orvelle::FeedPtr parsed = Orvelle::parse(Orvelle::DocumentSource(bytes(), QString()));
    for (auto _ : state) {
        TestSupport::WalkResult walk;
        TestSupport::walkVocabularies(parsed, walk);
        benchmark::DoNotOptimize(walk.characters);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The program name stays first, where the benchmark library expects it.
    std::vector<char *> rest = { argv[0] };
    for (int i = 1; i < argc; ++i) {
        // With "--items 500 --benchmark_filter=typed", itemCount becomes 500, ++i steps over the
        // number, and only the filter is passed on. A last --items with no number after it is
        // passed on too.
        if (std::strcmp(argv[i], "--items") == 0 && i + 1 < argc)
            itemCount = std::stoi(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    benchmark::RegisterBenchmark("podcast/parse", benchParse)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("podcast/fields", benchFields)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("podcast/items", benchItems)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("podcast/typed", benchTyped)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("podcast/dumps", benchDumps)->Unit(benchmark::kMillisecond);
    // Wraps a case so that it reads the doctype feed. The inner lambda copies run, because the
    // parameter is gone by the time the library calls it.
    const auto onDom = [](void (*run)(benchmark::State &)) {
        return [run](benchmark::State &state) {
            // Must come before run(), which calls bytes() at its start. Switching a global works
            // because the cases run one after another on one thread.
            bytes = domFeed;
            run(state);
            // Put back so that a plain case run afterwards gets the tree feed again.
            bytes = treeFeed;
        };
    };
    benchmark::RegisterBenchmark("podcast-dom/parse", onDom(benchParse))
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("podcast-dom/typed", onDom(benchTyped))
            ->Unit(benchmark::kMillisecond);
    // Removes the flags it knows from rest and lowers restCount to match, hence the pointer.
    benchmark::Initialize(&restCount, rest.data());
    // The cases run inside this call, so this is where the feeds are first generated.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
