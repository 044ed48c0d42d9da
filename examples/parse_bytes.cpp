// A minimal host program: parse the bytes of a feed file and walk its items.
//   parse_bytes FEED-FILE
#include <Orvelle/Orvelle>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTextStream>
#include <QUrl>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the library cleans up its registry with it
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: parse_bytes FEED-FILE\n";
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        err << "cannot open " << file.fileName() << ": " << file.errorString() << '\n';
        return 1;
    }

    // Hand over the raw bytes: the XML declaration decides the encoding. The URL is where
    // the bytes came from; it may be empty.
    const Orvelle::DocumentSource source(
        file.readAll(), QUrl::fromLocalFile(file.fileName()).toString());
    const Orvelle::FeedPtr feed = Orvelle::parse(source);
    if (!feed) {
        err << "not a feed, error " << Orvelle::parserCollection()->lastError() << '\n';
        return 1;
    }

    // Titles and descriptions are HTML fragments; absent values are null strings.
    out << Orvelle::htmlToPlainText(feed->title()) << '\n';
    if (!feed->link().isNull())
        out << feed->link() << '\n';
    for (const Orvelle::ItemPtr &item : feed->items()) {
        out << "* " << Orvelle::htmlToPlainText(item->title());
        if (item->datePublished() != 0) // 0 means no date
            out << " ("
                << QDateTime::fromSecsSinceEpoch(item->datePublished(), Qt::UTC)
                       .toString(Qt::ISODate)
                << ')';
        out << '\n';
        if (!item->link().isNull())
            out << "  " << item->link() << '\n';
        for (const Orvelle::EnclosurePtr &enclosure : item->enclosures())
            out << "  enclosure: " << enclosure->url() << " (" << enclosure->type() << ", "
                << enclosure->length() << " bytes)\n";
    }
    return 0;
}
