/*
 * Adapts an Atom category to the abstract Category interface; the wrapper holds its own
 * Atom::Category member and reads from it on each call.
 */
#ifndef ORVELLE_MAPPER_CATEGORYATOMIMPL_P_H
#define ORVELLE_MAPPER_CATEGORYATOMIMPL_P_H

#include <Orvelle/atom/category.h>
#include <Orvelle/model/category.h>

namespace Orvelle {

class CategoryAtomImpl : public Category
{
public:
    explicit CategoryAtomImpl(const Atom::Category &category);

    bool isNull() const override;
    QString term() const override;
    QString scheme() const override;
    QString label() const override;

private:
    Atom::Category m_category;
};

} // namespace Orvelle

#endif
