// The typed vocabularies (iTunes, Podcasting 2.0, Media RSS, links) on a generated podcast
// feed: what reading all of them costs beside parsing the feed, and that a host reading none
// of them pays nothing for them.
//
//   vocab_bench [--items N] [benchmark flags]
//
// Cases: parse (parse() of the bytes), fields (every abstract field of the feed and its
// items, on a parsed feed), typed (every typed value of the feed and its items, through their
// dumps, which call every accessor and format the result: an upper bound of reading them).

#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/model/feed.h>
#include "support/feedwalk.h"

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

int itemCount = 10000;

// A channel with the common podcast tags and items that carry what podcast hosts write.
QByteArray podcastFeed(int items)
{
    QString out = uR"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0" xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd"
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
    return out.toUtf8();
}

const QByteArray &bytes()
{
    static const QByteArray feed = podcastFeed(itemCount);
    return feed;
}

void benchParse(benchmark::State &state)
{
    const QByteArray &feed = bytes();
    for (auto _ : state) {
        const Orvelle::FeedPtr parsed = Orvelle::parse(Orvelle::DocumentSource(feed, QString()));
        benchmark::DoNotOptimize(parsed.data());
    }
    state.counters["bytes"] = double(feed.size());
}

void benchFields(benchmark::State &state)
{
    const Orvelle::FeedPtr parsed = Orvelle::parse(Orvelle::DocumentSource(bytes(), QString()));
    for (auto _ : state) {
        const TestSupport::WalkResult walk = TestSupport::walkFeed(parsed, TestSupport::Reach::Fields);
        benchmark::DoNotOptimize(walk.characters);
    }
}

void benchTyped(benchmark::State &state)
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
    std::vector<char *> rest = { argv[0] };
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--items") == 0 && i + 1 < argc)
            itemCount = std::stoi(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    benchmark::RegisterBenchmark("podcast/parse", benchParse)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("podcast/fields", benchFields)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("podcast/typed", benchTyped)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
