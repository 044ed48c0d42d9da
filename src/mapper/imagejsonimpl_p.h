#ifndef ORVELLE_MAPPER_IMAGEJSONIMPL_P_H
#define ORVELLE_MAPPER_IMAGEJSONIMPL_P_H

#include <Orvelle/model/image.h>

#include <QString>

namespace Orvelle {

// A JSON feed's icon or favicon: a URL and nothing else.
class ImageJSONImpl : public Image
{
public:
    explicit ImageJSONImpl(const QString &url);

    bool isNull() const override;
    QString url() const override;
    QString title() const override;
    QString link() const override;
    QString description() const override;
    uint width() const override;
    uint height() const override;

private:
    QString m_url;
};

} // namespace Orvelle

#endif
