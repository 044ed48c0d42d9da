/*
 * Abstract view of a picture that belongs to a feed, shared through ImagePtr. A feed uses the same
 * type for its image and its icon, and isNull() marks one that is absent.
 */
#ifndef ORVELLE_MODEL_IMAGE_H
#define ORVELLE_MODEL_IMAGE_H

#include <Orvelle/core/orvelleglobal.h>

#include <QSharedPointer>
#include <QString>

namespace Orvelle {

class Image;
using ImagePtr = QSharedPointer<Image>;

class ORVELLE_EXPORT Image
{
public:
    virtual ~Image();

    virtual bool isNull() const = 0;
    virtual QString url() const = 0;
    virtual QString title() const = 0;
    virtual QString link() const = 0;
    virtual QString description() const = 0;
    /// Pixels; 0 when not given.
    virtual unsigned int width() const = 0;
    virtual unsigned int height() const = 0;

    virtual QString debugInfo() const;
};

} // namespace Orvelle

#endif
