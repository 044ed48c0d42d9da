#ifndef ORVELLE_TOOL_FEEDJSON_H
#define ORVELLE_TOOL_FEEDJSON_H

#include <Orvelle/core/parse.h>

#include <QJsonObject>
#include <QString>

namespace Orvelle::Tool {

/// The feed as one JSON object: absent text is null, dates are ISO 8601 UTC or null.
QJsonObject feedToJson(const FeedPtr &feed);

} // namespace Orvelle::Tool

#endif
