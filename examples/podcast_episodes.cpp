// A podcast host: each episode with its artwork, duration, chapters file and transcript.
//   podcast_episodes FEED-FILE
#include <Orvelle/Orvelle>
#include <Orvelle/extensions/itunes.h>
#include <Orvelle/extensions/podcast.h>

#include <QFile>
#include <QTextStream>

// Reads a whole feed file, parses it and prints the show's title and artwork, then a block for
// each item. The block joins the item's abstract title with the iTunes and Podcasting 2.0 values
// that the two itemInfo() calls read from the same item. A wrong argument count exits with 2; a
// file that cannot be opened or parsed exits with 1.
int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const Orvelle::FeedPtr feed =
            Orvelle::parse(Orvelle::DocumentSource(file.readAll(), QString()));
    if (!feed)
        return 1;
    QTextStream out(stdout);
    out << feed->title() << " (artwork " << feed->image()->url() << ")\n";
    for (const Orvelle::ItemPtr &item : feed->items()) {
        const Orvelle::ITunes::ItemInfo itunes = Orvelle::ITunes::itemInfo(item);
        const Orvelle::Podcast::ItemInfo podcast = Orvelle::Podcast::itemInfo(item);
        // The episode's own artwork, else the show's.
        const QString artwork = itunes.image().isNull() ? feed->image()->url() : itunes.image();
        out << item->title() << "\n  artwork: " << artwork
            << "\n  duration: " << itunes.duration() << " s";
        // Chapters are a single value, tested with isNull(); transcripts are a list, so an episode
        // without any simply prints no line.
        if (!podcast.chapters().isNull())
            out << "\n  chapters: " << podcast.chapters().url(); // read with parseChapters()
        for (const Orvelle::Podcast::Transcript &transcript : podcast.transcripts())
            out << "\n  transcript: " << transcript.url() << " (" << transcript.type() << ")";
        out << "\n";
    }
    return 0;
}
