#include <Orvelle/atom/entry.h>

#include "atom/atomtools_p.h"
#include <Orvelle/core/constants.h>
#include <Orvelle/core/specificitemvisitor.h>
#include <Orvelle/core/tools.h>

#include <QDomElement>
#include <QList>
#include <QStringView>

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
    QList<Person> authors = atomChildren<Person>(*this, u"author"_s);
    if (authors.isEmpty())
        authors = source().authors();
    return authors.isEmpty() ? m_feedAuthors : authors;
}

QList<Person> Entry::contributors() const
{
    return atomChildren<Person>(*this, u"contributor"_s);
}

QList<Category> Entry::categories() const
{
    return atomChildren<Category>(*this, u"category"_s);
}

QList<Link> Entry::links() const
{
    return atomChildren<Link>(*this, u"link"_s);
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
    // A dozen names: comparing lengths and texts costs less than hashing every child's name.
    static const QList<QStringView> handled = {
        u"author",
        u"contributor",
        u"category",
        u"id",
        u"link",
        u"rights",
        u"source",
        u"published",
        u"updated",
        u"summary",
        u"title",
        u"content",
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
    QString info = u"### Entry: ###################\n"_s;
    appendDebugLine(info, "title"_L1, title());
    appendDebugLine(info, "summary"_L1, summary());
    appendDebugLine(info, "id"_L1, id());
    const Content content = this->content();
    if (!content.isNull())
        info += content.debugInfo();
    appendDebugLine(info, "rights"_L1, rights());
    appendDebugLine(info, "updated"_L1, dateTimeToString(updated()));
    appendDebugLine(info, "published"_L1, dateTimeToString(published()));
    appendRelationsDebugInfo(info, *this);
    const Source source = this->source();
    if (!source.isNull())
        info += source.debugInfo();
    info += u"### Entry end ################\n"_s;
    return info;
}

} // namespace Orvelle::Atom
