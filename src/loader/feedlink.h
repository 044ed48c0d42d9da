#ifndef ORVELLE_LOADER_FEEDLINK_H
#define ORVELLE_LOADER_FEEDLINK_H
#include <Orvelle/core/orvelleglobal.h>

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QUrl>

class QByteArray;

namespace Orvelle {

/// One feed that a web page offers: its address, the MIME type the page declares for it and
/// the title the page gives it.
class ORVELLE_EXPORT FeedLink
{
public:
    FeedLink(); ///< a null link
    /// A link to the feed at \a url, declared with \a type and \a title (either may be null).
    FeedLink(const QUrl &url, const QString &type, const QString &title);
    /// Shares \a other's fields.
    FeedLink(const FeedLink &other);
    /// Shares \a other's fields.
    FeedLink &operator=(const FeedLink &other);
    ~FeedLink();

    bool isNull() const; ///< true for a default-constructed link

    /// The feed's address, resolved against the page's address and its `<base href>`.
    QUrl url() const;
    /// The declared type in lower case without parameters ("application/rss+xml"); null for a
    /// plain anchor to a feed-like file, which declares none.
    QString type() const;
    /// The title attribute with its white space simplified; null when the page gives none.
    QString title() const;

    /// True when address, type and title are equal.
    bool operator==(const FeedLink &other) const;
    /// False when address, type and title are equal.
    bool operator!=(const FeedLink &other) const { return !(*this == other); }

private:
    class FeedLinkPrivate;
    QSharedPointer<FeedLinkPrivate> d;
};

/// Every feed the HTML page \a html announces, in document order: each `<link rel="alternate">`
/// (or `<a>`) of type RSS, Atom, RDF or JSON Feed (and application/json when its title names a
/// feed).
/// When the page announces none, its anchors to files ending in .rss, .rdf or .xml instead.
/// Addresses are resolved against \a pageUrl, the address the page was fetched from (after
/// redirects), and the page's `<base href>`. The page's encoding is taken from a byte order
/// mark, else from \a charset (the charset parameter of the HTTP Content-Type, when known),
/// else from its meta charset; without any, UTF-8 when the bytes are valid UTF-8, else
/// windows-1252. Empty when the page names no feed.
ORVELLE_EXPORT QList<FeedLink> feedLinks(
    const QByteArray &html, const QUrl &pageUrl, const QString &charset = QString());

} // namespace Orvelle

#endif
