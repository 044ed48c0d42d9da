#include <Orvelle/json/author.h>

#include "json/jsontools_p.h"
#include "rss2/dump_p.h"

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
    QString info = RSS2::dumpHeader("Author"_L1);
    RSS2::appendDumpLine(info, "name"_L1, name());
    RSS2::appendDumpLine(info, "url"_L1, url());
    RSS2::appendDumpLine(info, "avatar"_L1, avatar());
    info += RSS2::dumpTrailer("Author"_L1);
    return info;
}

} // namespace Orvelle::JSON
