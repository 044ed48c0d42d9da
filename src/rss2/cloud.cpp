/*
 * Reads the attributes of a cloud element through a fresh element reference on each call, with
 * nothing cached. Only the port is converted; the other values stay strings.
 */
#include "rss2/cloud_p.h"

#include "core/dump_p.h"
#include "core/elementref_p.h"

#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle::RSS2 {

Cloud::Cloud(const QDomElement &element)
    : ElementWrapper(element)
{
}

Cloud::Cloud(const ElementWrapper &element)
    : ElementWrapper(element)
{
}

QString Cloud::domain() const
{
    return ElementRef::of(*this).attribute(u"domain"_s);
}

int Cloud::port() const
{
    // The result -1 covers both a missing attribute and a text that is no whole number: "80" gives
    // 80, while "80a" and an empty text give -1.
    const QString port = ElementRef::of(*this).attribute(u"port"_s);
    if (port.isNull())
        return -1;
    bool ok = false;
    const int value = port.toInt(&ok);
    return ok ? value : -1;
}

QString Cloud::path() const
{
    return ElementRef::of(*this).attribute(u"path"_s);
}

QString Cloud::registerProcedure() const
{
    return ElementRef::of(*this).attribute(u"registerProcedure"_s);
}

QString Cloud::protocol() const
{
    return ElementRef::of(*this).attribute(u"protocol"_s);
}

QString Cloud::debugInfo() const
{
    QString info = Dump::header("Cloud"_L1);
    Dump::line(info, "domain"_L1, domain());
    const int p = port();
    // Here -1 means that there is no port to show, so the line is left out.
    if (p != -1)
        Dump::line(info, "port"_L1, QString::number(p));
    Dump::line(info, "path"_L1, path());
    Dump::line(info, "registerProcedure"_L1, registerProcedure());
    Dump::line(info, "protocol"_L1, protocol());
    info += Dump::trailer("Cloud"_L1);
    return info;
}

} // namespace Orvelle::RSS2
