#include "atom/category.h"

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
    const QString scheme = this->scheme();
    if (!scheme.isEmpty())
        info += u"scheme: #"_s + scheme + u"#\n"_s;
    const QString label = this->label();
    if (!label.isEmpty())
        info += u"label: #"_s + label + u"#\n"_s;
    info += u"### Category end ################\n"_s;
    return info;
}

} // namespace Orvelle::Atom
