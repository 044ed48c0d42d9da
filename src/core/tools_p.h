#ifndef ORVELLE_CORE_TOOLS_P_H
#define ORVELLE_CORE_TOOLS_P_H

#include <Orvelle/core/orvelleglobal.h>

#include <QString>

namespace Orvelle {

/// 32 lower-case hex digits of the MD5 of the text's UTF-8; base of generated item ids.
QString md5HexDigest(const QString &text);

} // namespace Orvelle

#endif
