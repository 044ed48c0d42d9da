/*
 * Reads the channel's image from the graph with the RSS vocabulary: url and link are trimmed,
 * while the title comes back as stored, without the normalizing that Document applies to its own
 * title.
 */
#include "rdf/image_p.h"

#include "core/dump_p.h"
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
    QString info = Dump::header("Image"_L1);
    Dump::line(info, "url"_L1, url(), Dump::OmitNothing);
    Dump::line(info, "title"_L1, title(), Dump::OmitNothing);
    Dump::line(info, "link"_L1, link(), Dump::OmitNothing);
    info += Dump::trailer("Image"_L1);
    return info;
}

} // namespace Orvelle::RDF
