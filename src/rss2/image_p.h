#ifndef ORVELLE_RSS2_IMAGE_P_H
#define ORVELLE_RSS2_IMAGE_P_H

#include <Orvelle/core/elementwrapper.h>

#include <QString>

class QDomElement;

namespace Orvelle::RSS2 {

class Image : public ElementWrapper
{
public:
    Image(); ///< null image
    explicit Image(const QDomElement &element);
    explicit Image(const ElementWrapper &element);

    QString url() const;
    QString title() const;
    QString link() const;
    QString description() const;
    uint width() const; ///< 88 when missing or not a number
    uint height() const; ///< 31 when missing or not a number

    QString debugInfo() const;
};

} // namespace Orvelle::RSS2

#endif
