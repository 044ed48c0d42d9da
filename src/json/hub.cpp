#include <Orvelle/json/hub.h>

#include "json/jsontools_p.h"
#include "rss2/dump_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle::JSON {

Hub::Hub() = default;

Hub::Hub(const QJsonObject &object) : Object(object) { }

QString Hub::type() const
{
    return stringMember("type"_L1);
}

QString Hub::url() const
{
    return stringMember("url"_L1);
}

QString Hub::debugInfo() const
{
    QString info = RSS2::dumpHeader("Hub"_L1);
    RSS2::appendDumpLine(info, "type"_L1, type());
    RSS2::appendDumpLine(info, "url"_L1, url());
    info += RSS2::dumpTrailer("Hub"_L1);
    return info;
}

} // namespace Orvelle::JSON
