/*
 * Reads the address, size and media type of an enclosure from the attributes of its element. The
 * member getters pass their own element to the static readers, so code that holds only an
 * ElementRef gets the same values without building a wrapper.
 */
#include "rss2/enclosure_p.h"

#include "core/dump_p.h"
#include "core/elementref_p.h"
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
    return urlOf(ElementRef::of(*this));
}

qint64 Enclosure::length() const
{
    return lengthOf(ElementRef::of(*this));
}

QString Enclosure::type() const
{
    return typeOf(ElementRef::of(*this));
}

QString Enclosure::urlOf(const ElementRef &element)
{
    return trimmedXmlSpace(element.attribute(u"url"_s));
}

qint64 Enclosure::lengthOf(const ElementRef &element)
{
    const QString length = element.attribute(u"length"_s);
    if (length.isNull())
        return 0;
    bool ok = false;
    const qint64 value = length.toLongLong(&ok);
    // The whole text has to be a number: "12 MB" fails and gives 0, as a missing attribute does,
    // while "-5" converts and comes back negative.
    return ok ? value : 0;
}

QString Enclosure::typeOf(const ElementRef &element)
{
    return element.attribute(u"type"_s);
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
