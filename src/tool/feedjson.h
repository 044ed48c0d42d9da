#ifndef ORVELLE_TOOL_FEEDJSON_H
#define ORVELLE_TOOL_FEEDJSON_H

#include <Orvelle/core/parse.h>

#include <QJsonObject>
#include <QString>

namespace Orvelle::Tool {

/// "rss2", "atom" or "rdf"; a null string for a document of no known type.
QString formatName(const SpecificDocumentPtr &document);

/// The feed as one JSON object: absent text is null, dates are ISO 8601 UTC or null.
QJsonObject feedToJson(const FeedPtr &feed);

} // namespace Orvelle::Tool

#endif
