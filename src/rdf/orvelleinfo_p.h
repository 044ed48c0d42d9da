#ifndef ORVELLE_RDF_ORVELLEINFO_P_H
#define ORVELLE_RDF_ORVELLEINFO_P_H

#include "rdf/resourcewrapper_p.h"

#include <QString>

namespace Orvelle::RDF {

/// The channel's update schedule (syn:updatePeriod, syn:updateFrequency, syn:updateBase).
class OrvelleInfo : public ResourceWrapper
{
public:
    enum Period { Hourly = 0, Daily = 1, Weekly = 2, Monthly = 3, Yearly = 4 };

    explicit OrvelleInfo(ResourcePtr resource);
    ~OrvelleInfo() override;

    /// Daily unless the text is exactly one of the other period names.
    Period updatePeriod() const;
    /// 1 when missing or not a number.
    int updateFrequency() const;
    /// Seconds since the epoch; 0 when missing or unreadable.
    time_t updateBase() const;
    QString debugInfo() const;
};

} // namespace Orvelle::RDF

#endif
