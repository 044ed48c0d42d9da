#ifndef ORVELLE_RDF_PROPERTY_P_H
#define ORVELLE_RDF_PROPERTY_P_H

#include "rdf/resource_p.h"

#include <QSharedPointer>
#include <QString>

namespace Orvelle::RDF {

class Property;
using PropertyPtr = QSharedPointer<Property>;

/// A resource used as a predicate.
class Property : public Resource
{
public:
    Property();
    explicit Property(const QString &uri);
    /// A node of a model's store.
    Property(const QString &uri, NodeId id, bool anon);
    Property(const Property &other);
    Property &operator=(const Property &other);
    ~Property() override;

    void accept(NodeVisitor *visitor, NodePtr self) override;
    Property *clone() const override;
    bool isProperty() const override;
};

} // namespace Orvelle::RDF

#endif
