// Field sources (RSS 1.0 has no categories, icon or unmapped-element list):
//   title, description: the channel's rss:title / rss:description, normalised
//   link:               rss:link, resolved against the document's address and root xml:base
//   image:              the resource rss:image points to (url and link resolved the same way);
//                       > itunes:image > the channel's media:thumbnail > a null image
//   icon:               always a null image
//   authors:            every dc:creator, then every dc:contributor, through personFromString
//   language:           dc:language;  copyright: dc:rights
#include "mapper/feedrdfimpl_p.h"

#include "extensions/fallbacks_p.h"
#include "mapper/imageatomimpl_p.h"
#include "mapper/imagerdfimpl_p.h"
#include "mapper/itemrdfimpl_p.h"
#include "mapper/itemtools_p.h"
#include "mapper/wrap_p.h"
#include "rdf/document_p.h"
#include "rdf/dublincore_p.h"
#include "rdf/image_p.h"
#include "rdf/item_p.h"

namespace Orvelle {

FeedRDFImpl::FeedRDFImpl(RDF::DocumentPtr document)
    : m_doc(document)
{
}

FeedRDFImpl::~FeedRDFImpl() = default;

SpecificDocumentPtr FeedRDFImpl::specificDocument() const
{
    return m_doc;
}

QList<ItemPtr> FeedRDFImpl::items() const
{
    return wrapAll<Item, ItemRDFImpl>(m_doc->items());
}

QList<CategoryPtr> FeedRDFImpl::categories() const
{
    return {};
}

QString FeedRDFImpl::title() const
{
    return m_doc->title();
}

QString FeedRDFImpl::link() const
{
    return completedUrl(m_doc->base(), m_doc->link());
}

QString FeedRDFImpl::description() const
{
    return m_doc->description();
}

ImagePtr FeedRDFImpl::image() const
{
    const RDF::Image image = m_doc->image();
    if (image.isNull()) {
        const QString url = Extensions::fallbackFeedImage(Extensions::channelNode(m_doc));
        if (!url.isEmpty())
            return ImagePtr(new ImageAtomImpl(url));
    }
    return ImagePtr(new ImageRDFImpl(image, m_doc->base()));
}

ImagePtr FeedRDFImpl::icon() const
{
    return ImagePtr(new ImageRDFImpl(RDF::Image()));
}

QList<PersonPtr> FeedRDFImpl::authors() const
{
    return authorsFromDublinCore(m_doc->dublinCore());
}

QString FeedRDFImpl::language() const
{
    return m_doc->dublinCore().language();
}

QString FeedRDFImpl::copyright() const
{
    return m_doc->dublinCore().rights();
}

QMultiMap<QString, QDomElement> FeedRDFImpl::additionalProperties() const
{
    return {};
}

} // namespace Orvelle
