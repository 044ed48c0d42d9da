#ifndef ORVELLE_RDF_DUBLINCORE_P_H
#define ORVELLE_RDF_DUBLINCORE_P_H

#include "rdf/resourcewrapper_p.h"

#include <QString>
#include <QStringList>

namespace Orvelle::RDF {

/// The Dublin Core properties of a channel or an item, read unchanged.
class DublinCore : public ResourceWrapper
{
public:
    explicit DublinCore(ResourcePtr resource);
    /// The Dublin Core view of the wrapper's resource, sharing its record.
    explicit DublinCore(const ResourceWrapper &wrapper);
    ~DublinCore() override;

    QString contributor() const;
    QString coverage() const;
    QString creator() const;
    QString description() const;
    QString format() const;
    QString identifier() const;
    QString language() const;
    QString publisher() const;
    QString relation() const;
    QString rights() const;
    QString source() const;
    QString subject() const;
    QString title() const;
    QString type() const;
    /// Seconds since the epoch, ISO 8601 first and RFC 822 second; 0 when missing or unreadable.
    time_t date() const;
    /// Every dc:contributor text in document order.
    QStringList contributors() const;
    /// Every dc:creator text in document order.
    QStringList creators() const;
    /// One line per present term; empty when there is none.
    QString debugInfo() const;

private:
    QStringList stringValues(const PropertyPtr &property) const;
};

} // namespace Orvelle::RDF

#endif
