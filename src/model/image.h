#ifndef ORVELLE_MODEL_IMAGE_H
#define ORVELLE_MODEL_IMAGE_H

#include <Orvelle/core/orvelleglobal.h>

#include <QSharedPointer>
#include <QString>

namespace Orvelle {

class Image;
/// Shared handle on an image; never null where the model returns one (see Image::isNull()).
using ImagePtr = QSharedPointer<Image>;

/// An image of a feed (its logo or its icon), whatever the format.
class ORVELLE_EXPORT Image
{
public:
    virtual ~Image();

    /// True for an image the document does not have.
    virtual bool isNull() const = 0;
    /// The image's address; null when absent.
    virtual QString url() const = 0;
    /// The image's title (its alt text); null when absent.
    virtual QString title() const = 0;
    /// The address the image links to; null when absent.
    virtual QString link() const = 0;
    /// A description of the image; null when absent.
    virtual QString description() const = 0;
    /// Pixels; 0 when not given.
    virtual unsigned int width() const = 0;
    /// Pixels; 0 when not given.
    virtual unsigned int height() const = 0;

    /// A readable dump of every field, in the library's framed style; for debugging only.
    virtual QString debugInfo() const;
};

} // namespace Orvelle

#endif
