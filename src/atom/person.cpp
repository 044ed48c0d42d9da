/*
 * Reads the name, uri and email of an Atom person from the wrapped element whenever one is asked
 * for; Person adds no field of its own to keep them in.
 */
#include <Orvelle/atom/person.h>

#include <Orvelle/core/constants.h>
#include "core/dump_p.h"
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

Person::Person(const ElementWrapper &element)
    : ElementWrapper(element)
{
}

QString Person::name() const
{
    // Looking in the 1.0 namespace alone is enough for 0.3 feeds too, because the parser rewrites
    // them first.
    return extractElementTextNS(atom1Namespace(), u"name"_s);
}

QString Person::uri() const
{
    // A missing or empty uri is null: resolving it would hand out the xml:base as the person's
    // address.
    return atomChildURI(ElementRef::of(*this), u"uri"_s);
}

QString Person::email() const
{
    return extractElementTextNS(atom1Namespace(), u"email"_s);
}

QString Person::debugInfo() const
{
    QString info = Dump::header("Person"_L1);
    // Printed through the accessors, so uri appears already resolved.
    Dump::line(info, "name"_L1, name(), Dump::OmitNothing);
    Dump::line(info, "email"_L1, email(), Dump::OmitNothing);
    Dump::line(info, "uri"_L1, uri(), Dump::OmitNothing);
    info += Dump::trailer("Person"_L1);
    return info;
}

} // namespace Orvelle::Atom
