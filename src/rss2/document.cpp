/*
 * Reads an RSS 2.0 channel through a wrapper on its element. Accessors look for the plain RSS
 * child, and several fall back to a Dublin Core one when it is missing. The channel link, the two
 * item text formats and the extension data are kept in a private record that all copies of a
 * document share. items() hands one such copy to the items it makes, so what one item causes to be
 * worked out serves the others. completeInChannel() finds the channel from any element inside it
 * and uses its link as a base.
 */
#include "rss2/document_p.h"

#include "core/children_p.h"
#include "core/elementref_p.h"
#include <Orvelle/core/constants.h>
#include "core/dump_p.h"
#include <Orvelle/core/documentvisitor.h>
#include <Orvelle/core/tools.h>
#include "core/markupwriter_p.h"
#include "core/oncecache_p.h"
#include "core/uri_p.h"
#include "rss2/category_p.h"
#include "rss2/cloud_p.h"
#include "rss2/elements_p.h"
#include "rss2/image_p.h"
#include "rss2/item_p.h"
#include "rss2/textinput_p.h"

#include <QDomDocument>
#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle::RSS2 {

namespace {

// Channel children that the accessors consume, or that carry nothing worth passing on
// (skipDays, skipHours, ttl, generator, docs). category is left out on purpose: it reaches
// callers through the additional properties as well.
const QList<ElementName> &handledChannelElements()
{
    // unhandledElements() passes on the children that are not named here. A child that gets an
    // accessor of its own has to be added, or callers receive it twice. Both spellings of the text
    // input are listed because textInput() accepts either.
    static const QList<ElementName> names = {
        { QString(), u"title"_s },
        { QString(), u"link"_s },
        { QString(), u"description"_s },
        { QString(), u"language"_s },
        { QString(), u"copyright"_s },
        { QString(), u"managingEditor"_s },
        { QString(), u"webMaster"_s },
        { QString(), u"pubDate"_s },
        { QString(), u"lastBuildDate"_s },
        { QString(), u"skipDays"_s },
        { QString(), u"skipHours"_s },
        { QString(), u"item"_s },
        { QString(), u"textinput"_s },
        { QString(), u"textInput"_s },
        { QString(), u"image"_s },
        { QString(), u"ttl"_s },
        { QString(), u"generator"_s },
        { QString(), u"docs"_s },
        { QString(), u"cloud"_s },
        { dublinCoreNamespace(), u"language"_s },
        { dublinCoreNamespace(), u"rights"_s },
        { dublinCoreNamespace(), u"date"_s },
    };
    return names;
}

// How the items write one of their texts; found once per document.
struct ItemTextFormat
{
    bool isCDATA = false;
    bool containsMarkup = false;
};

// The first item decides CDATA, the first ten together decide markup: one plain title says
// little about a feed that uses markup elsewhere. `name` is the item child read (title,
// description); the items are walked as written, without building them.
ItemTextFormat analyseItems(const ElementRef &channel, QStringView name)
{
    ItemTextFormat format;
    QString texts;
    int count = 0;
    // The limit is ten items, not ten children: other elements are skipped before the count goes
    // up.
    for (ElementRef item = channel.firstChildElement(); !item.isNull() && count < 10;
         item = item.nextSiblingElement()) {
        if (item.localName() != u"item" || !item.namespaceUri().isEmpty())
            continue;
        const ElementRef text = item.firstChildElement(QStringView(), name);
        // An item counts even if it lacks this child, so a later item never decides the CDATA flag
        // in place of the first.
        if (count++ == 0)
            format.isCDATA = text.opensWithCdata();
        texts += textOrInlineMarkup(text);
    }
    // A channel without items keeps both flags false.
    if (count > 0)
        format.containsMarkup = stringContainsMarkup(texts);
    return format;
}

void reportFormat(const ItemTextFormat &format, bool *isCDATA, bool *containsMarkup)
{
    // Either pointer may be null when the caller wants only the other answer.
    if (isCDATA)
        *isCDATA = format.isCDATA;
    if (containsMarkup)
        *containsMarkup = format.containsMarkup;
}

} // namespace

// The record shared by all copies of a document. A result stored through one copy is seen by the
// others, and it is not renewed if the element changes afterwards.
class Document::DocumentPrivate
{
public:
    OnceCache<ItemTextFormat> descriptionFormat; // cache of itemDescriptionFormat()
    OnceCache<ItemTextFormat> titleFormat; // cache of itemTitleFormat()
    // Every item with a relative link asks for the channel link; without the cache a channel
    // lacking <link> would be walked once per item.
    OnceCache<QString> link;
    OnceCache<std::shared_ptr<const void>> extensions;
};

