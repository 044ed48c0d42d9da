#ifndef ORVELLE_MAPPER_IMAGERDFIMPL_P_H
#define ORVELLE_MAPPER_IMAGERDFIMPL_P_H

#include <Orvelle/model/image.h>
#include "rdf/image_p.h"

namespace Orvelle {

/// The channel image of an RSS 0.90 or 1.0 feed; RSS 1.0 gives no description or size.
class ImageRDFImpl : public Image
{
public:
    /// `base` resolves the image's relative URLs.
    explicit ImageRDFImpl(const RDF::Image &image, const QString &base = QString());
    ~ImageRDFImpl() override;

    bool isNull() const override;
    QString url() const override;
    QString title() const override;
    QString link() const override;
    QString description() const override;
    unsigned int width() const override;
    unsigned int height() const override;

private:
    RDF::Image m_image;
    QString m_base;
};

} // namespace Orvelle

#endif
