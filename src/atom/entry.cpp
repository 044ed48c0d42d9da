#include <Orvelle/atom/entry.h>

#include "atom/atomtools_p.h"
#include <Orvelle/core/constants.h>
#include "core/children_p.h"
#include "core/dump_p.h"
#include <Orvelle/core/specificitemvisitor.h>
#include <Orvelle/core/tools.h>

#include <QDomElement>
#include <QList>

using namespace Qt::StringLiterals;

namespace Orvelle::Atom {

Entry::Entry() = default;

Entry::Entry(const QDomElement &element)
    : ElementWrapper(element)
{
}

Entry::~Entry() = default;

QList<Person> Entry::authors() const
{
    QList<Person> authors = childrenAs<Person>(*this, atom1Namespace(), u"author"_s);
    if (authors.isEmpty())
        authors = source().authors();
    return authors.isEmpty() ? m_feedAuthors : authors;
}

QList<Person> Entry::contributors() const
{
    return childrenAs<Person>(*this, atom1Namespace(), u"contributor"_s);
}

QList<Category> Entry::categories() const
{
    return childrenAs<Category>(*this, atom1Namespace(), u"category"_s);
}

QList<Link> Entry::links() const
{
    return childrenAs<Link>(*this, atom1Namespace(), u"link"_s);
}

Source Entry::source() const
{
    return Source(firstElementByTagNameNS(atom1Namespace(), u"source"_s));
}

QString Entry::id() const
{
    return extractElementTextNS(atom1Namespace(), u"id"_s);
}

QString Entry::title() const
{
    return extractAtomText(*this, u"title"_s);
}

QString Entry::summary() const
{
    return extractAtomText(*this, u"summary"_s);
}

QString Entry::rights() const
{
    return extractAtomText(*this, u"rights"_s);
}

uint Entry::published() const
{
    return extractAtomDate(*this, u"published"_s);
}

uint Entry::updated() const
{
    return extractAtomDate(*this, u"updated"_s);
}

Content Entry::content() const
{
    return Content(firstElementByTagNameNS(atom1Namespace(), u"content"_s));
}

QList<QDomElement> Entry::unhandledElements() const
{
    static const QString atom = atom1Namespace();
    static const QList<ElementName> handled = {
        { atom, u"author"_s },
        { atom, u"contributor"_s },
        { atom, u"category"_s },
        { atom, u"id"_s },
        { atom, u"link"_s },
        { atom, u"rights"_s },
        { atom, u"source"_s },
        { atom, u"published"_s },
        { atom, u"updated"_s },
        { atom, u"summary"_s },
        { atom, u"title"_s },
        { atom, u"content"_s },
    };
    return unhandledChildren(element(), handled);
}

void Entry::setFeedAuthors(const QList<Person> &feedAuthors)
{
    m_feedAuthors = feedAuthors;
}

bool Entry::accept(SpecificItemVisitor *visitor)
{
    return visitor->visitAtomEntry(this);
}

QString Entry::debugInfo() const
{
    QString info = Dump::header("Entry"_L1);
    Dump::line(info, "title"_L1, title(), Dump::OmitEmpty);
    Dump::line(info, "summary"_L1, summary(), Dump::OmitEmpty);
    Dump::line(info, "id"_L1, id(), Dump::OmitEmpty);
    Dump::value(info, content());
    Dump::line(info, "rights"_L1, rights(), Dump::OmitEmpty);
    Dump::line(info, "updated"_L1, dateTimeToString(updated()), Dump::OmitEmpty);
    Dump::line(info, "published"_L1, dateTimeToString(published()), Dump::OmitEmpty);
    appendRelationsDebugInfo(info, *this);
    Dump::value(info, source());
    info += Dump::trailer("Entry"_L1);
    return info;
}

} // namespace Orvelle::Atom
