#ifndef ORVELLE_TOOL_VOCABJSON_H
#define ORVELLE_TOOL_VOCABJSON_H

#include <Orvelle/core/parse.h>
#include <Orvelle/loader/fetchinfo.h>
#include <Orvelle/model/item.h>

#include <QJsonObject>
#include <QString>

namespace Orvelle::Tool {

/// The feed's "itunes", "podcast", "media" and "links" objects, each only when the feed has
/// values of that vocabulary; \a fetch adds the HTTP Link header's links.
void insertFeedVocabularies(QJsonObject &object, const FeedPtr &feed, const FetchInfo &fetch);
/// The same for one item ("links" holds its thread).
void insertItemVocabularies(QJsonObject &object, const ItemPtr &item);
/// The dumps of the vocabulary values of the feed and its items, for --format specific.
QString vocabularyDump(const FeedPtr &feed);

} // namespace Orvelle::Tool

#endif
