/*
 * Reads an Atom link's target and its advisory attributes from the wrapped element on each call;
 * nothing is stored here. href() and length() go through helpers, while the other accessors are
 * plain attribute reads with a default.
 */
#include <Orvelle/atom/link.h>

#include "atom/atomtools_p.h"
#include "core/dump_p.h"

#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle::Atom {

Link::Link() = default;

Link::Link(const QDomElement &element)
    : ElementWrapper(element)
{
}

Link::Link(const ElementWrapper &element)
    : ElementWrapper(element)
{
}

QString Link::href() const
{
    return linkHref(ElementRef::of(*this), *this);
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

qint64 Link::length() const
{
    return linkLength(ElementRef::of(*this));
}

QString Link::debugInfo() const
{
    QString info = Dump::header("Link"_L1);
    Dump::line(info, "title"_L1, title(), Dump::OmitEmpty);
    Dump::line(info, "href"_L1, href(), Dump::OmitEmpty);
    Dump::line(info, "rel"_L1, rel(), Dump::OmitEmpty);
    Dump::line(info, "type"_L1, type(), Dump::OmitEmpty);
    // Zero stands for a missing or unreadable length, so the line is skipped then; OmitEmpty could
    // not do that, as the number 0 becomes the non-empty text 0.
    if (length() != 0)
        Dump::line(info, "length"_L1, QString::number(length()), Dump::OmitNothing);
    Dump::line(info, "hrefLanguage"_L1, hrefLanguage(), Dump::OmitEmpty);
    info += Dump::trailer("Link"_L1);
    return info;
}

} // namespace Orvelle::Atom
