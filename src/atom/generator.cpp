#include "atom/generator.h"

#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle::Atom {

Generator::Generator() = default;

Generator::Generator(const QDomElement &element)
    : ElementWrapper(element)
{
}

QString Generator::name() const
{
    return text();
}

QString Generator::uri() const
{
    const QString uri = attribute(u"uri"_s, QString());
    // Resolving a missing value would hand out the xml:base as the generator's home.
    return uri.isNull() ? uri : completeURI(uri);
}

QString Generator::version() const
{
    return attribute(u"version"_s, QString());
}

QString Generator::debugInfo() const
{
    QString info = u"### Generator: ###################\n"_s;
    const QString name = this->name();
    if (!name.isEmpty())
        info += u"name: #"_s + name + u"#\n"_s;
    const QString uri = this->uri();
    if (!uri.isEmpty())
        info += u"uri: #"_s + uri + u"#\n"_s;
    const QString version = this->version();
    if (!version.isEmpty())
        info += u"version: #"_s + version + u"#\n"_s;
    info += u"### Generator end ################\n"_s;
    return info;
}

} // namespace Orvelle::Atom
