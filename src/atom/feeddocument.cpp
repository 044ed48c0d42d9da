#include <Orvelle/atom/feeddocument.h>

#include "atom/atomtools_p.h"
#include <Orvelle/core/constants.h>
#include <Orvelle/core/documentvisitor.h>
#include <Orvelle/core/tools.h>

#include <QList>
#include <QStringView>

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
    return atomChildren<Person>(*this, u"author"_s);
}

QList<Person> FeedDocument::contributors() const
{
    return atomChildren<Person>(*this, u"contributor"_s);
}

QList<Category> FeedDocument::categories() const
{
    return atomChildren<Category>(*this, u"category"_s);
}

QList<Link> FeedDocument::links() const
{
    return atomChildren<Link>(*this, u"link"_s);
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
    QList<Entry> entries = atomChildren<Entry>(*this, u"entry"_s);
    for (Entry &entry : entries)
        entry.setFeedAuthors(feedAuthors);
    return entries;
}

QList<QDomElement> FeedDocument::unhandledElements() const
{
    // A dozen names: comparing lengths and texts costs less than hashing every child's name.
    static const QList<QStringView> handled = {
        u"author",
        u"contributor",
        u"category",
        u"generator",
        u"icon",
        u"logo",
        u"id",
        u"rights",
        u"title",
        u"subtitle",
        u"updated",
        u"link",
        u"entry",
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
    QString info = u"### FeedDocument: ###################\n"_s;
    appendMetadataDebugInfo(info, *this);
    const QList<Entry> entries = this->entries();
    for (const Entry &entry : entries)
        info += entry.debugInfo();
    info += u"### FeedDocument end ################\n"_s;
    return info;
}

} // namespace Orvelle::Atom
