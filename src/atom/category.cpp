/*
 * Gives read access to the attributes of a category element through ElementWrapper, keeping no
 * state of its own. The accessors pass a null default, so an absent attribute comes back null.
 */
#include <Orvelle/atom/category.h>

#include "core/dump_p.h"

#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle::Atom {

Category::Category() = default;

Category::Category(const QDomElement &element)
    : ElementWrapper(element)
{
}

Category::Category(const ElementWrapper &element)
    : ElementWrapper(element)
{
}

QString Category::term() const
{
    return attribute(u"term"_s, QString());
}

QString Category::scheme() const
{
    return attribute(u"scheme"_s, QString());
}

QString Category::label() const
{
    return attribute(u"label"_s, QString());
}

QString Category::debugInfo() const
{
    QString info = Dump::header("Category"_L1);
    // The term line is written even when the attribute is absent, while scheme and label lines
    // appear only with a value.
    Dump::line(info, "term"_L1, term(), Dump::OmitNothing);
    Dump::line(info, "scheme"_L1, scheme(), Dump::OmitEmpty);
    Dump::line(info, "label"_L1, label(), Dump::OmitEmpty);
    info += Dump::trailer("Category"_L1);
    return info;
}

} // namespace Orvelle::Atom
