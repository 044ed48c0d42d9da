#include <Orvelle/atom/link.h>

#include "atom/atomtools_p.h"
#include "core/tools_p.h"

#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle::Atom {

Link::Link() = default;

Link::Link(const QDomElement &element)
    : ElementWrapper(element)
{
}

QString Link::href() const
{
    const QString href = trimmedXmlSpace(attribute(u"href"_s, QString()));
    // Resolving a missing value would hand out the xml:base as the target.
    return href.isNull() ? href : completeURI(href);
}

QString Link::rel() const
{
    return attribute(u"rel"_s, u"alternate"_s);
}

QString Link::type() const
{
    return attribute(u"type"_s, QString());
}

QString Link::hrefLanguage() const
{
    return attribute(u"hreflang"_s, QString());
}

QString Link::title() const
{
    return attribute(u"title"_s, QString());
}

uint Link::length() const
{
    bool ok = false;
    const uint length = attribute(u"length"_s, QString()).toUInt(&ok, 10);
    return ok ? length : 0;
}

QString Link::debugInfo() const
{
    QString info = u"### Link: ###################\n"_s;
    appendDebugLine(info, "title"_L1, title());
    appendDebugLine(info, "href"_L1, href());
    appendDebugLine(info, "rel"_L1, rel());
    appendDebugLine(info, "type"_L1, type());
    if (length() != 0)
        info += u"length: #"_s + QString::number(length()) + u"#\n"_s;
    appendDebugLine(info, "hrefLanguage"_L1, hrefLanguage());
    info += u"### Link end ################\n"_s;
    return info;
}

} // namespace Orvelle::Atom
