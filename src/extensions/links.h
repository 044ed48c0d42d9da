#ifndef ORVELLE_EXTENSIONS_LINKS_H
#define ORVELLE_EXTENSIONS_LINKS_H
#include <Orvelle/extensions/extensionvalue.h>

#include <QByteArray>
#include <QList>
#include <QSharedPointer>
#include <QString>

#include <ctime>

namespace Orvelle {

class ExtensionValueAccess;
class Feed;
class FetchInfo;
class Item;
using FeedPtr = QSharedPointer<Feed>;
using ItemPtr = QSharedPointer<Item>;

/// The links between feeds: WebSub hubs and self, paging and archives (RFC 5005), and the
/// threading of comments (RFC 4685).
namespace Links {

/// One link: a target with its relation, from the document (atom:link, an Atom link, a JSON
/// Feed member) or from an HTTP Link header.
class ORVELLE_EXPORT Link
{
public:
    /// A null link.
    Link();
    /// A link to \a href with the relation \a rel (lower case), of MIME type \a type.
    Link(const QString &href, const QString &rel, const QString &type = QString(),
         const QString &title = QString());
    /// Shares the values of \a other.
    Link(const Link &other);
    /// Shares the values of \a other.
    Link &operator=(const Link &other);
    ~Link();

    /// True when the link has no target.
    bool isNull() const;
    /// The target, completed against the base in scope.
    QString href() const;
    /// The relation ("hub", "self", "next", "replies", ...), lower case.
    QString rel() const;
    /// The MIME type of the target; null when not given.
    QString type() const;
    /// The title; null when not given.
    QString title() const;
    /// thr:count of a replies link; -1 when not given.
    int count() const;
    /// thr:updated of a replies link; 0 when not given or unreadable.
    time_t updated() const;
    /// A readable dump.
    QString debugInfo() const;

private:
    friend class Orvelle::ExtensionValueAccess;
    class LinkPrivate;
    QSharedPointer<LinkPrivate> d;
};

/// The links of a feed to itself in other places and times. Null when the feed has none of
/// them (and no fetch gave any).
class ORVELLE_EXPORT FeedLinks : public ExtensionValue
{
public:
    /// Every link below, in document order, the HTTP Link header's first.
    QList<Link> links() const;
    /// The WebSub hubs: those of the HTTP Link header when it names any, else the document's
    /// (JSON Feed: hubs).
    QList<Link> hubs() const;
    /// The feed's own address: the HTTP Link header's, else the document's (JSON Feed:
    /// feed_url).
    Link self() const;
    /// RFC 5005 paging: the first page.
    Link first() const;
    /// The last page.
    Link last() const;
    /// The next page (JSON Feed: next_url).
    Link next() const;
    /// The previous page ("previous", also written "prev").
    Link previous() const;
    /// The current, complete feed of an archive.
    Link current() const;
    /// The archive before this one.
    Link prevArchive() const;
    /// The archive after this one.
    Link nextArchive() const;
    /// fh:complete: the document is the whole list, nothing is left out.
    bool isComplete() const;
    /// fh:archive: the document is an archive that will not change.
    bool isArchive() const;
    /// A readable dump of the links present.
    QString debugInfo() const;
};

/// An entry that this one answers (thr:in-reply-to).
class ORVELLE_EXPORT InReplyTo : public ExtensionValue
{
public:
    /// The id of the entry answered.
    QString ref() const;
    /// Where it can be read; null when not given.
    QString href() const;
    /// The MIME type at href; null when not given.
    QString type() const;
    /// The feed that holds it; null when not given.
    QString source() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// The comments of an item. Null when the item has no threading element.
class ORVELLE_EXPORT Thread : public ExtensionValue
{
public:
    /// thr:total, the number of comments; -1 when not given or not a number.
    int total() const;
    /// The rel="replies" links, with their thr:count and thr:updated.
    QList<Link> replies() const;
    /// The entries this one answers.
    QList<InReplyTo> inReplyTo() const;
    /// A readable dump.
    QString debugInfo() const;
};

/// The feed's links, the document's alone.
ORVELLE_EXPORT FeedLinks feedLinks(const FeedPtr &feed);
/// The feed's links, those of \a fetch (FetchInfo::links()) winning for hub and self.
ORVELLE_EXPORT FeedLinks feedLinks(const FeedPtr &feed, const FetchInfo &fetch);
/// The threading of an item.
ORVELLE_EXPORT Thread thread(const ItemPtr &item);

/// The links of an HTTP Link header value (RFC 8288), one per relation named, in order;
/// targets are returned as written. Malformed parts are skipped.
ORVELLE_EXPORT QList<Link> parseLinkHeader(const QByteArray &value);

} // namespace Links
} // namespace Orvelle
#endif
