/*
 * Answers the abstract image getters from a stored RDF image, completing url and link against the
 * stored base on each call.
 */
#include "mapper/imagerdfimpl_p.h"

#include "mapper/itemtools_p.h"

namespace Orvelle {

// FeedRDFImpl::image() passes the document's base; its icon() leaves base empty beside a null
// image.
ImageRDFImpl::ImageRDFImpl(const RDF::Image &image, const QString &base)
    : m_image(image)
    , m_base(base)
{
}

ImageRDFImpl::~ImageRDFImpl() = default;

bool ImageRDFImpl::isNull() const
{
    return m_image.isNull();
}

QString ImageRDFImpl::url() const
{
    return completedUrl(m_base, m_image.url());
}

QString ImageRDFImpl::title() const
{
    return m_image.title();
}

QString ImageRDFImpl::link() const
{
    return completedUrl(m_base, m_image.link());
}

QString ImageRDFImpl::description() const
{
    return QString();
}

unsigned int ImageRDFImpl::width() const
{
    return 0;
}

unsigned int ImageRDFImpl::height() const
{
    return 0;
}

} // namespace Orvelle
