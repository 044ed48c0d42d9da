/*
 * Reads the text and domain of a category element. The wrapper's accessors go through the static
 * functions, so a caller with a bare element reference gets the same values by the same rules.
 */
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
    return categoryOf(ElementRef::of(*this));
}

QString Category::domain() const
{
    return domainOf(ElementRef::of(*this));
}

QString Category::categoryOf(const ElementRef &element)
{
    if (element.isNull())
        return QString();
    // Trims the ends and folds inner white space: a text of "News", a line break and "World" gives
    // "News World".
    return element.text().simplified();
}

QString Category::domainOf(const ElementRef &element)
{
    return element.attribute(u"domain"_s);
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
