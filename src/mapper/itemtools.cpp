/*
 * Helpers for the item adapters: generated ids, comment counts and URL completion.
 */
#include "mapper/itemtools_p.h"

#include "core/tools_p.h"
#include "core/uri_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle {

QString generatedItemId(const QString &title, const QString &description, const QString &link,
                        const QString &content)
{
    // The order of the texts is part of the id: another order would give known items new ids.
    return u"hash:"_s + md5HexDigest(title + description + link + content);
}

int commentCount(const QString &text)
{
    bool ok = false;
    const int count = text.toInt(&ok, 10);
    // toInt() returns 0 on failure, so only ok tells a written "0" from unreadable text.
    return ok ? count : -1;
}

QString completedUrl(const QString &base, const QString &uri)
{
    if (uri.isEmpty() || base.isEmpty())
        return uri;
    return resolveUri(base, trimmedXmlSpace(uri));
}

} // namespace Orvelle
