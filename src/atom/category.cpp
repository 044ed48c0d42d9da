#include <Orvelle/atom/category.h>

#include "atom/atomtools_p.h"

#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle::Atom {

Category::Category() = default;

Category::Category(const QDomElement &element)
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
    QString info = u"### Category: ###################\n"_s;
    info += u"term: #"_s + term() + u"#\n"_s;
    appendDebugLine(info, "scheme"_L1, scheme());
    appendDebugLine(info, "label"_L1, label());
    info += u"### Category end ################\n"_s;
    return info;
}

} // namespace Orvelle::Atom
