#include "rss2/category_p.h"

#include "core/dump_p.h"
#include "core/elementref_p.h"

#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle::RSS2 {

Category::Category(const QDomElement &element)
    : ElementWrapper(element)
{
}

Category::Category(const ElementWrapper &element)
    : ElementWrapper(element)
{
}

QString Category::category() const
{
    if (isNull())
        return QString();
    return ElementRef::of(*this).text().simplified();
}

QString Category::domain() const
{
    return ElementRef::of(*this).attribute(u"domain"_s);
}

QString Category::debugInfo() const
{
    QString info = Dump::header("Category"_L1);
    Dump::line(info, "category"_L1, category());
    Dump::line(info, "domain"_L1, domain());
    info += Dump::trailer("Category"_L1);
    return info;
}

} // namespace Orvelle::RSS2
