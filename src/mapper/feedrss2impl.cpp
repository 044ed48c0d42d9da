// Field precedence, first non-empty wins:
//   title, link, language, copyright: the channel element of that name (title, language and
//                copyright fall back to Dublin Core title, language and rights) > null
//   categories:  every <category> > every dc:subject
//   description: <description> > dc:description, normalised to an HTML fragment > itunes:summary >
//                itunes:subtitle > null
//   image:       <image> > itunes:image > a null image; icon: always a null image (RSS has none)
//   authors:     always empty (managingEditor and webMaster are addresses, not authors)
//   additionalProperties: every channel child without an accessor, categories included
#include "mapper/feedrss2impl_p.h"

#include "core/children_p.h"
#include "extensions/fallbacks_p.h"
#include "mapper/categoryrss2impl_p.h"
#include "mapper/imageatomimpl_p.h"
#include "mapper/imagerss2impl_p.h"
#include "mapper/itemrss2impl_p.h"
#include "mapper/wrap_p.h"
#include "rss2/category_p.h"
#include "rss2/document_p.h"
#include "rss2/image_p.h"
#include "rss2/item_p.h"

#include <QDomElement>

namespace Orvelle {

FeedRSS2Impl::FeedRSS2Impl(const QSharedPointer<RSS2::Document> &document)
    : m_document(document)
{
}

SpecificDocumentPtr FeedRSS2Impl::specificDocument() const
{
    return m_document;
}

QList<ItemPtr> FeedRSS2Impl::items() const
{
    const QList<RSS2::Item> items = m_document->items();
    QList<ItemPtr> result;
    result.reserve(items.size());
    // The record and its reference count in one allocation.
    for (const RSS2::Item &item : items)
        result.append(QSharedPointer<ItemRSS2Impl>::create(item));
    return result;
}

QList<CategoryPtr> FeedRSS2Impl::categories() const
{
    return wrapAll<Category, CategoryRSS2Impl>(m_document->categories());
}

QString FeedRSS2Impl::title() const
{
    return m_document->title();
}

QString FeedRSS2Impl::link() const
{
    return m_document->link();
}

QString FeedRSS2Impl::description() const
{
    const QString description = m_document->description();
    if (!description.isEmpty())
        return description;
    const QString fallback = Extensions::fallbackFeedDescription(Extensions::nodeOf(*m_document));
    return fallback.isNull() ? description : fallback;
}

ImagePtr FeedRSS2Impl::image() const
{
    const RSS2::Image image = m_document->image();
    if (image.isNull()) {
        // Podcasts often give their artwork only as itunes:image.
        const QString url = Extensions::fallbackFeedImage(Extensions::nodeOf(*m_document));
        if (!url.isEmpty())
            return ImagePtr(new ImageAtomImpl(url));
    }
    return ImagePtr(new ImageRSS2Impl(image));
}

ImagePtr FeedRSS2Impl::icon() const
{
    return ImagePtr(new ImageRSS2Impl(RSS2::Image()));
}

QList<PersonPtr> FeedRSS2Impl::authors() const
{
    return QList<PersonPtr>();
}

QString FeedRSS2Impl::language() const
{
    return m_document->language();
}

QString FeedRSS2Impl::copyright() const
{
    return m_document->copyright();
}

QMultiMap<QString, QDomElement> FeedRSS2Impl::additionalProperties() const
{
    return propertiesByName(m_document->unhandledElements());
}

} // namespace Orvelle
