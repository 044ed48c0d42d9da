// Field precedence, first non-empty wins:
//   title, description: the element (else dc:title, dc:description) normalised with the
//                  channel-wide CDATA/markup flags > null; an item with neither description
//                  nor content: media:description of the item or its group (plain text made
//                  HTML) > itunes:summary
//   link:          <link> resolved against the channel link > <guid> when isPermaLink > null
//   content:       content:encoded > XHTML body > XHTML div > null
//   datePublished: <pubDate> (RFC 822 first) > dc:date > dcterms:issued > dcterms:created > 0,
//                  the first present deciding
//   dateUpdated:   atom:updated (ISO 8601 first) > dcterms:modified > datePublished
//   language:      dc:language > null
//   categories:    every <category> > every dc:subject
//   id:            <guid> > "hash:" + MD5 of title, description, link, content as written
//   authors:       <author> > dc:creator, split into name and e-mail > empty list
//   enclosures:    <enclosure> elements > media:content (each group's default, else first)
//   commentsCount: slash:comments > thr:total > -1
//   commentsLink:  <comments> > atom:link rel="replies" of an HTML type
//   commentsFeed:  wfw:commentRss > wfw:commentRSS > atom:link rel="replies" of another type
//   commentPostUri: wfw:comment
//   every URL (link, guid as link, comment links, enclosures) resolved against the channel
//   link > the xml:base in scope > the document's address
//   additionalProperties: every item child without an accessor (category, enclosure, ...)
//   contentBase:   xml:base in scope at content:encoded > XHTML body > XHTML div > description
//                  > the item
#include "mapper/itemrss2impl_p.h"

#include "core/children_p.h"
#include "extensions/fallbacks_p.h"
#include <Orvelle/core/tools.h>
#include "mapper/categoryrss2impl_p.h"
#include "mapper/enclosurerss2impl_p.h"
#include "mapper/itemtools_p.h"
#include <Orvelle/model/personimpl.h>
#include "rss2/category_p.h"
#include "rss2/enclosure_p.h"

#include <QDomElement>