Document::Document(const QDomElement &channel)
    : ElementWrapper(channel)
    , d(new DocumentPrivate)
{
}

Document::Document(const ElementWrapper &channel)
    : ElementWrapper(channel)
    , d(new DocumentPrivate)
{
}

Document::Document(const Document &other) = default;

std::shared_ptr<const void>
Document::extensionCache(const std::function<std::shared_ptr<const void>()> &build) const
{
    // There is one slot and its pointer carries no type, so all callers have to agree on what it
    // points to. Once it is filled, the build function of a later call is not used.
    return d->extensions.get(build);
}
Document &Document::operator=(const Document &other) = default;
Document::~Document() = default;

Document Document::fromDomDocument(const QDomDocument &document)
{
    // By tag name, which is the local name in a tree built with namespaces: elements only, so
    // that a processing instruction of either name before them does not hide them.
    const QDomElement root = document.documentElement();
    // Any other root gives a document on a null element, for which isValid() is false.
    if (root.tagName() != u"rss")
        return Document(QDomElement());
    QDomElement channel = root.firstChildElement();
    // Elements before the channel are stepped over. If there is none, the loop ends on a null
    // element, and the document is invalid in the same way as for a wrong root.
    while (!channel.isNull() && channel.tagName() != u"channel")
        channel = channel.nextSiblingElement();
    return Document(channel);
}

QString Document::title() const
{
    const ElementRef channel = ElementRef::of(*this);
    const QString title = textOrInlineMarkup(channel.firstChildElement(QStringView(), u"title"));
    // Only a null title falls back to dc:title; one that is empty but not null is kept.
    return title.isNull() ? childText(channel, dublinCoreNamespace(), u"title") : title;
}

QString Document::link() const
{
    return d->link.get([this] {
        const QString link = childText(ElementRef::of(*this), QStringView(), u"link");
        // An empty link is returned unresolved. Resolving an empty reference yields the base
        // itself, which would make a channel without a link appear to have one.
        return link.isEmpty() ? link : completeURI(link);
    });
}

QString Document::description() const
{
    const ElementRef channel = ElementRef::of(*this);
    QString description
        = textOrInlineMarkup(channel.firstChildElement(QStringView(), u"description"));
    if (description.isNull())
        description = childText(channel, dublinCoreNamespace(), u"description");
    // Tested before normalize(), so that a description missing in both forms is returned as null.
    if (description.isNull())
        return QString();
    return normalize(description);
}

QString Document::language() const
{
    const ElementRef channel = ElementRef::of(*this);
    const QString language = childText(channel, QStringView(), u"language");
    // The channel's own element wins even when its text is empty, as long as it is not null.
    if (!language.isNull())
        return language;
    return childText(channel, dublinCoreNamespace(), u"language");
}

QString Document::copyright() const
{
    const ElementRef channel = ElementRef::of(*this);
    const QString copyright = childText(channel, QStringView(), u"copyright");
    if (!copyright.isNull())
        return copyright;
    return childText(channel, dublinCoreNamespace(), u"rights");
}

QString Document::managingEditor() const
{
    return childText(ElementRef::of(*this), QStringView(), u"managingEditor");
}

QString Document::webMaster() const
{
    return childText(ElementRef::of(*this), QStringView(), u"webMaster");
}

time_t Document::pubDate() const
{
    const ElementRef channel = ElementRef::of(*this);
    // The Dublin Core date is passed as a function, so the second child is looked up only if the
    // helper asks for it. The capture by reference is good only during this call.
    return pubDateOrDublinCoreDate(childText(channel, QStringView(), u"pubDate"), [&channel] {
        return childText(channel, dublinCoreNamespace(), u"date");
    });
}

time_t Document::lastBuildDate() const
{
    // Unlike pubDate(), this has no Dublin Core fallback.
    return parseDate(childText(ElementRef::of(*this), QStringView(), u"lastBuildDate"), RFCDate);
}

QList<Category> Document::categories() const
{
    const ElementRef channel = ElementRef::of(*this);
    const QList<ElementRef> categories = channel.childElements(QStringView(), u"category");
    // The two kinds are never merged: with one category element and three dc:subject elements, the
    // result has one entry.
    if (!categories.isEmpty())
        return wrappedRefs<Category>(categories);
    return wrappedRefs<Category>(channel.childElements(dublinCoreNamespace(), u"subject"));
}

