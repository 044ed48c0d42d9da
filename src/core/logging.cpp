#include "core/logging_p.h"

// Info and above by default; hosts enable debug with QT_LOGGING_RULES="pell.orvelle.debug=true".
Q_LOGGING_CATEGORY(ORVELLE_LOG, "pell.orvelle", QtInfoMsg)
