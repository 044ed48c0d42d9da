/*
 * Declares an Image that is built from nothing but a URL.
 */
#ifndef ORVELLE_MAPPER_IMAGEATOMIMPL_P_H
#define ORVELLE_MAPPER_IMAGEATOMIMPL_P_H

#include <Orvelle/model/image.h>

#include <QString>

namespace Orvelle {

class ImageAtomImpl : public Image
{
public:
    explicit ImageAtomImpl(const QString &url);

    bool isNull() const override;
    QString url() const override;
    QString title() const override;
    QString link() const override;
    QString description() const override;
    uint width() const override;
    uint height() const override;

private:
    // The only state. When it is empty, isNull() is true; title, link, description and size do not
    // depend on it.
    QString m_url;
};

} // namespace Orvelle

#endif
