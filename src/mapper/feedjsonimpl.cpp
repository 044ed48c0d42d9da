// Field precedence:
//   title:       "title" as plain text, escaped into HTML > null
//   link:        "home_page_url" > null
//   description: "description" as plain text, escaped into HTML > null
//   image:       "icon" (the large square image); a null image when absent or empty
//   icon:        "favicon" > "icon"; a null image when both are absent or empty
//   authors:     the objects of "authors" (1.1) > "author" (1.0)
//   language:    "language" > null
//   copyright, categories: none in the format
//   additionalProperties: every member but the ones above and "items", keyed by its JSON key
//                (version, feed_url, next_url, user_comment, expired, hubs, "_" extensions, ...)
// URLs (link, image, icon) are resolved against the document's address. Members of another type
// than the format's count as absent.
#include "mapper/feedjsonimpl_p.h"

#include <Orvelle/json/item.h>
#include "mapper/imagejsonimpl_p.h"
#include "mapper/itemjsonimpl_p.h"
#include "mapper/itemtools_p.h"
#include "mapper/jsonmapping_p.h"
#include "json/jsontools_p.h"
#include <Orvelle/model/category.h>
#include <Orvelle/model/image.h>
#include <Orvelle/model/item.h>
#include <Orvelle/model/person.h>

#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle {

FeedJSONImpl::FeedJSONImpl(const QSharedPointer<JSON::Document> &doc)
    : m_doc(doc)
{
}

SpecificDocumentPtr FeedJSONImpl::specificDocument() const
{
    return m_doc;
}

QList<ItemPtr> FeedJSONImpl::items() const
{
    // Items without authors or language of their own take the feed's, looked up once here and
    // shared. Each item is made with its reference count in one allocation, straight from the
    // document's items: a feed may have a million.
    const auto defaults = QSharedPointer<const ItemJSONImpl::FeedDefaults>::create(
        ItemJSONImpl::FeedDefaults { JSONMapping::personsOf(*m_doc), m_doc->language(),
                                     m_doc->address() });
    QList<ItemPtr> result;
    result.reserve(JSON::entriesOf(*m_doc, "items"_L1));
    JSON::forEachItemOf(*m_doc, [&](JSON::Item &&item) {
        result.append(QSharedPointer<ItemJSONImpl>::create(item, defaults));
    });
    return result;
}

QList<CategoryPtr> FeedJSONImpl::categories() const
{
    return QList<CategoryPtr>();
}

QString FeedJSONImpl::title() const
{
    return JSONMapping::plainTextAsHtml(m_doc->title());
}

QString FeedJSONImpl::link() const
{
    return completedUrl(m_doc->address(), m_doc->homePageUrl());
}

QString FeedJSONImpl::description() const
{
    return JSONMapping::plainTextAsHtml(m_doc->description());
}

ImagePtr FeedJSONImpl::image() const
{
    return ImagePtr(new ImageJSONImpl(completedUrl(m_doc->address(), m_doc->icon())));
}

ImagePtr FeedJSONImpl::icon() const
{
    const QString favicon = m_doc->favicon();
    return ImagePtr(new ImageJSONImpl(
        completedUrl(m_doc->address(), favicon.isEmpty() ? m_doc->icon() : favicon)));
}

QList<PersonPtr> FeedJSONImpl::authors() const
{
    return JSONMapping::personsOf(*m_doc);
}

QString FeedJSONImpl::language() const
{
    return m_doc->language();
}

QString FeedJSONImpl::copyright() const
{
    return QString();
}

QMultiMap<QString, QDomElement> FeedJSONImpl::additionalProperties() const
{
    static const QList<QLatin1String> handled = {
        "author"_L1,
        "authors"_L1,
        "description"_L1,
        "favicon"_L1,
        "home_page_url"_L1,
        "icon"_L1,
        "items"_L1,
        "language"_L1,
        "title"_L1,
    };
    return JSONMapping::propertiesOf(*m_doc, handled);
}

} // namespace Orvelle
