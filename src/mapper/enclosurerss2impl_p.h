#ifndef ORVELLE_MAPPER_ENCLOSURERSS2IMPL_P_H
#define ORVELLE_MAPPER_ENCLOSURERSS2IMPL_P_H

#include <Orvelle/model/enclosure.h>
#include "core/elementref_p.h"
#include "rss2/enclosure_p.h"
#include "rss2/item_p.h"

namespace Orvelle {

class EnclosureRSS2Impl : public Enclosure
{
public:
    // An enclosure element of `item`, read without a wrapper of its own.
    EnclosureRSS2Impl(const RSS2::Item &item, const ElementRef &enclosure);

    bool isNull() const override;
    QString url() const override;
    QString title() const override;
    QString type() const override;
    qint64 length() const override;
    uint duration() const override;

private:
    RSS2::Item m_item;
    ElementRef m_enclosure;
};

} // namespace Orvelle

#endif
