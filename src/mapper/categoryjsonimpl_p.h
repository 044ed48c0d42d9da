#ifndef ORVELLE_MAPPER_CATEGORYJSONIMPL_P_H
#define ORVELLE_MAPPER_CATEGORYJSONIMPL_P_H

#include <Orvelle/model/category.h>

#include <QString>

namespace Orvelle {

// One tag of a JSON feed item: a term without scheme or label.
class CategoryJSONImpl : public Category
{
public:
    explicit CategoryJSONImpl(const QString &tag);

    bool isNull() const override;
    QString term() const override;
    QString scheme() const override;
    QString label() const override;

private:
    QString m_tag;
};

} // namespace Orvelle

#endif
