#ifndef ORVELLE_CORE_ORVELLEGLOBAL_H
#define ORVELLE_CORE_ORVELLEGLOBAL_H

#include <QtGlobal>

#if defined(ORVELLE_LIBRARY)
#define ORVELLE_EXPORT Q_DECL_EXPORT
#else
#define ORVELLE_EXPORT Q_DECL_IMPORT
#endif

// Internal classes that the test suites reach directly.
#if defined(ORVELLE_BUILD_TESTS)
#define ORVELLE_TESTS_EXPORT ORVELLE_EXPORT
#else
#define ORVELLE_TESTS_EXPORT
#endif

#endif
