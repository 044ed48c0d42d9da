#ifndef ORVELLE_RDF_RESOURCEWRAPPER_P_H
#define ORVELLE_RDF_RESOURCEWRAPPER_P_H

#include <Orvelle/core/orvelleglobal.h>

#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace Orvelle::RDF {

class Property;
class Resource;
using PropertyPtr = QSharedPointer<Property>;
using ResourcePtr = QSharedPointer<Resource>;

/// Base of the RSS 1.0 wrappers: one resource plus its model, which the wrapper keeps alive
/// (nodes hold their model only weakly). Copies share both.
class ResourceWrapper
{
public:
    /// A null wrapper.
    ResourceWrapper();
    explicit ResourceWrapper(ResourcePtr resource);
    ResourceWrapper(const ResourceWrapper &other);
    ResourceWrapper &operator=(const ResourceWrapper &other);
    virtual ~ResourceWrapper();

    ResourcePtr resource() const;
    bool isNull() const;

    /// The literal text of the resource's first statement with this predicate, else null.
    QString stringValue(const PropertyPtr &property) const;
    /// stringValue() trimmed, for values read as URLs or dates: the white space of an indented
    /// element is no part of those.
    QString trimmedValue(const PropertyPtr &property) const;
    /// The literal texts of every statement of the resource with this predicate, in the order
    /// added; null texts are left out.
    QStringList stringValueList(const PropertyPtr &property) const;

private:
    class ResourceWrapperPrivate;
    QSharedPointer<ResourceWrapperPrivate> d;
};

} // namespace Orvelle::RDF

#endif
