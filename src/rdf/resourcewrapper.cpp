#include "rdf/resourcewrapper_p.h"

#include "rdf/model_p.h"
#include "rdf/resource_p.h"
#include "rdf/statement_p.h"

namespace Orvelle::RDF {

class ResourceWrapper::ResourceWrapperPrivate
{
public:
    // Built from the resource's model directly: a default Model would set up a whole empty
    // store only to drop it again, for every wrapper made.
    explicit ResourceWrapperPrivate(const ResourcePtr &resource)
        : resource(resource)
        , model(resource->model())
    {
    }

    ResourcePtr resource;
    Model model; // keeps the graph alive as long as the wrapper
};

ResourceWrapper::ResourceWrapper()
    : d(QSharedPointer<ResourceWrapperPrivate>::create(ResourcePtr(new Resource)))
{
}

ResourceWrapper::ResourceWrapper(ResourcePtr resource)
    : d(QSharedPointer<ResourceWrapperPrivate>::create(resource ? resource
                                                                : ResourcePtr(new Resource)))
{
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

QString ResourceWrapper::trimmedValue(const PropertyPtr &property) const
{
    return stringValue(property).trimmed();
}

} // namespace Orvelle::RDF
