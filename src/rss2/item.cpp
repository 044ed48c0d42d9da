#include "rss2/item_p.h"

#include "core/children_p.h"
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
#include <QUrl>

using namespace Qt::StringLiterals;

namespace Orvelle::RSS2 {

namespace {

// Children that Item's accessors consume. expirationDate and rating have no accessor but are
// never reported either.
const QList<ElementName> &handledItemElements()
{
    static const QList<ElementName> names = {
        { QString(), u"title"_s },
        { QString(), u"link"_s },
        { QString(), u"description"_s },
        { QString(), u"pubDate"_s },
        { QString(), u"expirationDate"_s },
        { QString(), u"rating"_s },
        { QString(), u"source"_s },
        { QString(), u"guid"_s },
        { QString(), u"comments"_s },
        { QString(), u"author"_s },
        { dublinCoreNamespace(), u"date"_s },
    };
    return names;
}

} // namespace

class Item::ItemPrivate
{
public:
    QSharedPointer<Document> document;
};

Item::Item(const QDomElement &element, const QSharedPointer<Document> &document)
    : ElementWrapper(element)
    , d(new ItemPrivate)
{
    d->document = document;
}

Item::Item(const Item &other) = default;
Item &Item::operator=(const Item &other) = default;
Item::~Item() = default;

QString Item::title() const
{
    if (!d->document)
        return rawTitle();
    bool isCDATA = false;
    bool containsMarkup = false;
    d->document->itemTitleFormat(&isCDATA, &containsMarkup);
    return normalize(rawTitle(), isCDATA, containsMarkup);
}

QString Item::rawTitle() const
{
    return extractElementTextNS(QString(), u"title"_s);
}

QString Item::link() const
{
    const QString link = extractElementTextNS(QString(), u"link"_s);
    if (link.startsWith("http://"_L1) || link.startsWith("https://"_L1))
        return link;
    if (link.isEmpty())
        return QString();
    if (!d->document)
        return link;
    const QString channelLink = d->document->link();
    if (channelLink.isEmpty())
        return link;
    // A relative link is a URL reference: "/post" restarts at the host and "../x" climbs, which
    // gluing the two texts together gets wrong.
    const QUrl resolved = QUrl(channelLink).resolved(QUrl(link));
    return resolved.isValid() ? resolved.url() : link;
}

QString Item::description() const
{
    if (!d->document)
        return rawDescription();
    bool isCDATA = false;
    bool containsMarkup = false;
    d->document->itemDescriptionFormat(&isCDATA, &containsMarkup);
    return normalize(rawDescription(), isCDATA, containsMarkup);
}

QString Item::rawDescription() const
{
    return extractElementTextNS(QString(), u"description"_s);
}

QString Item::content() const
{
    return contentFromElement(*this);
}

QList<Category> Item::categories() const
{
    return childrenAs<Category>(*this, QString(), u"category"_s);
}

QString Item::comments() const
{
    return extractElementTextNS(QString(), u"comments"_s);
}

QString Item::author() const
{
    const QString author = extractElementTextNS(QString(), u"author"_s);
    if (!author.isNull())
        return author;
    return extractElementTextNS(dublinCoreNamespace(), u"creator"_s);
}

QList<Enclosure> Item::enclosures() const
{
    return childrenAs<Enclosure>(*this, QString(), u"enclosure"_s);
}

QString Item::guid() const
{
    return extractElementTextNS(QString(), u"guid"_s);
}

bool Item::isGuidPermaLink() const
{
    const QDomElement guid = firstElementByTagNameNS(QString(), u"guid"_s);
    if (guid.isNull())
        return true;
    // The attribute defaults to true; only the exact word turns it off.
    return guid.attribute(u"isPermaLink"_s, QString()) != "false"_L1;
}

uint Item::pubDate() const
{
    return pubDateOrDublinCoreDate(*this);
}

Source Item::source() const
{
    return Source(firstElementByTagNameNS(QString(), u"source"_s));
}

QList<QDomElement> Item::unhandledElements() const
{
    return unhandledChildren(element(), handledItemElements());
}

bool Item::accept(SpecificItemVisitor *visitor)
{
    return visitor->visitRSS2Item(this);
}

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
    if (isGuidPermaLink())
        Dump::line(info, "guid is PL"_L1, u"true"_s);
    const Source itemSource = source();
    if (!itemSource.isNull())
        info += itemSource.debugInfo();
    const QList<Category> itemCategories = categories();
    for (const Category &category : itemCategories)
        info += category.debugInfo();
    const QList<Enclosure> itemEnclosures = enclosures();
    for (const Enclosure &enclosure : itemEnclosures)
        info += enclosure.debugInfo();
    info += Dump::trailer("Item"_L1);
    return info;
}

QString contentFromElement(const ElementWrapper &element)
{
    if (element.isNull())
        return QString();

    // Only the first of each is used: the lookups stop there instead of listing every match.
    const QDomElement encoded = element.firstElementByTagNameNS(contentNameSpace(), u"encoded"_s);
    if (!encoded.isNull())
        return encoded.text().trimmed();

    const QDomElement body = element.firstElementByTagNameNS(xhtmlNamespace(), u"body"_s);
    if (!body.isNull())
        return ElementWrapper::childNodesAsXML(body).trimmed();

    const QDomElement div = element.firstElementByTagNameNS(xhtmlNamespace(), u"div"_s);
    if (!div.isNull())
        return ElementWrapper::childNodesAsXML(div).trimmed();

    return QString();
}

} // namespace Orvelle::RSS2
