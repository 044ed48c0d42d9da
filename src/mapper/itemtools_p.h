#ifndef ORVELLE_MAPPER_ITEMTOOLS_P_H
#define ORVELLE_MAPPER_ITEMTOOLS_P_H

#include <QString>

namespace Orvelle {

// The id of an item the feed gives none: "hash:" and the MD5 digest of the four texts, joined
// without separators, so the same texts give the same id on every parse.
QString generatedItemId(const QString &title, const QString &description, const QString &link,
                        const QString &content);

// A comment count written as `text`: -1 when it is missing or not a base 10 number that fits
// an int.
int commentCount(const QString &text);

// `uri` resolved against `base` (a document's address and outer xml:base); unchanged without a
// base, and empty stays empty.
QString completedUrl(const QString &base, const QString &uri);

} // namespace Orvelle

#endif
