/*
 * Reads a hub's two text members from the JSON object in the Object base on each call; debugInfo()
 * goes through the same getters, so both treat a wrong type as absent.
 */
#include <Orvelle/json/hub.h>

#include "json/jsontools_p.h"
#include "core/dump_p.h"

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
    QString info = Dump::header("Hub"_L1);
    Dump::line(info, "type"_L1, type());
    Dump::line(info, "url"_L1, url());
    info += Dump::trailer("Hub"_L1);
    return info;
}

} // namespace Orvelle::JSON
