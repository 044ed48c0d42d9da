/*
 * Reads the attributes of an RSS 2.0 cloud element on each call. Text attributes that are missing
 * come back as null strings, while the port uses -1 for that.
 */
#include "rss2/cloud_p.h"

#include "core/dump_p.h"

#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle::RSS2 {

Cloud::Cloud(const QDomElement &element)
    : ElementWrapper(element)
{
}

QString Cloud::domain() const
{
    return attribute(u"domain"_s, QString());
}

int Cloud::port() const
{
    if (!hasAttribute(u"port"_s))
        return -1;
    bool ok = false;
    // Only the conversion is checked: "5337" gives 5337, "80a" gives -1, and 70000 is returned as
    // it stands.
    const int value = attribute(u"port"_s, QString()).toInt(&ok);
    return ok ? value : -1;
}

QString Cloud::path() const
{
    return attribute(u"path"_s, QString());
}

QString Cloud::registerProcedure() const
{
    return attribute(u"registerProcedure"_s, QString());
}

QString Cloud::protocol() const
{
    return attribute(u"protocol"_s, QString());
}

QString Cloud::debugInfo() const
{
    QString info = Dump::header("Cloud"_L1);
    Dump::line(info, "domain"_L1, domain());
    const int p = port();
    // Skips the line for -1, which would otherwise show up as a real port number.
    if (p != -1)
        Dump::line(info, "port"_L1, QString::number(p));
    Dump::line(info, "path"_L1, path());
    Dump::line(info, "registerProcedure"_L1, registerProcedure());
    Dump::line(info, "protocol"_L1, protocol());
    info += Dump::trailer("Cloud"_L1);
    return info;
}

} // namespace Orvelle::RSS2
