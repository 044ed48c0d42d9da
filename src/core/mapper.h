#ifndef ORVELLE_CORE_MAPPER_H
#define ORVELLE_CORE_MAPPER_H

#include <Orvelle/core/parse.h>

#include <QSharedPointer>

namespace Orvelle {

/// Turns a valid document of one format into an object of the abstract model.
template<class T>
class Mapper
{
public:
    virtual ~Mapper() = default;
    virtual QSharedPointer<T> map(SpecificDocumentPtr document) const = 0;
};

} // namespace Orvelle

#endif
