/*
 * Declares a view of an image resource that adds no state to ResourceWrapper.
 */
#ifndef ORVELLE_RDF_IMAGE_P_H
#define ORVELLE_RDF_IMAGE_P_H

#include "rdf/resourcewrapper_p.h"

#include <QString>

namespace Orvelle::RDF {

/// The channel's image.
class Image : public ResourceWrapper
{
public:
    // Null image, which Document::image() returns for a resource without an rdf:type.
    Image();
    explicit Image(ResourcePtr resource);
    ~Image() override;

    QString url() const;
    QString title() const;
    QString link() const;
    QString debugInfo() const;
};

} // namespace Orvelle::RDF

#endif
