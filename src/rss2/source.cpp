/*
 * Reads the name and address that a source element carries. The name is the element's text as
 * written, without trimming, while the address is the url attribute with the XML white space
 * around it removed.
 */
#include "rss2/source_p.h"

#include "core/dump_p.h"
#include "core/elementref_p.h"
#include "core/tools_p.h"

#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle::RSS2 {

Source::Source(const QDomElement &element)
    : ElementWrapper(element)
{
}

Source::Source(const ElementWrapper &element)
    : ElementWrapper(element)
{
}

QString Source::source() const
{
    // A wrapper that stands on no element gives a null name.
    if (isNull())
        return QString();
    return ElementRef::of(*this).text();
}

QString Source::url() const
{
    return trimmedXmlSpace(ElementRef::of(*this).attribute(u"url"_s));
}

QString Source::debugInfo() const
{
    QString info = Dump::header("Source"_L1);
    Dump::line(info, "source"_L1, source());
    Dump::line(info, "url"_L1, url());
    info += Dump::trailer("Source"_L1);
    return info;
}

} // namespace Orvelle::RSS2
