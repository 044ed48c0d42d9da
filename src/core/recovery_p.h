#ifndef ORVELLE_CORE_RECOVERY_P_H
#define ORVELLE_CORE_RECOVERY_P_H

#include <Orvelle/core/repair.h>
#include "core/dombuilder_p.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

class QDomDocument;

// Recovery mode: turning documents that are not well-formed, or not laid out as their format
// expects, into ones the parsers read.
namespace Orvelle::Recovery {

/// The repaired document is never larger than this, in bytes.
constexpr qsizetype outputBound(qsizetype inputSize)
{
    return 8 * inputSize + 4096;
}

enum class Doctype { Keep, Drop };

/// Rewrites the bytes into a well-formed UTF-8 document in one pass, adding what it changed to
/// `repairs`. Null when there is no element to read, or the result would pass outputBound(). A document type declaration is
/// kept as written, for the entities it declares; when it is itself broken, a second pass
/// drops it. `keptDoctype`, when given, tells whether the result holds one.
QByteArray repair(const QByteArray &bytes, Repairs *repairs, Doctype doctype = Doctype::Keep,
                  bool *keptDoctype = nullptr);

/// Whether a well-formed document still needs repair() to be read as meant: a known namespace
/// spelled differently, or a root feed element in no namespace.
bool needsNamespaceRepair(const QByteArray &bytes, const QDomDocument &dom);

/// The known module namespace that `uri` is a spelling of; null when it is none, or already
/// the namespace itself.
QString canonicalNamespace(QStringView uri);

/// Moves RSS items that stand beside the channel into it, and RSS 1.0 items the channel holds
/// out beside it.
/// `lines` says where the elements start.
void repairStructure(QDomDocument &dom, Repairs *repairs, const ElementLines &lines);

} // namespace Orvelle::Recovery

#endif
