/*
 * Reads a channel's update schedule by looking up the text of each vocabulary property when asked.
 * Missing or unusable period and frequency texts turn into defaults, so callers see no error.
 */
#include "rdf/orvelleinfo_p.h"

#include "core/dump_p.h"
#include <Orvelle/core/tools.h>
#include "rdf/orvellevocab_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle::RDF {

OrvelleInfo::OrvelleInfo(ResourcePtr resource)
    : ResourceWrapper(resource)
{
}

OrvelleInfo::~OrvelleInfo() = default;

OrvelleInfo::Period OrvelleInfo::updatePeriod() const
{
    const QString text = stringValue(OrvelleVocab::self()->updatePeriod());
    if (text == u"hourly"_s)
        return Hourly;
    if (text == u"weekly"_s)
        return Weekly;
    if (text == u"monthly"_s)
        return Monthly;
    if (text == u"yearly"_s)
        return Yearly;
    return Daily;
}

int OrvelleInfo::updateFrequency() const
{
    const QString text = stringValue(OrvelleVocab::self()->updateFrequency());
    if (text.isEmpty())
        return 1;
    bool ok = false;
    const int frequency = text.toInt(&ok, 10);
    // Text that is no whole decimal number, or overflows int, gives 1; "0" and "-2" come back as
    // they are.
    return ok ? frequency : 1;
}

time_t OrvelleInfo::updateBase() const
{
    return parseDate(trimmedValue(OrvelleVocab::self()->updateBase()), ISODate);
}

QString OrvelleInfo::debugInfo() const
{
    // Indexed by Period, so the order must follow the enum: Monthly is 3 and picks "monthly".
    static const char *const periodNames[] = {"hourly", "daily", "weekly", "monthly", "yearly"};
    QString info;
    const Period period = updatePeriod();
    // A missing period also reads as Daily, so neither case prints a line.
    if (period != Daily)
        Dump::line(info, "syn:updatePeriod"_L1, QLatin1String(periodNames[period]));
    Dump::line(info, "syn:updateFrequency"_L1, QString::number(updateFrequency()));
    Dump::line(info, "syn:updateBase"_L1, dateTimeToString(updateBase()));
    return info;
}

} // namespace Orvelle::RDF
