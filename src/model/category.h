/*
 * Abstract read-only view of a category, shared through CategoryPtr. Implementers supply the
 * getters, and debugInfo() builds its dump from them unless it is overridden.
 */
#ifndef ORVELLE_MODEL_CATEGORY_H
#define ORVELLE_MODEL_CATEGORY_H

#include <Orvelle/core/orvelleglobal.h>

#include <QSharedPointer>
#include <QString>

namespace Orvelle {

class Category;
using CategoryPtr = QSharedPointer<Category>;

class ORVELLE_EXPORT Category
{
public:
    virtual ~Category();

    virtual bool isNull() const = 0;
    virtual QString term() const = 0;
    virtual QString scheme() const = 0;
    virtual QString label() const = 0;

    virtual QString debugInfo() const;
};

} // namespace Orvelle

#endif
