#include <Orvelle/Orvelle>

#include <cstdio>

int main()
{
    const QByteArray bytes = "<rss version=\"2.0\"><channel><title>Consumer feed</title>"
                             "<item><title>One</title></item></channel></rss>";
    const Orvelle::FeedPtr feed = Orvelle::parse(Orvelle::DocumentSource(bytes, QString()));
    if (!feed) {
        // Before any format parser is built in, a well-formed document is simply not accepted.
        const bool expected = Orvelle::parserCollection()->lastError() == Orvelle::NoParserAccepted;
        std::puts(expected ? "Consumer feed (no parser)" : "unexpected error");
        return expected ? 0 : 1;
    }
    std::printf("%s: %d items\n", qPrintable(feed->title()), int(feed->items().size()));
    return 0;
}
