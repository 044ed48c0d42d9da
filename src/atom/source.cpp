#include "atom/source.h"

#include "atom/atomtools_p.h"
#include "core/constants.h"
#include "core/tools.h"

#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle::Atom {

Source::Source() = default;

Source::Source(const QDomElement &element)
    : ElementWrapper(element)
{
}

QList<Person> Source::authors() const
{
    return atomChildren<Person>(*this, u"author"_s);
}

QList<Person> Source::contributors() const
{
    return atomChildren<Person>(*this, u"contributor"_s);
}

QList<Category> Source::categories() const
{
    return atomChildren<Category>(*this, u"category"_s);
}

QList<Link> Source::links() const
{
    return atomChildren<Link>(*this, u"link"_s);
}

Generator Source::generator() const
{
    return Generator(firstElementByTagNameNS(atom1Namespace(), u"generator"_s));
}

QString Source::icon() const
{
    return extractElementTextNS(atom1Namespace(), u"icon"_s);
}

QString Source::logo() const
{
    return extractElementTextNS(atom1Namespace(), u"logo"_s);
}

QString Source::id() const
{
    return extractElementTextNS(atom1Namespace(), u"id"_s);
}

QString Source::rights() const
{
    return extractAtomText(*this, u"rights"_s);
}

QString Source::subtitle() const
{
    return extractAtomText(*this, u"subtitle"_s);
}

QString Source::title() const
{
    return extractAtomText(*this, u"title"_s);
}

uint Source::updated() const
{
    return extractAtomDate(*this, u"updated"_s);
}

QString Source::debugInfo() const
{
    QString info = u"### Source: ###################\n"_s;
    const auto line = [&info](const QString &label, const QString &value) {
        if (!value.isEmpty())
            info += label + value + u"#\n"_s;
    };
    line(u"title: #"_s, title());
    line(u"subtitle: #"_s, subtitle());
    line(u"id: #"_s, id());
    line(u"rights: #"_s, rights());
    line(u"icon: #"_s, icon());
    line(u"logo: #"_s, logo());
    const Generator generator = this->generator();
    if (!generator.isNull())
        info += generator.debugInfo();
    line(u"updated: #"_s, dateTimeToString(updated()));
    for (const Link &link : links())
        info += link.debugInfo();
    for (const Category &category : categories())
        info += category.debugInfo();
    info += u"### Authors: ###################\n"_s;
    for (const Person &author : authors())
        info += author.debugInfo();
    info += u"### Contributors: ###################\n"_s;
    for (const Person &contributor : contributors())
        info += contributor.debugInfo();
    info += u"### Source end ################\n"_s;
    return info;
}

} // namespace Orvelle::Atom
