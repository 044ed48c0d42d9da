/*
 * Turns the child elements of one feed item into its texts, links, dates and lists. The first
 * access to a child builds an index of the children by kind, with itemKind() as the classifier,
 * and the getters then look their elements up there. The index, the publication date and the
 * extension data live in a private object that copies of the item share. Title and description
 * also ask the channel document for format flags, and links are completed with the channel link;
 * without a document, raw texts and the xml:base in scope serve instead.
 */
#include "rss2/item_p.h"

#include "core/childindex_p.h"
#include "core/children_p.h"
#include "core/elementref_p.h"
#include "core/markupwriter_p.h"
#include "core/oncecache_p.h"
#include "core/uri_p.h"
#include <Orvelle/core/constants.h>
#include "core/dump_p.h"
#include <Orvelle/core/specificitemvisitor.h>
#include <Orvelle/core/tools.h>
#include "rss2/category_p.h"
#include "rss2/document_p.h"
#include "rss2/elements_p.h"
#include "rss2/enclosure_p.h"
#include "rss2/source_p.h"

#include <QDomElement>
#include <QStringView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Orvelle::RSS2 {

namespace {

// Children that Item's accessors consume. expirationDate and rating have no accessor but are
// never reported either.
constexpr ChildKindSet handledItemElements = childKindSet({
    ItemChild::Title,
    ItemChild::Link,
    ItemChild::Description,
    ItemChild::PubDate,
    ItemChild::ExpirationDate,
    ItemChild::Rating,
    ItemChild::Source,
    ItemChild::Guid,
    ItemChild::Comments,
    ItemChild::Author,
    ItemChild::DublinCoreDate,
});

// Kind of a child in no namespace. The match is case-sensitive: "pubDate" is known, "pubdate" is
// Other. A new name must go under the case of its exact length, or it is never compared.
ItemChild plainKind(QStringView name)
{
    // Lengths first: most names are told apart without looking at a character.
    switch (name.size()) {
    case 4:
        if (name == u"link")
            return ItemChild::Link;
        if (name == u"guid")
            return ItemChild::Guid;
        break;
    case 5:
        if (name == u"title")
            return ItemChild::Title;
        break;
    case 6:
        if (name == u"author")
            return ItemChild::Author;
        if (name == u"source")
            return ItemChild::Source;
        if (name == u"rating")
            return ItemChild::Rating;
        break;
    case 7:
        if (name == u"pubDate")
            return ItemChild::PubDate;
        break;
    case 8:
        if (name == u"category")
            return ItemChild::Category;
        if (name == u"comments")
            return ItemChild::Comments;
        break;
    case 9:
        if (name == u"enclosure")
            return ItemChild::Enclosure;
        break;
    case 11:
        if (name == u"description")
            return ItemChild::Description;
        break;
    case 14:
        if (name == u"expirationDate")
            return ItemChild::ExpirationDate;
        break;
    default:
        break;
    }
    return ItemChild::Other;
}

// Classifies one child for the index. The same local name can mean different things: "comments" is
// Comments in no namespace, SlashComments in the slash namespace and Other in the Atom one. A
// known namespace with an unlisted name also ends at Other.
ItemChild itemKind(QStringView ns, QStringView name)
{
    if (name.isEmpty())
        return ItemChild::Other; // a tree built without namespaces: no name matches
    if (ns.isEmpty())
        return plainKind(name);
    // Statics, so that the strings are built once, when the first namespaced child turns up, and
    // not again for each child.
    static const QString dublinCore = dublinCoreNamespace();
    static const QString content = contentNameSpace();
    static const QString xhtml = xhtmlNamespace();
    static const QString atom = Atom::atom1Namespace();
    static const QString itunes = itunesNamespace();
    static const QString slash = slashNamespace();
    static const QString commentApi = commentApiNamespace();
    static const QString terms = dublinCoreTermsNamespace();
    if (ns == dublinCore) {
        if (name == u"date")
            return ItemChild::DublinCoreDate;
        if (name == u"creator")
            return ItemChild::DublinCoreCreator;
        if (name == u"title")
            return ItemChild::DublinCoreTitle;
        if (name == u"description")
            return ItemChild::DublinCoreDescription;
        if (name == u"subject")
            return ItemChild::DublinCoreSubject;
        if (name == u"language")
            return ItemChild::DublinCoreLanguage;
    } else if (ns == terms) {
        if (name == u"issued")
            return ItemChild::TermsIssued;
        if (name == u"created")
            return ItemChild::TermsCreated;
        if (name == u"modified")
            return ItemChild::TermsModified;
    } else if (ns == content) {
        if (name == u"encoded")
            return ItemChild::ContentEncoded;
    } else if (ns == xhtml) {
        if (name == u"body")
            return ItemChild::XhtmlBody;
        if (name == u"div")
            return ItemChild::XhtmlDiv;
    } else if (ns == atom) {
        if (name == u"updated")
            return ItemChild::AtomUpdated;
    } else if (ns == itunes) {
        if (name == u"duration")
            return ItemChild::ItunesDuration;
    } else if (ns == slash) {
        if (name == u"comments")
            return ItemChild::SlashComments;
    } else if (ns == commentApi) {
        // The two spellings are separate kinds, so asking for one does not find the other.
        if (name == u"commentRss")
            return ItemChild::CommentRss;
        if (name == u"commentRSS")
            return ItemChild::CommentRSS;
        if (name == u"comment")
            return ItemChild::Comment;
    }
    return ItemChild::Other;
}

// True for a relative reference that states its starting point. "//host/x" counts through its
// first slash; "post/1" and ".hidden/x" do not count, since a leading dot needs a slash after it
// or must be the whole link.
bool startsItsOwnWay(QStringView link)
{
    return link.startsWith(u'/') || link.startsWith(u'?') || link.startsWith(u'#')
        || link.startsWith(u"../") || link.startsWith(u"./") || link == u".." || link == u".";
}

} // namespace

