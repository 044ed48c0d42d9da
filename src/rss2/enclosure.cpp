#include "rss2/enclosure_p.h"

#include "core/dump_p.h"
#include "core/tools_p.h"

#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle::RSS2 {

Enclosure::Enclosure(const QDomElement &element)
    : ElementWrapper(element)
{
}

Enclosure::Enclosure(const ElementWrapper &element)
    : ElementWrapper(element)
{
}

QString Enclosure::url() const
{
    return trimmedXmlSpace(attribute(u"url"_s, QString()));
}

qint64 Enclosure::length() const
{
    if (!hasAttribute(u"length"_s))
        return 0;
    bool ok = false;
    const qint64 value = attribute(u"length"_s, QString()).toLongLong(&ok);
    return ok ? value : 0;
}

QString Enclosure::type() const
{
    return attribute(u"type"_s, QString());
}

QString Enclosure::debugInfo() const
{
    QString info = Dump::header("Enclosure"_L1);
    Dump::line(info, "url"_L1, url());
    Dump::line(info, "type"_L1, type());
    Dump::line(info, "length"_L1, QString::number(length()));
    info += Dump::trailer("Enclosure"_L1);
    return info;
}

} // namespace Orvelle::RSS2
