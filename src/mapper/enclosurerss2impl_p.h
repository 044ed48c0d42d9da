#ifndef ORVELLE_MAPPER_ENCLOSURERSS2IMPL_P_H
#define ORVELLE_MAPPER_ENCLOSURERSS2IMPL_P_H

#include <Orvelle/model/enclosure.h>
#include "rss2/enclosure_p.h"
#include "rss2/item_p.h"

namespace Orvelle {

class EnclosureRSS2Impl : public Enclosure
{
public:
    EnclosureRSS2Impl(const RSS2::Item &item, const RSS2::Enclosure &enclosure);

    bool isNull() const override;
    QString url() const override;
    QString title() const override;
    QString type() const override;
    qint64 length() const override;
    uint duration() const override;

private:
    RSS2::Item m_item;
    RSS2::Enclosure m_enclosure;
};

} // namespace Orvelle

#endif
