#ifndef ORVELLE_EXTENSIONS_ITUNES_P_H
#define ORVELLE_EXTENSIONS_ITUNES_P_H

#include <Orvelle/extensions/itunes.h>

#include <QStringView>

namespace Orvelle::ITunes {

// parseDuration() and parseExplicit() of a view: no string is made to read them.
uint durationOf(QStringView text);
Explicit explicitOf(QStringView text);

} // namespace Orvelle::ITunes

#endif
