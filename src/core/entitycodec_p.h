#ifndef ORVELLE_CORE_ENTITYCODEC_P_H
#define ORVELLE_CORE_ENTITYCODEC_P_H

//
//  W A R N I N G
//  -------------
//
// This file is not part of the Orvelle API. It may change without notice.
//

#include <Orvelle/core/orvelleglobal.h>

#include <QString>
#include <QStringView>

#include <cstddef>

namespace Orvelle {
class EntityCodec
{
public:
    /// Replaces &#NNN;, &#xHHH; and the HTML named references by their characters. Malformed
    /// or unknown references, numbers outside Unicode and forms without ';' stay as written.
    static QString resolveEntities(const QString &text);
    /// The characters the HTML named reference `name` (without '&' and ';') stands for; a
    /// null string for a name the table lacks.
    static QString characters(QStringView name);
};

// Generated into entitytable.cpp by scripts/gen_entities.py.
// Exported for test builds only, so the suite can check every name.
namespace EntityTable {
struct Entry
{
    const char *name; // without '&' and ';'
    char32_t first;
    char32_t second; // 0 when the name stands for one code point
};
extern const Entry entries[];
extern const std::size_t entryCount;
extern const std::size_t longestName;
} // namespace EntityTable
} // namespace Orvelle

#endif
