// Feed links, first non-empty wins:
//   hubs:  the HTTP Link header's rel="hub" > atom:link (RSS) or link (Atom) rel="hub" >
//          JSON Feed hubs
//   self:  the HTTP Link header's rel="self" > the document's rel="self" > JSON Feed feed_url
//   next:  rel="next" > JSON Feed next_url; previous: rel="previous" > rel="prev"
//   first, last, current, prev-archive, next-archive: the document's link of that rel
//   thread: thr:total, link rel="replies" with thr:count and thr:updated, thr:in-reply-to
#include <Orvelle/extensions/links.h>

#include "core/dump_p.h"
#include "extensions/convert_p.h"
#include "extensions/extensionvalue_p.h"
#include <Orvelle/json/document.h>
#include <Orvelle/json/hub.h>
#include <Orvelle/loader/fetchinfo.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/item.h>

#include <QUrl>

#include <limits>

using namespace Qt::StringLiterals;

namespace Orvelle {

namespace Links {

using Extensions::Node;
using Extensions::Attr;
using Extensions::Vocab;

// The data behind a Link, held through a QSharedPointer, so copies of a Link share one object and
// nothing detaches on a write. A count of -1 means unknown, which keeps it apart from a real count
// of 0; an updated of 0 means no date.
class Link::LinkPrivate
{
public:
    QString href;
    QString rel;
    QString type;
    QString title;
    int count = -1;
    time_t updated = 0;
};

} // namespace Links

// Writes into the shared data, so every copy of the link made earlier would change as well.
// Thread::replies() calls it on a link it has just built, before the link is copied into the
// result list.
void ExtensionValueAccess::setThread(Links::Link &link, int count, time_t updated)
{
    link.d->count = count;
    link.d->updated = updated;
}

namespace Links {

// A default Link still gets its own data, so the getters can use d without a check. It has no href
// and is therefore null; withRel(...).value(0) returns such a link when nothing matches.
Link::Link()
    : d(QSharedPointer<LinkPrivate>::create())
{
}

Link::Link(const QString &href, const QString &rel, const QString &type, const QString &title)
    : d(QSharedPointer<LinkPrivate>::create())
{
    d->href = href;
    d->rel = rel;
    d->type = type;
    d->title = title;
}

Link::Link(const Link &other) = default;
Link &Link::operator=(const Link &other) = default;
Link::~Link() = default;

// The address alone decides: a link with a relation and a title but no href is null.
bool Link::isNull() const
{
    return d->href.isEmpty();
}

QString Link::href() const
{
    return d->href;
}

QString Link::rel() const
{
    return d->rel;
}

QString Link::type() const
{
    return d->type;
}

QString Link::title() const
{
    return d->title;
}

int Link::count() const
{
    return d->count;
}

time_t Link::updated() const
{
    return d->updated;
}

QString Link::debugInfo() const
{
    QString out = Dump::header("Link"_L1);
    Dump::line(out, "href"_L1, href());
    Dump::line(out, "rel"_L1, rel());
    Dump::line(out, "type"_L1, type());
    Dump::line(out, "title"_L1, title());
    // A count of 0 is a known value and is printed; only the negative "unknown" is left out.
    if (count() >= 0)
        Dump::line(out, "count"_L1, QString::number(count()));
    if (updated())
        Dump::line(out, "updated"_L1, QString::number(qint64(updated())));
    return out + Dump::trailer("Link"_L1);
}

namespace {

// The relations that link a feed to itself elsewhere, as feeds write them.
bool isFeedRelation(const QString &rel)
{
    static const QLatin1String relations[] = { "hub"_L1, "self"_L1, "first"_L1, "last"_L1,
        "next"_L1, "previous"_L1, "prev"_L1, "current"_L1, "prev-archive"_L1,
        "next-archive"_L1 };
    for (const QLatin1String relation : relations) {
        if (rel == relation)
            return true;
    }
    return false;
}

// The relation comes from the caller, already normalised, instead of being read from the node
// again, so that later exact comparisons such as the one in withRel() work.
Link linkOf(const Node &node, const QString &rel)
{
    return Link(node.url(Attr::href), rel, node.attribute(Attr::type).trimmed(),
                node.attribute(Attr::title));
}

// The atom:link (RSS) or link (Atom) children with one of the feed relations.
QList<Link> documentLinks(const Node &channel)
{
    QList<Link> result;
    for (const Node &node : channel.children(Vocab::Atom, "link"_L1)) {
        // Normalised before the test, so " Self" is found as "self". The attribute is taken as one
        // relation, not split at spaces as in the HTTP header.
        const QString rel = node.attribute(Attr::rel).trimmed().toLower();
        if (!isFeedRelation(rel))
            continue;
        const Link link = linkOf(node, rel);
        if (!link.isNull())
            result.append(link);
    }
    return result;
}

// Adds the JSON Feed members as links with the relation names the other sources use, so the
// getters of FeedLinks need no separate case for JSON.
QList<Link> jsonLinks(const SpecificDocumentPtr &document)
{
    QList<Link> result;
    // The cast gives a null pointer both for a document of another format and for a null document,
    // so the one check below covers the two.
    const auto *json = dynamic_cast<const JSON::Document *>(document.data());
    if (!json)
        return result;
    const QString feedUrl = json->feedUrl();
    if (!feedUrl.isEmpty())
        result.append(Link(feedUrl, u"self"_s));
    for (const JSON::Hub &hub : json->hubs()) {
        // A hub's type goes into the type field of the link, where the other sources put a media
        // type.
        if (!hub.url().isEmpty())
            result.append(Link(hub.url(), u"hub"_s, hub.type()));
    }
    const QString next = json->nextUrl();
    if (!next.isEmpty())
        result.append(Link(next, u"next"_s));
    return result;
}

// Keeps the order of the input, which lets callers take the first match as the preferred one.
QList<Link> withRel(const QList<Link> &links, QLatin1String rel)
{
    QList<Link> result;
    for (const Link &link : links) {
        if (link.rel() == rel)
            result.append(link);
    }
    return result;
}

} // namespace

// The order of appending is the order of preference: HTTP header, then document, then JSON Feed.
// The getters for a single link take the first match, so changing the order here changes what they
// return. Duplicates stay in the list. The list is built anew on each call, walking the channel's
// links again.
QList<Link> FeedLinks::links() const
{
    QList<Link> result = record()->links;
    result += documentLinks(record()->node());
    result += jsonLinks(record()->document);
    return result;
}

// Hubs from the header replace those of the document instead of joining them: one hub in the
// header and two in the feed give a list of one. Without any in the header, all the hubs found
// elsewhere are returned.
QList<Link> FeedLinks::hubs() const
{
    const QList<Link> header = withRel(record()->links, "hub"_L1);
    if (!header.isEmpty())
        return header;
    return withRel(links(), "hub"_L1);
}

// The first match in the order of links(), or a null Link when there is none; the other getters
// for one relation work the same way.
Link FeedLinks::self() const
{
    return withRel(links(), "self"_L1).value(0);
}

Link FeedLinks::first() const
{
    return withRel(links(), "first"_L1).value(0);
}

Link FeedLinks::last() const
{
    return withRel(links(), "last"_L1).value(0);
}

Link FeedLinks::next() const
{
    return withRel(links(), "next"_L1).value(0);
}

// The spelling outweighs the source: a "previous" in the document is chosen before a "prev" in the
// header. The list is fetched once for both searches, as each links() call reads the document
// again.
Link FeedLinks::previous() const
{
    const QList<Link> all = links();
    const Link previous = withRel(all, "previous"_L1).value(0);
    return previous.isNull() ? withRel(all, "prev"_L1).value(0) : previous;
}

Link FeedLinks::current() const
{
    return withRel(links(), "current"_L1).value(0);
}

Link FeedLinks::prevArchive() const
{
    return withRel(links(), "prev-archive"_L1).value(0);
}

Link FeedLinks::nextArchive() const
{
    return withRel(links(), "next-archive"_L1).value(0);
}

// The presence of the element is the whole signal; its content is not read. isArchive() works
// alike.
bool FeedLinks::isComplete() const
{
    return !record()->node().child(Vocab::History, "complete"_L1).isNull();
}

bool FeedLinks::isArchive() const
{
    return !record()->node().child(Vocab::History, "archive"_L1).isNull();
}

QString FeedLinks::debugInfo() const
{
    QString out = Dump::header("FeedLinks"_L1);
    for (const Link &hub : hubs())
        Dump::line(out, "hub"_L1, hub.href());
    Dump::line(out, "self"_L1, self().href());
    Dump::line(out, "first"_L1, first().href());
    Dump::line(out, "last"_L1, last().href());
    Dump::line(out, "next"_L1, next().href());
    Dump::line(out, "previous"_L1, previous().href());
    Dump::line(out, "current"_L1, current().href());
    Dump::line(out, "prevArchive"_L1, prevArchive().href());
    Dump::line(out, "nextArchive"_L1, nextArchive().href());
    if (isComplete())
        Dump::line(out, "complete"_L1, u"true"_s);
    if (isArchive())
        Dump::line(out, "archive"_L1, u"true"_s);
    return out + Dump::trailer("FeedLinks"_L1);
}

QString InReplyTo::ref() const
{
    return record()->node().attribute(Attr::ref).trimmed();
}

QString InReplyTo::href() const
{
    return record()->node().url(Attr::href);
}

// Empty text, also what is left of an attribute of spaces, is returned as a null string, so
// callers see one form of "no type".
QString InReplyTo::type() const
{
    QString type = record()->node().attribute(Attr::type).trimmed();
    if (type.isEmpty())
        return QString();
    return type;
}

QString InReplyTo::source() const
{
    return record()->node().url(Attr::source);
}

QString InReplyTo::debugInfo() const
{
    QString out = Dump::header("InReplyTo"_L1);
    Dump::line(out, "ref"_L1, ref());
    Dump::line(out, "href"_L1, href());
    Dump::line(out, "type"_L1, type());
    Dump::line(out, "source"_L1, source());
    return out + Dump::trailer("InReplyTo"_L1);
}

// -1 stands for a missing, unreadable, negative or too large number, so 0 still means a thread
// known to have no replies. A number above the int range is not cut down to the maximum.
int Thread::total() const
{
    const QString text = record()->node().childText(Vocab::Thread, "total"_L1);
    const qint64 total = Extensions::toInteger(text, -1);
    return total >= 0 && total <= std::numeric_limits<int>::max() ? int(total) : -1;
}

QList<Link> Thread::replies() const
{
    QList<Link> result;
    // Held const: a range-for over the temporary would detach it, a call even when empty.
    const QList<Node> links = record()->node().children(Vocab::Atom, "link"_L1);
    for (const Node &node : links) {
        if (node.attribute(Attr::rel).trimmed().toLower() != "replies"_L1)
            continue;
        Link link = linkOf(node, u"replies"_s);
        if (link.isNull())
            continue;
        // The count is read as 64 bits and checked before narrowing: "12" gives 12, while a
        // missing attribute, "-3" or a number beyond int gives -1.
        const qint64 count = Extensions::toInteger(node.attribute(Vocab::Thread, "count"_L1), -1);
        ExtensionValueAccess::setThread(link,
                count >= 0 && count <= std::numeric_limits<int>::max() ? int(count) : -1,
                Extensions::toDate(node.attribute(Vocab::Thread, "updated"_L1), false));
        result.append(link);
    }
    return result;
}

QList<InReplyTo> Thread::inReplyTo() const
{
    return ExtensionValueAccess::makeAll<InReplyTo>(
            record()->node().children(Vocab::Thread, "in-reply-to"_L1));
}

QString Thread::debugInfo() const
{
    QString out = Dump::header("Thread"_L1);
    if (total() >= 0)
        Dump::line(out, "total"_L1, QString::number(total()));
    for (const Link &link : replies())
        out += link.debugInfo();
    for (const InReplyTo &reply : inReplyTo())
        out += reply.debugInfo();
    return out + Dump::trailer("Thread"_L1);
}

FeedLinks feedLinks(const FeedPtr &feed)
{
    return feedLinks(feed, FetchInfo());
}

FeedLinks feedLinks(const FeedPtr &feed, const FetchInfo &fetch)
{
    // A null feed leads to a null document here, so the lines below need no case of their own for
    // it.
    const SpecificDocumentPtr document = feed ? feed->specificDocument() : SpecificDocumentPtr();
    FeedLinks links = ExtensionValueAccess::make<FeedLinks>({ Extensions::channelNode(document) },
                                                            document);
    // A reference, not a copy: the header links appended through it have to show up in
    // links.links() further down.
    auto &record = ExtensionValueAccess::record(links);
    const QUrl base = fetch.finalUrl();
    for (const Link &link : fetch.links()) {
        // The header's targets are relative to the address the answer came from.
        const QString href = base.isValid() ? base.resolved(QUrl(link.href())).toString()
                                            : link.href();
        record.links.append(Link(href, link.rel(), link.type(), link.title()));
    }
    // Has to follow the loop, since links() reads the header links just stored; set earlier, a
    // feed whose links stand only in the header would be marked null.
    record.null = links.links().isEmpty() && !links.isComplete() && !links.isArchive();
    return links;
}

// The value counts as null when the item has no replies link, no thr:total and no thr:in-reply-to.
// The link needs its own loop because its rel attribute must be looked at, not just its name. The
// address is not checked here as replies() does, so a value that is not null can still have an
// empty list of replies.
Thread thread(const ItemPtr &item)
{
    const Node node = Extensions::itemNode(item);
    Thread value = ExtensionValueAccess::make<Thread>(node);
    bool hasReplies = false;
    const QList<Node> links = node.children(Vocab::Atom, "link"_L1);
    for (const Node &link : links)
        hasReplies = hasReplies || link.attribute(Attr::rel).trimmed().toLower() == "replies"_L1;
    ExtensionValueAccess::record(value).null =
            !hasReplies && !node.hasChildIn({ Vocab::Thread }, { "total"_L1, "in-reply-to"_L1 });
    return value;
}

// One pass with the index i, which each branch moves forward, so malformed input ends the loop
// too. For <a>; rel="hub self", <b>; rel=next the result is three links: a as hub, a as self, b as
// next.
QList<Link> parseLinkHeader(const QByteArray &value)
{
    // link-value = "<" URI-Reference ">" *( ";" link-param ), separated by commas; a comma
    // may stand inside a quoted parameter and inside the brackets.
    QList<Link> result;
    // Latin-1 maps each byte to one character, so no byte can make the decoding fail.
    const QString text = QString::fromLatin1(value);
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        // Also swallows empty list entries, as in ", ,", and the comma at which the previous entry
        // stopped.
        while (i < n && (text.at(i) == u',' || text.at(i).isSpace()))
            ++i;
        if (i >= n)
            break;
        if (text.at(i) != u'<') {
            // Not a link: skip to the next comma outside quotes.
            bool quoted = false;
            while (i < n && (quoted || text.at(i) != u',')) {
                if (text.at(i) == u'"')
                    quoted = !quoted;
                ++i;
            }
            continue;
        }
        // Searching for the bracket directly makes commas and semicolons inside it part of the
        // target. Without a closing bracket the rest cannot be divided, so parsing stops and the
        // links found so far are returned.
        const qsizetype close = text.indexOf(u'>', i + 1);
        if (close < 0)
            break;
        const QString target = text.mid(i + 1, close - i - 1).trimmed();
        i = close + 1;
        QStringList rels;
        QString type;
        QString title;
        // Parameters up to the next comma outside quotes.
        while (i < n && text.at(i) != u',') {
            // Steps over whatever stands between parameters, such as the space before a semicolon
            // or stray text after a closing quote.
            if (text.at(i) != u';') {
                ++i;
                continue;
            }
            ++i;
            const qsizetype nameStart = i;
            // The name may end without an equals sign; the parameter then has a null value and the
            // cursor rests on the semicolon or comma for the loop above.
            while (i < n && text.at(i) != u'=' && text.at(i) != u';' && text.at(i) != u',')
                ++i;
            const QString name = text.mid(nameStart, i - nameStart).trimmed().toLower();
            QString paramValue;
            if (i < n && text.at(i) == u'=') {
                ++i;
                while (i < n && text.at(i) == u' ')
                    ++i;
                if (i < n && text.at(i) == u'"') {
                    ++i;
                    // A backslash takes the next character literally, so \" puts a quote into the
                    // value without ending it. A backslash at the very end of the text is kept as
                    // it is, and a quote that is never closed runs to the end.
                    while (i < n && text.at(i) != u'"') {
                        if (text.at(i) == u'\\' && i + 1 < n)
                            ++i;
                        paramValue += text.at(i);
                        ++i;
                    }
                    if (i < n)
                        ++i;
                } else {
                    const qsizetype valueStart = i;
                    while (i < n && text.at(i) != u';' && text.at(i) != u',')
                        ++i;
                    paramValue = text.mid(valueStart, i - valueStart).trimmed();
                }
            }
            // The first occurrence of a parameter counts (RFC 8288, 3.3).
            if (name == "rel"_L1 && rels.isEmpty())
                rels = paramValue.toLower().split(u' ', Qt::SkipEmptyParts);
            else if (name == "type"_L1 && type.isNull())
                type = paramValue;
            else if (name == "title"_L1 && title.isNull())
                title = paramValue;
        }
        // Tested only now, because the parameters had to be read first to bring the cursor to the
        // next comma.
        if (target.isEmpty())
            continue;
        // Each relation gets a Link of its own with the same target, type and title, as the
        // getters compare rel as a single word. An entry without a rel parameter adds nothing.
        for (const QString &rel : std::as_const(rels))
            result.append(Link(target, rel, type, title));
    }
    return result;
}

} // namespace Links
} // namespace Orvelle
