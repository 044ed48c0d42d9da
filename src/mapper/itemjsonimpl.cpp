// Field precedence:
//   title:         "title" as plain text, escaped into HTML > null
//   link:          "url" > "external_url" (the page a link blog points to) > null, resolved
//                  (like the attachments' urls) against the document's address
//   description:   "summary" as plain text, escaped into HTML > null
//   content:       "content_html" as written > "content_text" as HTML > null
//   datePublished: "date_published" > "date_modified" > 0
//   dateUpdated:   "date_modified" > "date_published" > 0
//   id:            "id" (a number as its decimal text) > "hash:" + MD5 of title, summary, link
//                  and content as written
//   authors:       the objects of "authors" (1.1) > "author" (1.0) > the feed's authors
//   language:      "language" > the feed's "language" > null
//   enclosures:    every object of "attachments" with a url
//   categories:    every string of "tags", as the term
//   comments:      none in the format (-1 and null strings)
//   additionalProperties: every member but the ones above, keyed by its JSON key ("image",
//                  "banner_image", "_" extensions, ...); "external_url" too when "url" is the link
// Members of another type than the format's count as absent; empty strings count for "url" and
// "id" as absent.
//   contentBase:   the document's address
#include "mapper/itemjsonimpl_p.h"

#include <Orvelle/core/tools.h>
#include <Orvelle/json/attachment.h>
#include "mapper/categoryjsonimpl_p.h"
#include "mapper/enclosurejsonimpl_p.h"
#include "mapper/itemtools_p.h"
#include "mapper/jsonmapping_p.h"
#include "json/jsontools_p.h"
#include <Orvelle/model/category.h>
#include <Orvelle/model/enclosure.h>

#include <QDomElement>
#include <QJsonObject>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace Orvelle {

ItemJSONImpl::ItemJSONImpl(const JSON::Item &item,
                           const QSharedPointer<const FeedDefaults> &defaults)
    : m_item(item)
    , m_defaults(defaults)
{
}

SpecificItemPtr ItemJSONImpl::specificItem() const
{
    return SpecificItemPtr(new JSON::Item(m_item));
}

QString ItemJSONImpl::title() const
{
    return JSONMapping::plainTextAsHtml(m_item.title());
}

namespace {

QString writtenLink(const JSON::Item &item)
{
    const QString url = item.url();
    return url.isEmpty() ? item.externalUrl() : url;
}

} // namespace

QString ItemJSONImpl::link() const
{
    return completedUrl(m_defaults->base, writtenLink(m_item));
}

QString ItemJSONImpl::description() const
{
    return JSONMapping::plainTextAsHtml(m_item.summary());
}

QString ItemJSONImpl::content() const
{
    const QString html = m_item.contentHtml();
    if (!html.isNull())
        return html;
    const QString text = m_item.contentText();
    return text.isNull() ? text : plainTextToHtml(text);
}

time_t ItemJSONImpl::datePublished() const
{
    const time_t published = m_item.datePublished();
    return published != 0 ? published : m_item.dateModified();
}

time_t ItemJSONImpl::dateUpdated() const
{
    const time_t modified = m_item.dateModified();
    return modified != 0 ? modified : m_item.datePublished();
}

QString ItemJSONImpl::id() const
{
    const QString id = m_item.id();
    if (!id.isEmpty())
        return id;
    // The texts as written, not as escaped into HTML: an id must not change when the conversion
    // does.
    const QString html = m_item.contentHtml();
    return generatedItemId(m_item.title(), m_item.summary(), writtenLink(m_item),
        html.isNull() ? m_item.contentText() : html);
}

QList<PersonPtr> ItemJSONImpl::authors() const
{
    const QList<PersonPtr> own = JSONMapping::personsOf(m_item);
    return own.isEmpty() ? m_defaults->authors : own;
}

QString ItemJSONImpl::language() const
{
    const QString language = m_item.language();
    return language.isNull() ? m_defaults->language : language;
}

QList<EnclosurePtr> ItemJSONImpl::enclosures() const
{
    const QList<JSON::Attachment> attachments = m_item.attachments();
    QList<EnclosurePtr> enclosures;
    for (const JSON::Attachment &attachment : attachments) {
        if (!attachment.url().isEmpty())
            enclosures.append(
                QSharedPointer<EnclosureJSONImpl>::create(attachment, m_defaults->base));
    }
    return enclosures;
}

QList<CategoryPtr> ItemJSONImpl::categories() const
{
    const QStringList tags = m_item.tags();
    QList<CategoryPtr> categories;
    categories.reserve(tags.size());
    for (const QString &tag : tags)
        categories.append(QSharedPointer<CategoryJSONImpl>::create(tag));
    return categories;
}

int ItemJSONImpl::commentsCount() const
{
    return -1;
}

QString ItemJSONImpl::commentsLink() const
{
    return QString();
}

QString ItemJSONImpl::commentsFeed() const
{
    return QString();
}

QString ItemJSONImpl::commentPostUri() const
{
    return QString();
}

QMultiMap<QString, QDomElement> ItemJSONImpl::additionalProperties() const
{
    static const QList<QLatin1String> handled = {
        "attachments"_L1,
        "author"_L1,
        "authors"_L1,
        "content_html"_L1,
        "content_text"_L1,
        "date_modified"_L1,
        "date_published"_L1,
        "external_url"_L1,
        "id"_L1,
        "language"_L1,
        "summary"_L1,
        "tags"_L1,
        "title"_L1,
        "url"_L1,
    };
    // Without a url of its own, external_url is the link; beside one it has no field.
    static const QList<QLatin1String> handledBesideUrl = [] {
        QList<QLatin1String> keys = handled;
        keys.removeOne("external_url"_L1);
        return keys;
    }();
    const bool urlIsLink = !m_item.url().isEmpty();
    return JSONMapping::propertiesOf(m_item, urlIsLink ? handledBesideUrl : handled);
}

QString ItemJSONImpl::contentBase() const
{
    return m_defaults->base;
}

} // namespace Orvelle
