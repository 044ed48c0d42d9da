#include <Orvelle/model/enclosure.h>

#include "model/dump_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle {

Enclosure::~Enclosure() = default;

QString Enclosure::debugInfo() const
{
    QString info = Dump::begin(u"Enclosure"_s);
    info += Dump::value(u"url"_s, url());
    info += Dump::value(u"title"_s, title());
    info += Dump::value(u"type"_s, type());
    const int bytes = length();
    if (bytes != 0)
        info += Dump::value(u"length"_s, QString::number(bytes));
    const unsigned int d = duration();
    if (d != 0) {
        info += u"duration: #%1 (%2:%3:%4)#\n"_s.arg(d).arg(d / 3600).arg((d % 3600) / 60).arg(
                d % 60);
    }
    info += Dump::end(u"Enclosure"_s);
    return info;
}

} // namespace Orvelle
