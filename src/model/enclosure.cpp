/*
 * Builds the debug text of an enclosure from its virtual accessors, so a derived class only has to
 * supply the values.
 */
#include <Orvelle/model/enclosure.h>

#include "core/dump_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle {

Enclosure::~Enclosure() = default;

QString Enclosure::debugInfo() const
{
    QString info = Dump::begin("Enclosure"_L1);
    Dump::line(info, "url"_L1, url());
    Dump::line(info, "title"_L1, title());
    Dump::line(info, "type"_L1, type());
    const qint64 bytes = length();
    if (bytes != 0)
        Dump::line(info, "length"_L1, QString::number(bytes));
    const unsigned int d = duration();
    if (d != 0) {
        // 3725 seconds are written as "3725 (1:2:5)": hours, minutes and seconds without zero
        // padding.
        Dump::line(info, "duration"_L1,
                   u"%1 (%2:%3:%4)"_s.arg(d).arg(d / 3600).arg((d % 3600) / 60).arg(d % 60));
    }
    info += Dump::end("Enclosure"_L1);
    return info;
}

} // namespace Orvelle
