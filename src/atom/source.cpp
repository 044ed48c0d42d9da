#include <Orvelle/atom/source.h>

#include "atom/atomtools_p.h"
#include <Orvelle/core/constants.h>
#include "core/children_p.h"
#include "core/dump_p.h"
#include <Orvelle/core/tools.h>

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
    return childrenAs<Person>(*this, atom1Namespace(), u"author"_s);
}

QList<Person> Source::contributors() const
{
    return childrenAs<Person>(*this, atom1Namespace(), u"contributor"_s);
}

QList<Category> Source::categories() const
{
    return childrenAs<Category>(*this, atom1Namespace(), u"category"_s);
}

QList<Link> Source::links() const
{
    return childrenAs<Link>(*this, atom1Namespace(), u"link"_s);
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

time_t Source::updated() const
{
    return extractAtomDate(*this, u"updated"_s);
}

QString Source::debugInfo() const
{
    QString info = Dump::header("Source"_L1);
    appendMetadataDebugInfo(info, *this);
    info += Dump::trailer("Source"_L1);
    return info;
}

} // namespace Orvelle::Atom
