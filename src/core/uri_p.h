#ifndef ORVELLE_CORE_URI_P_H
#define ORVELLE_CORE_URI_P_H

#include <QString>
#include <QStringView>

namespace Orvelle {

/// Whether `uri` opens with a scheme and a colon, as RFC 3986 spells a scheme.
bool uriHasScheme(QStringView uri);

/// `reference` resolved against `base` as RFC 3986 (section 5.2) prescribes, on the texts as
/// written: nothing is decoded, encoded or case-folded, so one reference gives one string in
/// every format. A reference with a scheme stands alone; with an empty base a relative one is
/// returned unchanged. A relative base gives a relative result.
QString resolveUri(QStringView base, QStringView reference);

} // namespace Orvelle

#endif
