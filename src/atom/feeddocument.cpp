#include <Orvelle/atom/feeddocument.h>

#include "atom/atomtools_p.h"
#include <Orvelle/core/constants.h>
#include "core/children_p.h"
#include <Orvelle/core/documentvisitor.h>
#include "core/dump_p.h"
#include <Orvelle/core/tools.h>

#include <QList>

using namespace Qt::StringLiterals;

namespace Orvelle::Atom {

FeedDocument::FeedDocument() = default;

FeedDocument::FeedDocument(const QDomElement &element)
    : ElementWrapper(element)
{
}

FeedDocument::~FeedDocument() = default;

QList<Person> FeedDocument::authors() const
{
    return childrenAs<Person>(*this, atom1Namespace(), u"author"_s);
}

QList<Person> FeedDocument::contributors() const
{
    return childrenAs<Person>(*this, atom1Namespace(), u"contributor"_s);
}

QList<Category> FeedDocument::categories() const
{
    return childrenAs<Category>(*this, atom1Namespace(), u"category"_s);
}

QList<Link> FeedDocument::links() const
{
    return childrenAs<Link>(*this, atom1Namespace(), u"link"_s);
}

Generator FeedDocument::generator() const
{
    return Generator(firstElementByTagNameNS(atom1Namespace(), u"generator"_s));
}

QString FeedDocument::icon() const
{
    return atomChildURI(*this, u"icon"_s);
}

QString FeedDocument::logo() const
{
    return atomChildURI(*this, u"logo"_s);
}

QString FeedDocument::id() const
{
    return extractElementTextNS(atom1Namespace(), u"id"_s);
}

QString FeedDocument::rights() const
{
    return extractAtomText(*this, u"rights"_s);
}

QString FeedDocument::title() const
{
    return extractAtomText(*this, u"title"_s);
}

QString FeedDocument::subtitle() const
{
    return extractAtomText(*this, u"subtitle"_s);
}

uint FeedDocument::updated() const
{
    return extractAtomDate(*this, u"updated"_s);
}

QList<Entry> FeedDocument::entries() const
{
    const QList<Person> feedAuthors = authors();
    QList<Entry> entries = childrenAs<Entry>(*this, atom1Namespace(), u"entry"_s);
    for (Entry &entry : entries)
        entry.setFeedAuthors(feedAuthors);
    return entries;
}

QList<QDomElement> FeedDocument::unhandledElements() const
{
    static const QString atom = atom1Namespace();
    static const QList<ElementName> handled = {
        { atom, u"author"_s },
        { atom, u"contributor"_s },
        { atom, u"category"_s },
        { atom, u"generator"_s },
        { atom, u"icon"_s },
        { atom, u"logo"_s },
        { atom, u"id"_s },
        { atom, u"rights"_s },
        { atom, u"title"_s },
        { atom, u"subtitle"_s },
        { atom, u"updated"_s },
        { atom, u"link"_s },
        { atom, u"entry"_s },
    };
    return unhandledChildren(element(), handled);
}

bool FeedDocument::accept(DocumentVisitor *visitor)
{
    return visitor->visitAtomFeedDocument(this);
}

bool FeedDocument::isValid() const
{
    return !isNull();
}

QString FeedDocument::debugInfo() const
{
    QString info = Dump::header("FeedDocument"_L1);
    appendMetadataDebugInfo(info, *this);
    Dump::values(info, entries());
    info += Dump::trailer("FeedDocument"_L1);
    return info;
}

} // namespace Orvelle::Atom