namespace Orvelle {

namespace {

// The text of the element content() reads, without the markup an XHTML body is written back
// with: how that is serialised is no part of the item's identity.
QString writtenContent(const RSS2::Item &item)
{
    const ElementRef encoded = item.child(RSS2::ItemChild::ContentEncoded);
    if (!encoded.isNull())
        return encoded.text().trimmed();
    const ElementRef body = item.child(RSS2::ItemChild::XhtmlBody);
    if (!body.isNull())
        return body.text().trimmed();
    return item.childText(RSS2::ItemChild::XhtmlDiv);
}

} // namespace

ItemRSS2Impl::ItemRSS2Impl(const RSS2::Item &item)
    : m_item(item)
{
}

SpecificItemPtr ItemRSS2Impl::specificItem() const
{
    return SpecificItemPtr(new RSS2::Item(m_item));
}

QString ItemRSS2Impl::title() const
{
    return m_item.title();
}

QString ItemRSS2Impl::link() const
{
    const QString link = m_item.link();
    if (!link.isEmpty())
        return link;
    if (m_item.isGuidPermaLink())
        return m_item.completeURL(m_item.guid()); // some feeds give only a permalink guid
    return QString();
}

QString ItemRSS2Impl::description() const
{
    const QString description = m_item.description();
    if (!description.isEmpty() || !m_item.content().isEmpty())
        return description;
    const QString fallback = Extensions::fallbackItemDescription(Extensions::nodeOf(m_item));
    return fallback.isNull() ? description : fallback;
}

QString ItemRSS2Impl::content() const
{
    return m_item.content();
}

QString ItemRSS2Impl::contentBase() const
{
    for (const RSS2::ItemChild kind : {RSS2::ItemChild::ContentEncoded, RSS2::ItemChild::XhtmlBody,
                                       RSS2::ItemChild::XhtmlDiv, RSS2::ItemChild::Description}) {
        const ElementRef element = m_item.child(kind);
        if (!element.isNull())
            return element.wrapper().xmlBase();
    }
    return m_item.xmlBase();
}

time_t ItemRSS2Impl::datePublished() const
{
    return m_item.pubDate();
}

time_t ItemRSS2Impl::dateUpdated() const
{
    const QString updated = m_item.childText(RSS2::ItemChild::AtomUpdated);
    if (!updated.isEmpty())
        return parseDate(updated, ISODate);
    if (!m_item.childText(RSS2::ItemChild::TermsModified).isEmpty())
        return m_item.modifiedDate();
    return datePublished();
}

QString ItemRSS2Impl::id() const
{
    const QString guid = m_item.guid();
    if (!guid.isEmpty())
        return guid;
    // The texts as written: the channel-wide markup guess and link completion would let other
    // items and the channel change the id.
    return generatedItemId(m_item.rawTitle(), m_item.rawDescription(),
                           m_item.childText(RSS2::ItemChild::Link),
                           writtenContent(m_item));
}

QList<PersonPtr> ItemRSS2Impl::authors() const
{
    const PersonPtr person = personFromString(m_item.author());
    if (person.isNull() || person->isNull())
        return QList<PersonPtr>();
    return QList<PersonPtr> { person };
}

QString ItemRSS2Impl::language() const
{
    return m_item.language();
}

QList<EnclosurePtr> ItemRSS2Impl::enclosures() const
{
    // Each value is one record on the item's own: no wrapper per element.
    const qsizetype count = m_item.childCount(RSS2::ItemChild::Enclosure);
    if (count == 0)
        return Extensions::mediaEnclosures(Extensions::nodeOf(m_item));
    QList<EnclosurePtr> enclosures;
    enclosures.reserve(count);
    m_item.forEachChild(RSS2::ItemChild::Enclosure, [this, &enclosures](const ElementRef &element) {
        enclosures.append(QSharedPointer<EnclosureRSS2Impl>::create(m_item, element));
    });
    return enclosures;
}

QList<CategoryPtr> ItemRSS2Impl::categories() const
{
    const RSS2::ItemChild kind = m_item.categoryKind();
    QList<CategoryPtr> categories;
    const qsizetype count = m_item.childCount(kind);
    if (count == 0)
        return categories;
    categories.reserve(count);
    m_item.forEachChild(kind, [this, &categories](const ElementRef &element) {
        categories.append(QSharedPointer<CategoryRSS2Impl>::create(m_item, element));
    });
    return categories;
}

int ItemRSS2Impl::commentsCount() const
{
    const int count = commentCount(m_item.childText(RSS2::ItemChild::SlashComments));
    return count != -1 ? count : Extensions::fallbackCommentsCount(Extensions::nodeOf(m_item));
}

QString ItemRSS2Impl::commentsLink() const
{
    const QString link = m_item.comments();
    if (!link.isEmpty())
        return m_item.completeURL(link);
    const QString replies = Extensions::fallbackCommentsLink(Extensions::nodeOf(m_item));
    return replies.isNull() ? link : m_item.completeURL(replies);
}

QString ItemRSS2Impl::commentsFeed() const
{
    const QString feed = m_item.childText(RSS2::ItemChild::CommentRss);
    if (!feed.isNull())
        return m_item.completeURL(feed);
    const QString misspelt = m_item.childText(RSS2::ItemChild::CommentRSS);
    if (!misspelt.isEmpty())
        return m_item.completeURL(misspelt);
    const QString replies = Extensions::fallbackCommentsFeed(Extensions::nodeOf(m_item));
    return replies.isNull() ? misspelt : m_item.completeURL(replies);
}

QString ItemRSS2Impl::commentPostUri() const
{
    return m_item.completeURL(m_item.childText(RSS2::ItemChild::Comment));
}

QMultiMap<QString, QDomElement> ItemRSS2Impl::additionalProperties() const
{
    return propertiesByName(m_item.unhandledElements());
}

} // namespace Orvelle
