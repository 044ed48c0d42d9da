/*
 * Offers the XML namespace URIs used in element lookups as functions returning QString by value,
 * so callers never depend on the initialization order of global strings.
 */
#ifndef ORVELLE_CORE_CONSTANTS_H
#define ORVELLE_CORE_CONSTANTS_H

#include <Orvelle/core/orvelleglobal.h>

#include <QString>

namespace Orvelle {

ORVELLE_EXPORT QString xmlNamespace();
ORVELLE_EXPORT QString xhtmlNamespace();
ORVELLE_EXPORT QString contentNameSpace();
ORVELLE_EXPORT QString dublinCoreNamespace();
ORVELLE_EXPORT QString itunesNamespace();
ORVELLE_EXPORT QString commentApiNamespace();
ORVELLE_EXPORT QString slashNamespace();

namespace Atom {
ORVELLE_EXPORT QString atom1Namespace();
ORVELLE_EXPORT QString atom0_3Namespace();
} // namespace Atom

} // namespace Orvelle

#endif
