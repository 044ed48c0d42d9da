#include "rdf/image_p.h"

#include "rdf/rssvocab_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle::RDF {

Image::Image() = default;

Image::Image(ResourcePtr resource)
    : ResourceWrapper(resource)
{
}

Image::~Image() = default;

QString Image::url() const
{
    return trimmedValue(RSSVocab::self()->url());
}

QString Image::title() const
{
    return stringValue(RSSVocab::self()->title());
}

QString Image::link() const
{
    return trimmedValue(RSSVocab::self()->link());
}

QString Image::debugInfo() const
{
    QString info = u"### Image: ###################\n"_s;
    info += u"url: #"_s + url() + u"#\n"_s;
    info += u"title: #"_s + title() + u"#\n"_s;
    info += u"link: #"_s + link() + u"#\n"_s;
    info += u"### Image end ################\n"_s;
    return info;
}

} // namespace Orvelle::RDF
