/*
 * Adapts an RSS 2.0 category to the abstract Category interface, with the domain serving as
 * scheme.
 */
#ifndef ORVELLE_MAPPER_CATEGORYRSS2IMPL_P_H
#define ORVELLE_MAPPER_CATEGORYRSS2IMPL_P_H

#include <Orvelle/model/category.h>
#include "rss2/category_p.h"

namespace Orvelle {

class CategoryRSS2Impl : public Category
{
public:
    explicit CategoryRSS2Impl(const RSS2::Category &category);

    bool isNull() const override;
    QString term() const override;
    QString scheme() const override;
    // A null string for every category; only text and domain are read.
    QString label() const override;

private:
    RSS2::Category m_category;
};

} // namespace Orvelle

#endif
