#include "rss2/document_p.h"

#include "core/children_p.h"
#include "core/domtext_p.h"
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
// little about a feed that uses markup elsewhere.
ItemTextFormat analyseItems(
    const QList<Item> &items, ItemChild kind, QString (Item::*raw)() const)
{
    ItemTextFormat format;
    if (items.isEmpty())
        return format;
    const QDomElement first = items.first().child(kind);
    format.isCDATA = firstContentChild(first).isCDATASection();
    QString texts;
    const qsizetype n = qMin<qsizetype>(items.size(), 10);
    for (qsizetype i = 0; i < n; ++i)
        texts += (items.at(i).*raw)();
    format.containsMarkup = stringContainsMarkup(texts);
    return format;
}

void reportFormat(const ItemTextFormat &format, bool *isCDATA, bool *containsMarkup)
{
    if (isCDATA)
        *isCDATA = format.isCDATA;
    if (containsMarkup)
        *containsMarkup = format.containsMarkup;
}

} // namespace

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

Document::Document(const Document &other) = default;

std::shared_ptr<const void>
Document::extensionCache(const std::function<std::shared_ptr<const void>()> &build) const
{
    return d->extensions.get(build);
}
Document &Document::operator=(const Document &other) = default;
Document::~Document() = default;

Document Document::fromDomDocument(const QDomDocument &document)
{
    return Document(document.namedItem(u"rss"_s).namedItem(u"channel"_s).toElement());
}

QString Document::title() const
{
    const QString title = textOrInlineMarkup(firstElementByTagNameNS(QString(), u"title"_s));
    return title.isNull() ? extractElementTextNS(dublinCoreNamespace(), u"title"_s) : title;
}

QString Document::link() const
{
    return d->link.get([this] {
        const QString link = extractElementTextNS(QString(), u"link"_s);
        return link.isEmpty() ? link : completeURI(link);
    });
}

QString Document::description() const
{
    QString description
        = textOrInlineMarkup(firstElementByTagNameNS(QString(), u"description"_s));
    if (description.isNull())
        description = extractElementTextNS(dublinCoreNamespace(), u"description"_s);
    if (description.isNull())
        return QString();
    return normalize(description);
}

QString Document::language() const
{
    const QString language = extractElementTextNS(QString(), u"language"_s);
    if (!language.isNull())
        return language;
    return extractElementTextNS(dublinCoreNamespace(), u"language"_s);
}

QString Document::copyright() const
{
    const QString copyright = extractElementTextNS(QString(), u"copyright"_s);
    if (!copyright.isNull())
        return copyright;
    return extractElementTextNS(dublinCoreNamespace(), u"rights"_s);
}

QString Document::managingEditor() const
{
    return extractElementTextNS(QString(), u"managingEditor"_s);
}

QString Document::webMaster() const
{
    return extractElementTextNS(QString(), u"webMaster"_s);
}

time_t Document::pubDate() const
{
    return pubDateOrDublinCoreDate(extractElementTextNS(QString(), u"pubDate"_s), [this] {
        return extractElementTextNS(dublinCoreNamespace(), u"date"_s);
    });
}

time_t Document::lastBuildDate() const
{
    return parseDate(extractElementTextNS(QString(), u"lastBuildDate"_s), RFCDate);
}

QList<Category> Document::categories() const
{
    const QList<Category> categories = childrenAs<Category>(*this, QString(), u"category"_s);
    if (!categories.isEmpty())
        return categories;
    return childrenAs<Category>(*this, dublinCoreNamespace(), u"subject"_s);
}

Cloud Document::cloud() const
{
    return Cloud(firstElementByTagNameNS(QString(), u"cloud"_s));
}

Image Document::image() const
{
    return Image(firstElementByTagNameNS(QString(), u"image"_s));
}

TextInput Document::textInput() const
{
    QDomElement element = firstElementByTagNameNS(QString(), u"textInput"_s);
    if (element.isNull())
        element = firstElementByTagNameNS(QString(), u"textinput"_s); // RSS 0.91 spelling
    return TextInput(element);
}

QList<Item> Document::items() const
{
    const QList<QDomElement> elements = elementsByTagNameNS(QString(), u"item"_s);
    QList<Item> result;
    result.reserve(elements.size());
    // One copy for all items of this call; it shares the analyses cache with this document.
    const QSharedPointer<Document> document = QSharedPointer<Document>::create(*this);
    for (const QDomElement &element : elements)
        result.append(Item(element, document));
    return result;
}

QList<QDomElement> Document::unhandledElements() const
{
    return unhandledChildren(element(), handledChannelElements());
}

void Document::itemTitleFormat(bool *isCDATA, bool *containsMarkup) const
{
    const ItemTextFormat format = d->titleFormat.get(
        [this] { return analyseItems(items(), ItemChild::Title, &Item::rawTitle); });
    reportFormat(format, isCDATA, containsMarkup);
}

void Document::itemDescriptionFormat(bool *isCDATA, bool *containsMarkup) const
{
    const ItemTextFormat format = d->descriptionFormat.get(
        [this] { return analyseItems(items(), ItemChild::Description, &Item::rawDescription); });
    reportFormat(format, isCDATA, containsMarkup);
}

QString completeInChannel(const ElementWrapper &context, const QString &uri)
{
    if (uri.isEmpty())
        return uri;
    if (uriHasScheme(uri))
        return resolveUri(QString(), uri);
    QDomElement channel = context.element();
    while (!channel.isNull() && channel.localName() != u"channel")
        channel = channel.parentNode().toElement();
    if (!channel.isNull()) {
        const QString channelLink = Document(channel).link();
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
    Dump::value(info, textInput());
    Dump::value(info, cloud());
    Dump::value(info, image());
    Dump::values(info, categories());
    Dump::values(info, items());
    info += Dump::trailer("Document"_L1);
    return info;
}

} // namespace Orvelle::RSS2
