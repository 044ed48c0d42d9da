/*
 * Reads an author's text members from the JSON object in the Object base on each call, so an
 * absent member and one of the wrong type both come back as a null string, in the getters and in
 * debugInfo() alike.
 */
#include <Orvelle/json/author.h>

#include "json/jsontools_p.h"
#include "core/dump_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle::JSON {

Author::Author() = default;

Author::Author(const QJsonObject &object) : Object(object) { }

QString Author::name() const
{
    return stringMember("name"_L1);
}

QString Author::url() const
{
    return stringMember("url"_L1);
}

QString Author::avatar() const
{
    return stringMember("avatar"_L1);
}

QString Author::debugInfo() const
{
    QString info = Dump::header("Author"_L1);
    Dump::line(info, "name"_L1, name());
    Dump::line(info, "url"_L1, url());
    Dump::line(info, "avatar"_L1, avatar());
    info += Dump::trailer("Author"_L1);
    return info;
}

} // namespace Orvelle::JSON
