#ifndef ORVELLE_MAPPER_CATEGORYATOMIMPL_P_H
#define ORVELLE_MAPPER_CATEGORYATOMIMPL_P_H

#include <Orvelle/core/elementwrapper.h>
#include "core/elementref_p.h"
#include <Orvelle/model/category.h>

namespace Orvelle {

class CategoryAtomImpl : public Category
{
public:
    // `category` is a child of the element `owner` wraps, which keeps its document alive: no
    // wrapper per category.
    CategoryAtomImpl(const ElementWrapper &owner, const ElementRef &category);

    bool isNull() const override;
    QString term() const override;
    QString scheme() const override;
    QString label() const override;

private:
    ElementWrapper m_owner;
    ElementRef m_category;
};

} // namespace Orvelle

#endif