Cloud Document::cloud() const
{
    return Cloud(ElementRef::of(*this).firstChildElement(QStringView(), u"cloud").wrapper());
}

Image Document::image() const
{
    return Image(ElementRef::of(*this).firstChildElement(QStringView(), u"image").wrapper());
}

TextInput Document::textInput() const
{
    const ElementRef channel = ElementRef::of(*this);
    // The camel-case spelling is tried first and wins if a channel has both.
    ElementRef element = channel.firstChildElement(QStringView(), u"textInput");
    if (element.isNull())
        element = channel.firstChildElement(QStringView(), u"textinput"); // RSS 0.91 spelling
    return TextInput(element.wrapper());
}

QList<Item> Document::items() const
{
    // The list is built anew on each call; only the analyses behind the items are cached.
    const QList<ElementRef> elements = ElementRef::of(*this).childElements(QStringView(), u"item");
    QList<Item> result;
    result.reserve(elements.size());
    // One copy for all items of this call; it shares the analyses cache with this document.
    const QSharedPointer<Document> document = QSharedPointer<Document>::create(*this);
    for (const ElementRef &element : elements)
        result.append(Item(element.wrapper(), document));
    return result;
}

QList<QDomElement> Document::unhandledElements() const
{
    return unhandledChildren(element(), handledChannelElements());
}

void Document::itemTitleFormat(bool *isCDATA, bool *containsMarkup) const
{
    // Titles and descriptions have separate caches, since a feed may write plain titles beside
    // descriptions with markup. Asking for one does not walk the items for the other.
    const ItemTextFormat format = d->titleFormat.get(
        [this] { return analyseItems(ElementRef::of(*this), u"title"); });
    reportFormat(format, isCDATA, containsMarkup);
}

void Document::itemDescriptionFormat(bool *isCDATA, bool *containsMarkup) const
{
    const ItemTextFormat format = d->descriptionFormat.get(
        [this] { return analyseItems(ElementRef::of(*this), u"description"); });
    reportFormat(format, isCDATA, containsMarkup);
}

QString completeInChannel(const ElementWrapper &context, const QString &uri)
{
    if (uri.isEmpty())
        return uri;
    // An absolute URI needs no base, so the search for the channel is skipped.
    if (uriHasScheme(uri))
        return resolveUri(QString(), uri);
    // The walk starts at the context itself, so a channel passed in is its own result. It ends on
    // a null reference when no ancestor is a channel.
    ElementRef channel = ElementRef::of(context);
    while (!channel.isNull() && channel.localName() != u"channel")
        channel = channel.parent();
    if (!channel.isNull()) {
        const QString channelLink = Document(channel.wrapper()).link();
        // Only a link with a scheme can serve as a base. With a channel link that ends in
        // "/news/", the URI "a.html" becomes an address ending in "/news/a.html". A link that is
        // still relative leaves the work to the context's own base below.
        if (uriHasScheme(channelLink))
            return resolveUri(channelLink, uri);
    }
    return context.completeURI(uri);
}

bool Document::accept(DocumentVisitor *visitor)
{
    return visitor->visitRSS2Document(this);
}

bool Document::isValid() const
{
    // Valid means only that there is a channel element; its children are not looked at.
    return !isNull();
}

QString Document::debugInfo() const
{
    QString info = Dump::header("Document"_L1);
    Dump::line(info, "title"_L1, title());
    Dump::line(info, "description"_L1, description());
    Dump::line(info, "link"_L1, link());
    Dump::line(info, "language"_L1, language());
    Dump::line(info, "copyright"_L1, copyright());
    Dump::line(info, "managingEditor"_L1, managingEditor());
    Dump::line(info, "webMaster"_L1, webMaster());
    Dump::line(info, "pubDate"_L1, dateTimeToString(pubDate()));
    Dump::line(info, "lastBuildDate"_L1, dateTimeToString(lastBuildDate()));
    // The nested objects follow the channel's own fields, each with a dump of its own, and the
    // items come last.
    Dump::value(info, textInput());
    Dump::value(info, cloud());
    Dump::value(info, image());
    Dump::values(info, categories());
    Dump::values(info, items());
    info += Dump::trailer("Document"_L1);
    return info;
}

} // namespace Orvelle::RSS2
