#ifndef ORVELLE_EXTENSIONS_FALLBACKS_P_H
#define ORVELLE_EXTENSIONS_FALLBACKS_P_H

#include "extensions/elementaccess_p.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

// What the abstract model takes from the vocabularies where a feed gives nothing of its own.
// The mappers call these only when their own field is empty.
namespace Orvelle {
class Enclosure;
using EnclosurePtr = QSharedPointer<Enclosure>;
}

namespace Orvelle::Extensions {

// itunes:image, else the channel's best media:thumbnail; null when absent.
QString fallbackFeedImage(const Node &channel);
// itunes:summary, else itunes:subtitle, as an HTML fragment; null when absent.
QString fallbackFeedDescription(const Node &channel);
// media:description of the item or its groups (plain text made HTML), else itunes:summary;
// null when absent.
QString fallbackItemDescription(const Node &item);
// The item's media:content elements as enclosures: each group's default (else its first),
// then the contents straight under the item; only those with an address.
QList<EnclosurePtr> mediaEnclosures(const Node &item);
// itunes:duration of the item in whole seconds; 0 when absent or unreadable.
uint itemDuration(const Node &item);

// thr:total; -1 when absent or not a count.
int fallbackCommentsCount(const Node &item);
// The first rel="replies" link to a feed (any type but HTML); null when none.
QString fallbackCommentsFeed(const Node &item);
// The first rel="replies" link to an HTML page; null when none.
QString fallbackCommentsLink(const Node &item);

} // namespace Orvelle::Extensions

#endif
