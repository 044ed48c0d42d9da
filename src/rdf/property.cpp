/*
 * Makes a resource node that visitors and isProperty() callers can tell from a plain resource.
 */
#include "rdf/property_p.h"

#include "rdf/nodevisitor_p.h"

namespace Orvelle::RDF {

Property::Property() = default;

Property::Property(const QString &uri)
    : Resource(uri)
{
}

Property::Property(const QString &uri, NodeId id, bool anon)
    : Resource(uri, id, anon)
{
}

Property::Property(const Property &other) = default;
Property &Property::operator=(const Property &other) = default;
Property::~Property() = default;

void Property::accept(NodeVisitor *visitor, NodePtr self)
{
    // The cast is unchecked, so self must hold this very node.
    if (!visitor->visitProperty(self.staticCast<Property>()))
        Resource::accept(visitor, self);
}

Property *Property::clone() const
{
    // The copy is allocated with new and belongs to the caller.
    return new Property(*this);
}

bool Property::isProperty() const
{
    return true;
}

} // namespace Orvelle::RDF
