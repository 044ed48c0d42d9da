/*
 * Builds small RSS 2.0 documents in memory and parses them, so that a test spells out just the
 * elements it is about. The builders nest: oneItem() wraps its text in an item and hands it to
 * channel(), which adds the rss root and the prefixes from namespaces(). parseBytes() then turns
 * the bytes into a feed, and documentDump() gives the text of the document behind that feed.
 */
#ifndef ORVELLE_TESTS_RSS2_TESTHELPERS_H
#define ORVELLE_TESTS_RSS2_TESTHELPERS_H

#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/core/parsercollection.h>
#include <Orvelle/core/specificdocument.h>
#include <Orvelle/model/feed.h>

#include <QByteArray>
#include <QString>

namespace Rss2Test {

// Namespace declarations shared by the inline fixtures.
inline QByteArray namespaces()
{
    return QByteArrayLiteral(" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
                             " xmlns:dcterms=\"http://purl.org/dc/terms/\""
                             " xmlns:content=\"http://purl.org/rss/1.0/modules/content/\""
                             " xmlns:wfw=\"http://wellformedweb.org/CommentAPI/\""
                             " xmlns:slash=\"http://purl.org/rss/1.0/modules/slash/\""
                             " xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\""
                             " xmlns:atom=\"http://www.w3.org/2005/Atom\""
                             " xmlns:xhtml=\"http://www.w3.org/1999/xhtml\"");
}

/// An RSS 2.0 document whose channel holds `channelChildren`.
inline QByteArray channel(const QByteArray &channelChildren)
{
    return "<rss version=\"2.0\"" + namespaces() + "><channel>" + channelChildren
        + "</channel></rss>";
}

/// An RSS 2.0 document with a channel link and one item holding `itemChildren`.
inline QByteArray oneItem(const QByteArray &itemChildren,
    const QByteArray &channelLink = QByteArrayLiteral("http://example.org/"))
{
    // A null channelLink leaves the link element out, while an empty one that is not null still
    // writes an empty link element.
    QByteArray link;
    if (!channelLink.isNull())
        link = "<link>" + channelLink + "</link>";
    return channel("<title>T</title>" + link + "<item>" + itemChildren + "</item>");
}

inline Orvelle::FeedPtr parseBytes(const QByteArray &bytes)
{
    return Orvelle::parse(Orvelle::DocumentSource(bytes, QString()), QString());
}

inline QString documentDump(const Orvelle::FeedPtr &feed)
{
    // A feed that did not parse gives a null string here.
    return feed ? feed->specificDocument()->debugInfo() : QString();
}

} // namespace Rss2Test

#endif
