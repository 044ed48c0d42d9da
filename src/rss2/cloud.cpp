#include "rss2/cloud_p.h"

#include "rss2/dump_p.h"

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
    QString info = dumpHeader("Cloud"_L1);
    appendDumpLine(info, "domain"_L1, domain());
    const int p = port();
    if (p != -1)
        appendDumpLine(info, "port"_L1, QString::number(p));
    appendDumpLine(info, "path"_L1, path());
    appendDumpLine(info, "registerProcedure"_L1, registerProcedure());
    appendDumpLine(info, "protocol"_L1, protocol());
    info += dumpTrailer("Cloud"_L1);
    return info;
}

} // namespace Orvelle::RSS2
