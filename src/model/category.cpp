/*
 * Formats a category as a framed text block for debugging, reading the values through the virtual
 * getters that a concrete class supplies.
 */
#include <Orvelle/model/category.h>

#include "core/dump_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle {

Category::~Category() = default;

QString Category::debugInfo() const
{
    QString info = Dump::begin("Category"_L1);
    Dump::line(info, "term"_L1, term());
    Dump::line(info, "scheme"_L1, scheme());
    Dump::line(info, "label"_L1, label());
    info += Dump::end("Category"_L1);
    return info;
}

} // namespace Orvelle
