/*
 * Helpers that turn test XML into a parsed feed. rssItem() wraps an item's children and passes
 * them to rss(), which sets them in a channel that declares the extension namespaces. The bytes
 * then go to parseBytes(), which parseFixture() also uses for files.
 */
#ifndef ORVELLE_TESTS_EXTENSIONS_EXTENSIONSTEST_H
#define ORVELLE_TESTS_EXTENSIONS_EXTENSIONSTEST_H

#include "support/fixtures.h"

#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/model/feed.h>

#include <QString>

namespace ExtensionsTest {

inline Orvelle::FeedPtr parseBytes(const QByteArray &bytes, const QString &url = QString())
{
    // The source is a temporary, gone when this returns, so the feed must not depend on it.
    return Orvelle::parse(Orvelle::DocumentSource(bytes, url));
}

// As a default argument, __builtin_FILE() gives the path of the calling test; inside the body it
// would name this header.
inline Orvelle::FeedPtr parseFixture(const QString &name, const char *file = __builtin_FILE())
{
    return parseBytes(TestSupport::readTestData(name, file));
}

// An RSS 2 channel declaring the vocabularies, around `channel` (channel children and items).
inline QByteArray rss(const QString &channel)
{
    return QStringLiteral(
                   "<rss version=\"2.0\" xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\""
                   " xmlns:googleplay=\"http://www.google.com/schemas/play-podcasts/1.0\""
                   " xmlns:podcast=\"https://podcastindex.org/namespace/1.0\""
                   " xmlns:media=\"http://search.yahoo.com/mrss/\""
                   " xmlns:atom=\"http://www.w3.org/2005/Atom\""
                   " xmlns:thr=\"http://purl.org/syndication/thread/1.0\""
                   " xmlns:fh=\"http://purl.org/syndication/history/1.0\"><channel><title>t</title>%1"
                   "</channel></rss>")
            .arg(channel)
            .toUtf8();
}

// An RSS 2 channel holding one item with `item` as its children.
inline QByteArray rssItem(const QString &item, const QString &channel = QString())
{
    return rss(channel + QStringLiteral("<item>%1</item>").arg(item));
}

} // namespace ExtensionsTest

#endif
