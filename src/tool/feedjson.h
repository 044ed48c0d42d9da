#ifndef ORVELLE_TOOL_FEEDJSON_H
#define ORVELLE_TOOL_FEEDJSON_H

#include <Orvelle/core/parse.h>
#include <Orvelle/loader/fetchinfo.h>

#include <QJsonObject>
#include <QString>

namespace Orvelle::Tool {

/// The feed as one JSON object: absent text is null, dates are ISO 8601 UTC or null.
QJsonObject feedToJson(const FeedPtr &feed);
/// The same, with the links of the fetch's HTTP Link header among the feed's links.
QJsonObject feedToJson(const FeedPtr &feed, const FetchInfo &fetch);

} // namespace Orvelle::Tool

#endif
