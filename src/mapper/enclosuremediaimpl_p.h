#ifndef ORVELLE_MAPPER_ENCLOSUREMEDIAIMPL_P_H
#define ORVELLE_MAPPER_ENCLOSUREMEDIAIMPL_P_H

#include <Orvelle/extensions/media.h>
#include <Orvelle/model/enclosure.h>

namespace Orvelle {

// An item's media:content as its enclosure, for items that give no enclosure of their own.
class EnclosureMediaImpl : public Enclosure
{
public:
    // `fallbackDuration` stands in when the content gives none (the item's itunes:duration).
    EnclosureMediaImpl(const Media::Content &content, uint fallbackDuration);

    bool isNull() const override;
    QString url() const override;
    QString title() const override;
    QString type() const override;
    qint64 length() const override;
    uint duration() const override;

private:
    Media::Content m_content;
    uint m_fallbackDuration;
};

} // namespace Orvelle

#endif
