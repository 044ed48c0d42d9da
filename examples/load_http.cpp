// A host program that loads a feed from a URL with the Loader and the HTTP retriever.
//   load_http URL
#include <Orvelle/Orvelle>
#include <Orvelle/network/httpretriever.h>

#include <QCoreApplication>
#include <QTextStream>
#include <QUrl>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: load_http URL\n";
        return 2;
    }
    const QUrl url(QString::fromLocal8Bit(argv[1]));

    auto *retriever = new Orvelle::HttpRetriever;
    retriever->setTimeout(10000); // milliseconds for the whole fetch
    retriever->setMaximumSize(5 * 1024 * 1024); // refuse bodies over 5 MiB

    // The loader deletes itself (deleteLater) after reporting: read its accessors in the slot.
    Orvelle::Loader *loader = Orvelle::Loader::create();
    QObject::connect(loader, &Orvelle::Loader::loadingComplete, &app,
        [](Orvelle::Loader *loader, const Orvelle::FeedPtr &feed, Orvelle::ErrorCode error) {
            QTextStream out(stdout);
            QTextStream err(stderr);
            if (feed) {
                out << feed->title() << '\n';
                for (const Orvelle::ItemPtr &item : feed->items())
                    out << "* " << item->title() << "  " << item->link() << '\n';
                QCoreApplication::exit(0);
                return;
            }
            if (error == Orvelle::RetrieverFailed) {
                // An HTTP status, or one of the RetrieverError codes.
                err << "fetch failed: " << loader->retrieverError() << '\n';
            } else {
                err << "not a feed, error " << error << '\n';
                if (!loader->discoveredFeedURL().isEmpty())
                    err << "the page links to the feed " << loader->discoveredFeedURL().toString()
                        << '\n';
            }
            QCoreApplication::exit(1);
        });
    loader->loadFrom(url, retriever); // the loader owns the retriever from here on
    return app.exec();
}
