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
    /// The abstract view of \a document, a valid document of this mapper's format.
    virtual QSharedPointer<T> map(SpecificDocumentPtr document) const = 0;
};

} // namespace Orvelle

#endif
