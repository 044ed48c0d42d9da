#ifndef ORVELLE_MAPPER_CATEGORYRSS2IMPL_P_H
#define ORVELLE_MAPPER_CATEGORYRSS2IMPL_P_H

#include <Orvelle/core/elementwrapper.h>
#include <Orvelle/model/category.h>
#include "core/elementref_p.h"
#include "rss2/category_p.h"

namespace Orvelle {

class CategoryRSS2Impl : public Category
{
public:
    explicit CategoryRSS2Impl(const RSS2::Category &category);
    // A category element of `owner` (an item), read without a wrapper of its own; `owner`
    // keeps the document alive.
    CategoryRSS2Impl(const ElementWrapper &owner, const ElementRef &element);

    bool isNull() const override;
    QString term() const override;
    QString scheme() const override;
    // A null string for every category; only text and domain are read.
    QString label() const override;

private:
    ElementWrapper m_owner;
    ElementRef m_element;
};

} // namespace Orvelle

#endif