// State shared through d: copying an item copies only the pointer, so what one copy has cached
// serves the others.
class Item::ItemPrivate
{
public:
    // May be null, so each use has to check it first. The shared pointer keeps the channel
    // document alive as long as the item needs it.
    QSharedPointer<Document> document;
    // Shared by the copies of the item (its mapping and enclosures read it too).
    OncePointer<ChildIndex<ItemChild>> children;
    // Untyped, so that the item can keep the data without knowing the type. The readers that store
    // and fetch it must agree on what it is.
    OnceCache<std::shared_ptr<const void>> extensions;
    // The mapping reads it twice: as the published date, and as the updated one's fallback.
    OnceCache<time_t> pubDate;
};

// Each construction makes a new private object: two items built separately on the same element
// share no caches, only copies do.
Item::Item(const QDomElement &element, const QSharedPointer<Document> &document)
    : ElementWrapper(element)
    , d(QSharedPointer<ItemPrivate>::create())
{
    d->document = document;
}

Item::Item(const ElementWrapper &element, const QSharedPointer<Document> &document)
    : ElementWrapper(element)
    , d(QSharedPointer<ItemPrivate>::create())
{
    d->document = document;
}

Item::Item(const Item &other) = default;

std::shared_ptr<const void>
Item::channelExtensionCache(const std::function<std::shared_ptr<const void>()> &build) const
{
    // Without a document, build runs again at each call, so callers cannot count on getting the
    // same object twice.
    return d->document ? d->document->extensionCache(build) : build();
}

std::shared_ptr<const void>
Item::extensionCache(const std::function<std::shared_ptr<const void>()> &build) const
{
    return d->extensions.get(build);
}
Item &Item::operator=(const Item &other) = default;
Item::~Item() = default;

// Takes one of three routes: a title with child elements is returned as markup, an item without a
// document gives its raw text, and the rest is normalised. The Dublin Core title steps in only for
// a null raw title, not for an empty one.
QString Item::title() const
{
    // Inline markup is HTML already: the channel's guess is for texts.
    const ElementRef element = child(ItemChild::Title);
    if (element.hasChildElement())
        return textOrInlineMarkup(element);
    if (!d->document) {
        const QString raw = rawTitle();
        return raw.isNull() ? childText(ItemChild::DublinCoreTitle) : raw;
    }
    bool isCDATA = false;
    bool containsMarkup = false;
    // The flags come from the document, so the titles of a channel are normalised alike, a Dublin
    // Core title included.
    d->document->itemTitleFormat(&isCDATA, &containsMarkup);
    const QString raw = rawTitle();
    return normalize(raw.isNull() ? childText(ItemChild::DublinCoreTitle) : raw, isCDATA,
                     containsMarkup);
}

