#ifndef ORVELLE_RSS2_DUMP_P_H
#define ORVELLE_RSS2_DUMP_P_H

#include <QLatin1String>
#include <QString>

namespace Orvelle::RSS2 {

// One "label: #value#" line of a dump; a null value writes nothing, an empty one writes "##".
inline void appendDumpLine(QString &out, QLatin1String label, const QString &value)
{
    if (value.isNull())
        return;
    out += label;
    out += QLatin1String(": #");
    out += value;
    out += QLatin1String("#\n");
}

inline QString dumpHeader(QLatin1String className)
{
    return QLatin1String("### ") + className + QLatin1String(": ###################\n");
}

inline QString dumpTrailer(QLatin1String className)
{
    return QLatin1String("### ") + className + QLatin1String(" end ################\n");
}

} // namespace Orvelle::RSS2

#endif
