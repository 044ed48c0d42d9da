/*
 * Parses a small RSS string through the library's headers and returns 0 only if it yields exactly
 * one item. The host headers included beside the library's declare the types used first in main(),
 * so picking up the wrong header of a shared name stops compilation.
 */
#include <Orvelle/Orvelle>
#include <Orvelle/network/fileretriever.h>
#ifdef CONSUMER_HTML
#include <Orvelle/html/sanitize.h>
#endif

#include "model/item.h"
#include <core/documentsource.h>
#include <network/httpretriever.h>

#include <cstdio>

int main()
{
    const HostItem hostItem;
    (void)hostItem;
    (void)HostDocumentSource();
    (void)HostRetriever();
    const Orvelle::FileRetriever retriever;
    (void)retriever;
    const QByteArray bytes = "<rss version=\"2.0\"><channel><title>Consumer feed</title>"
                             "<item><title>One</title></item></channel></rss>";
    const Orvelle::FeedPtr feed = Orvelle::parse(Orvelle::DocumentSource(bytes, QString()));
    if (!feed || feed->items().size() != 1) {
        std::printf("no feed, error %d\n", int(Orvelle::parserCollection()->lastError()));
        return 1;
    }
#ifdef CONSUMER_HTML
    // The event attribute must go while the element and its text stay.
    const QString safe = Orvelle::Html::sanitize(QStringLiteral("<b onclick=x>bold</b>"), QUrl());
    if (safe != QStringLiteral("<b>bold</b>")) {
        std::printf("sanitize gave %s\n", qPrintable(safe));
        return 1;
    }
#endif
    std::printf("%s: %d item\n", qPrintable(feed->title()), int(feed->items().size()));
    return 0;
}