QString Item::rawTitle() const
{
    return textOrInlineMarkup(child(ItemChild::Title));
}

QString Item::link() const
{
    const QString link = childText(ItemChild::Link);
    if (link.isEmpty())
        return QString();
    // A plain relative path is joined onto the channel link as written, which is what feeds
    // that write "post/1" under "http://host/blog" mean. A reference that says where it starts
    // is resolved: "/x" restarts at the host, "../x" climbs, "?q" and "#f" keep the path.
    if (d->document && !uriHasScheme(link) && !startsItsOwnWay(link)) {
        const QString channelLink = d->document->link();
        // A channel path of "/blog" or "/blog/" gives "/blog/post/1" for "post/1" either way.
        // Standard resolution against "/blog" would replace the last segment and give "/post/1".
        if (!channelLink.isEmpty())
            return channelLink + (channelLink.endsWith(u'/') ? u""_s : u"/"_s) + link;
    }
    // Reached by links with a scheme, by references that state their start, and by plain paths
    // when no channel link is known.
    return completeURL(link);
}

QString Item::completeURL(const QString &uri) const
{
    if (uri.isEmpty())
        return uri;
    // Resolved against no base, with the wrapper's shortcut for plain web addresses.
    if (uriHasScheme(uri))
        return completeURI(uri);
    // There is no joining as in link(): a plain relative path goes through resolution like any
    // other reference.
    return resolveUri(base(), uri);
}

QString Item::base() const
{
    // The channel link is the base RSS feeds mean; where there is none, the xml:base in scope
    // and the document's address.
    const QString channelLink = d->document ? d->document->link() : QString();
    // A channel link without a scheme cannot serve as a base, so xmlBase() takes over, although
    // link() still joins plain paths onto such a channel link.
    return uriHasScheme(channelLink) ? channelLink : xmlBase();
}

// Follows the same three routes as title(), with the document's flags for descriptions, which are
// separate from those for titles.
QString Item::description() const
{
    const ElementRef element = child(ItemChild::Description);
    if (element.hasChildElement())
        return textOrInlineMarkup(element);
    if (!d->document) {
        const QString raw = rawDescription();
        return raw.isNull() ? childText(ItemChild::DublinCoreDescription) : raw;
    }
    bool isCDATA = false;
    bool containsMarkup = false;
    d->document->itemDescriptionFormat(&isCDATA, &containsMarkup);
    const QString raw = rawDescription();
    return normalize(raw.isNull() ? childText(ItemChild::DublinCoreDescription) : raw, isCDATA,
                     containsMarkup);
}

QString Item::rawDescription() const
{
    return textOrInlineMarkup(child(ItemChild::Description));
}

// The first element present decides, even when it is empty: an empty content:encoded gives an
// empty text and the XHTML elements are not tried.
QString Item::content() const
{
    if (isNull())
        return QString();
    // Only the first of each is used.
    const ElementRef encoded = child(ItemChild::ContentEncoded);
    if (!encoded.isNull())
        return encoded.text().trimmed();
    const ElementRef body = child(ItemChild::XhtmlBody);
    // XHTML content is real elements in the tree, so the children are written out as XML, without
    // the body tag itself. Encoded content holds its markup as text and is read as text above.
    if (!body.isNull())
        return Orvelle::childNodesAsXML(body).trimmed();
    const ElementRef div = child(ItemChild::XhtmlDiv);
    if (!div.isNull())
        return Orvelle::childNodesAsXML(div).trimmed();
    return QString();
}

QList<Category> Item::categories() const
{
    return wrappedRefs<Category>(children().all(categoryKind()));
}

// The two kinds are never mixed: one category element next to three dc:subject elements gives one
// category. With neither present the answer is DublinCoreSubject, and categories() is empty.
ItemChild Item::categoryKind() const
{
    // One category per dc:subject element, as written: a feed that gives both means the same.
    return children().first(ItemChild::Category).isNull() ? ItemChild::DublinCoreSubject
                                                          : ItemChild::Category;
}

QString Item::comments() const
{
    return childText(ItemChild::Comments);
}

