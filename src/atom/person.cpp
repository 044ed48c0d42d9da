#include <Orvelle/atom/person.h>

#include <Orvelle/core/constants.h>
#include <Orvelle/core/elementwrapper.h>
#include "atom/atomtools_p.h"

#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle::Atom {

Person::Person() = default;

Person::Person(const QDomElement &element)
    : ElementWrapper(element)
{
}

QString Person::name() const
{
    return extractElementTextNS(atom1Namespace(), u"name"_s);
}

QString Person::uri() const
{
    // A missing or empty uri is null: resolving it would hand out the xml:base as the person's
    // address.
    return atomChildURI(*this, u"uri"_s);
}

QString Person::email() const
{
    return extractElementTextNS(atom1Namespace(), u"email"_s);
}

QString Person::debugInfo() const
{
    QString info = u"### Person: ###################\n"_s;
    info += u"name: #"_s + name() + u"#\n"_s;
    info += u"email: #"_s + email() + u"#\n"_s;
    info += u"uri: #"_s + uri() + u"#\n"_s;
    info += u"### Person end ################\n"_s;
    return info;
}

} // namespace Orvelle::Atom
