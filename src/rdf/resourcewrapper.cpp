#include "rdf/resourcewrapper.h"

#include "rdf/model.h"
#include "rdf/resource.h"
#include "rdf/statement.h"

namespace Orvelle::RDF {

class ResourceWrapper::ResourceWrapperPrivate
{
public:
    ResourcePtr resource;
    Model model; // keeps the graph alive as long as the wrapper
};

ResourceWrapper::ResourceWrapper()
    : d(new ResourceWrapperPrivate)
{
    d->resource = ResourcePtr(new Resource);
}

ResourceWrapper::ResourceWrapper(ResourcePtr resource)
    : d(new ResourceWrapperPrivate)
{
    d->resource = resource ? resource : ResourcePtr(new Resource);
    d->model = d->resource->model();
}

ResourceWrapper::ResourceWrapper(const ResourceWrapper &other) = default;
ResourceWrapper &ResourceWrapper::operator=(const ResourceWrapper &other) = default;
ResourceWrapper::~ResourceWrapper() = default;

ResourcePtr ResourceWrapper::resource() const
{
    return d->resource;
}

bool ResourceWrapper::isNull() const
{
    return d->resource->isNull();
}

QString ResourceWrapper::stringValue(const PropertyPtr &property) const
{
    return d->resource->property(property)->asString();
}

} // namespace Orvelle::RDF
