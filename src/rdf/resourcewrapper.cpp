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
    // Read from the store directly where the resource is a node of the wrapper's model: no
    // statement object, no lookup by URI.
    if (d->model.holds(d->resource.get()))
        return d->model.resourceText(d->resource.get(), property.get());
    return d->resource->property(property)->asString();
}

QStringList ResourceWrapper::stringValueList(const PropertyPtr &property) const
{
    if (d->model.holds(d->resource.get()))
        return d->model.resourceTexts(d->resource.get(), property.get());
    QStringList values;
    const QList<StatementPtr> statements = d->resource->properties(property);
    for (const StatementPtr &statement : statements) {
        const QString value = statement->asString();
        if (!value.isNull())
            values.append(value);
    }
    return values;
}

QString ResourceWrapper::trimmedValue(const PropertyPtr &property) const
{
    return stringValue(property).trimmed();
}

} // namespace Orvelle::RDF
