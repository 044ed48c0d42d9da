#ifndef ORVELLE_CORE_PRESCAN_P_H
#define ORVELLE_CORE_PRESCAN_P_H

#include <QByteArray>

// A cheap pass over the raw bytes that refuses documents whose shape would make Qt's DOM
// reader take hours or gigabytes, before the reader sees them.
namespace Orvelle::PreScan {

constexpr int MaximumDepth = 1000;
// Qt's reader checks each attribute of a tag against all earlier ones: a tag with a million
// attributes would take hours.
constexpr int MaximumAttributes = 1000;

enum class Refusal { None, Depth, Attributes, Expansion };

// Characters that entity references may expand a document of `size` bytes into: a short
// entity used a hundred thousand times stays under Qt's per-entity limit yet fills gigabytes.
qsizetype expansionAllowance(qsizetype size);

Refusal scan(const QByteArray &bytes);

} // namespace Orvelle::PreScan

#endif