QString Item::author() const
{
    const QString author = childText(ItemChild::Author);
    // Tests for null, not for empty: the creator stands in only for an author that is absent.
    if (!author.isNull())
        return author;
    return childText(ItemChild::DublinCoreCreator);
}

QList<Enclosure> Item::enclosures() const
{
    return wrappedRefs<Enclosure>(children().all(ItemChild::Enclosure));
}

QString Item::guid() const
{
    return childText(ItemChild::Guid);
}

// The comparison is case-sensitive, so "False" or "0" leaves the result true, as does a guid
// without the attribute.
bool Item::isGuidPermaLink() const
{
    const ElementRef guid = child(ItemChild::Guid);
    if (guid.isNull())
        return true;
    // The attribute defaults to true; only the exact word turns it off.
    return guid.attribute(u"isPermaLink"_s) != "false"_L1;
}

time_t Item::pubDate() const
{
    return d->pubDate.get([this] {
        // The inner function runs only when there is no pubDate. It returns the first text present
        // without checking that it parses, so an unreadable dc:date gives 0 even beside a good
        // dcterms:issued.
        return pubDateOrDublinCoreDate(childText(ItemChild::PubDate), [this] {
            for (const ItemChild kind :
                 { ItemChild::DublinCoreDate, ItemChild::TermsIssued, ItemChild::TermsCreated }) {
                const QString text = childText(kind);
                if (!text.isNull())
                    return text;
            }
            return QString();
        });
    });
}

// Unlike pubDate(), this is parsed at each call and tries no other element.
time_t Item::modifiedDate() const
{
    return parseDate(childText(ItemChild::TermsModified), ISODate);
}

QString Item::language() const
{
    return childText(ItemChild::DublinCoreLanguage);
}

Source Item::source() const
{
    return Source(child(ItemChild::Source).wrapper());
}

// What counts as handled is the set at the top, not whether a getter exists: category, enclosure
// and dc:creator have getters but are not in it. A new getter therefore does not change this list
// by itself.
QList<QDomElement> Item::unhandledElements() const
{
    return domElements(children().unhandled(handledItemElements));
}

// Built on first use. The reference points into the shared private object, so it must not be kept
// after the last copy of the item is gone.
const ChildIndex<ItemChild> &Item::children() const
{
    return d->children.get(
        [this] { return ChildIndex<ItemChild>(ElementRef::of(*this), itemKind); });
}

ElementRef Item::child(ItemChild kind) const
{
    return children().first(kind);
}

QString Item::childText(ItemChild kind) const
{
    return children().first(kind).trimmedText();
}

// Walks the children of all kinds, so the cost grows with the whole item and not with the number
// of matches.
qsizetype Item::childCount(ItemChild kind) const
{
    const auto &all = children().children();
    return std::count_if(all.cbegin(), all.cend(),
                         [kind](const ChildIndex<ItemChild>::Child &child) { return child.kind == kind; });
}

void Item::forEachChild(ItemChild kind,
                        const std::function<void(const ElementRef &)> &visit) const
{
    for (const ChildIndex<ItemChild>::Child &child : children().children()) {
        // An empty visit function throws here, but only once a child matches.
        if (child.kind == kind)
            visit(child.element);
    }
}

// Lets the visitor choose by type and passes its answer back. The visitor is used unchecked and
// must not be null.
bool Item::accept(SpecificItemVisitor *visitor)
{
    return visitor->visitRSS2Item(this);
}

// Goes through the public getters, so it shows normalised texts and completed links, and it fills
// the caches on the way.
QString Item::debugInfo() const
{
    QString info = Dump::header("Item"_L1);
    Dump::line(info, "title"_L1, title());
    Dump::line(info, "link"_L1, link());
    Dump::line(info, "description"_L1, description());
    Dump::line(info, "content"_L1, content());
    Dump::line(info, "author"_L1, author());
    Dump::line(info, "comments"_L1, comments());
    Dump::line(info, "pubDate"_L1, dateTimeToString(pubDate()));
    Dump::line(info, "guid"_L1, guid());
    // Also written for an item without a guid, because the default is true.
    if (isGuidPermaLink())
        Dump::line(info, "guid is PL"_L1, u"true"_s);
    Dump::value(info, source());
    Dump::values(info, categories());
    Dump::values(info, enclosures());
    info += Dump::trailer("Item"_L1);
    return info;
}

} // namespace Orvelle::RSS2
