/*
 * Reads the metadata of an entry's original feed from the wrapped element when asked. Repeatable
 * children become lists of wrappers, while single ones pass through a helper for plain text,
 * marked-up text or dates.
 */
#include <Orvelle/atom/source.h>

#include "atom/atomtools_p.h"
#include "core/dump_p.h"
#include <Orvelle/core/constants.h>
#include <Orvelle/core/tools.h>

#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle::Atom {

Source::Source() = default;

Source::Source(const QDomElement &element)
    : ElementWrapper(element)
{
}

Source::Source(const ElementWrapper &element)
    : ElementWrapper(element)
{
}

QList<Person> Source::authors() const
{
    return wrappedRefs<Person>(ElementRef::of(*this).childElements(atom1Namespace(), u"author"));
}

QList<Person> Source::contributors() const
{
    return wrappedRefs<Person>(
        ElementRef::of(*this).childElements(atom1Namespace(), u"contributor"));
}

QList<Category> Source::categories() const
{
    return wrappedRefs<Category>(
        ElementRef::of(*this).childElements(atom1Namespace(), u"category"));
}

QList<Link> Source::links() const
{
    return wrappedRefs<Link>(ElementRef::of(*this).childElements(atom1Namespace(), u"link"));
}

Generator Source::generator() const
{
    // Only the first generator child counts; without one, a null element is wrapped.
    return Generator(
        ElementRef::of(*this).firstChildElement(atom1Namespace(), u"generator").wrapper());
}

QString Source::icon() const
{
    // Unlike in Person::uri(), a relative reference stays relative, so the caller must resolve it.
    return extractElementTextNS(atom1Namespace(), u"icon"_s);
}

QString Source::logo() const
{
    return extractElementTextNS(atom1Namespace(), u"logo"_s);
}

QString Source::id() const
{
    return extractElementTextNS(atom1Namespace(), u"id"_s);
}

QString Source::rights() const
{
    // Rights may be plain text, HTML or XHTML, so the reader used for id() would not give uniform
    // HTML.
    return extractAtomText(ElementRef::of(*this), u"rights"_s);
}

QString Source::subtitle() const
{
    return extractAtomText(ElementRef::of(*this), u"subtitle"_s);
}

QString Source::title() const
{
    return extractAtomText(ElementRef::of(*this), u"title"_s);
}

time_t Source::updated() const
{
    // A real 1970-01-01T00:00:00Z also gives 0 and cannot be told from a missing date.
    return extractAtomDate(ElementRef::of(*this), u"updated"_s);
}

QString Source::debugInfo() const
{
    QString info = Dump::header("Source"_L1);
    // Appends to info, so it must run between header and trailer.
    appendMetadataDebugInfo(info, *this);
    info += Dump::trailer("Source"_L1);
    return info;
}

} // namespace Orvelle::Atom
