/*
 * Adapts RSS2::Image to the abstract Image by forwarding each accessor to the wrapped object.
 */
#ifndef ORVELLE_MAPPER_IMAGERSS2IMPL_P_H
#define ORVELLE_MAPPER_IMAGERSS2IMPL_P_H

#include <Orvelle/model/image.h>
#include "rss2/image_p.h"

namespace Orvelle {

class ImageRSS2Impl : public Image
{
public:
    explicit ImageRSS2Impl(const RSS2::Image &image);

    bool isNull() const override;
    QString url() const override;
    QString title() const override;
    QString link() const override;
    QString description() const override;
    uint width() const override;
    uint height() const override;

private:
    // Held by value; width() and height() return what it reports, so the mapper adds no size
    // defaults of its own.
    RSS2::Image m_image;
};

} // namespace Orvelle

#endif
