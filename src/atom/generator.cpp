/*
 * Reads the name, address and version of an Atom generator from the wrapped element, keeping no
 * state of its own.
 */
#include <Orvelle/atom/generator.h>

#include "core/dump_p.h"
#include "core/tools_p.h"

#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle::Atom {

Generator::Generator() = default;

Generator::Generator(const QDomElement &element)
    : ElementWrapper(element)
{
}

Generator::Generator(const ElementWrapper &element)
    : ElementWrapper(element)
{
}

QString Generator::name() const
{
    return text();
}

QString Generator::uri() const
{
    // Trimming comes before the test, so a uri of blanks counts as missing. Atom 0.3 feeds work
    // here too, as the parser copies their url attribute to uri.
    const QString uri = trimmedXmlSpace(attribute(u"uri"_s, QString()));
    // Resolving a missing or empty value would hand out the xml:base as the generator's home.
    return uri.isEmpty() ? QString() : completeURI(uri);
}

QString Generator::version() const
{
    return attribute(u"version"_s, QString());
}

QString Generator::debugInfo() const
{
    QString info = Dump::header("Generator"_L1);
    Dump::line(info, "name"_L1, name(), Dump::OmitEmpty);
    Dump::line(info, "uri"_L1, uri(), Dump::OmitEmpty);
    Dump::line(info, "version"_L1, version(), Dump::OmitEmpty);
    info += Dump::trailer("Generator"_L1);
    return info;
}

} // namespace Orvelle::Atom
