#include <Orvelle/model/category.h>

#include "model/dump_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle {

Category::~Category() = default;

QString Category::debugInfo() const
{
    QString info = Dump::begin(u"Category"_s);
    info += Dump::value(u"term"_s, term());
    info += Dump::value(u"scheme"_s, scheme());
    info += Dump::value(u"label"_s, label());
    info += Dump::end(u"Category"_s);
    return info;
}

} // namespace Orvelle
