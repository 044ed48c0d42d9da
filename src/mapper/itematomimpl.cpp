// Field precedence:
//   title:         <title> text construct as HTML > null
//   link:          href of the first <link> whose rel is "alternate" (or absent) > null
//   description:   <summary> > null
//   content:       <content> as HTML or XML markup (binary content gives null) > null
//   datePublished: <published> > <updated> > 0
//   dateUpdated:   <updated> > <published> > 0
//   id:            <id> > "hash:" + MD5 of title, summary, alternate href and content as written
//   authors:       <author> > <source><author> > the feed's <author>; then <contributor>
//   language:      xml:lang in scope of <entry> > null
//   enclosures:    every <link rel="enclosure">
//   commentsCount: <slash:comments> > -1
//   commentsFeed:  <wfw:commentRss> as written > null; commentPostUri: <wfw:comment> > null
//   additionalProperties: every child that no field above reads, keyed namespace + local name
#include "mapper/itematomimpl_p.h"

#include <Orvelle/atom/category.h>
#include <Orvelle/atom/content.h>
#include <Orvelle/atom/link.h>
#include <Orvelle/atom/person.h>
#include "core/children_p.h"
#include <Orvelle/core/constants.h>
#include "mapper/atommapping_p.h"
#include "mapper/categoryatomimpl_p.h"
#include "mapper/enclosureatomimpl_p.h"
#include "mapper/itemtools_p.h"
#include "mapper/wrap_p.h"
#include <Orvelle/model/category.h>
#include <Orvelle/model/enclosure.h>
#include <Orvelle/model/person.h>

#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle {

ItemAtomImpl::ItemAtomImpl(const Atom::Entry &entry)
    : m_entry(entry)
{
}

SpecificItemPtr ItemAtomImpl::specificItem() const
{
    return SpecificItemPtr(new Atom::Entry(m_entry));
}

QString ItemAtomImpl::title() const
{
    return m_entry.title();
}

QString ItemAtomImpl::link() const
{
    return AtomMapping::alternateLink(m_entry.element());
}

QString ItemAtomImpl::description() const
{
    return m_entry.summary();
}

QString ItemAtomImpl::content() const
{
    const Atom::Content content = m_entry.content();
    return content.isNull() ? QString() : content.asString();
}

time_t ItemAtomImpl::datePublished() const
{
    const uint published = m_entry.published();
    return published != 0 ? published : m_entry.updated();
}

time_t ItemAtomImpl::dateUpdated() const
{
    const uint updated = m_entry.updated();
    return updated != 0 ? updated : m_entry.published();
}

QString ItemAtomImpl::id() const
{
    const QString id = m_entry.id();
    if (!id.isEmpty())
        return id;
    // The texts as written, not as converted to HTML: an id must not change when the way
    // constructs are converted or links completed does.
    const QString atom = Atom::atom1Namespace();
    const QDomElement link = AtomMapping::alternateLinkElement(m_entry.element());
    return generatedItemId(m_entry.extractElementTextNS(atom, u"title"_s),
                           m_entry.extractElementTextNS(atom, u"summary"_s),
                           link.attribute(u"href"_s).trimmed(),
                           m_entry.extractElementTextNS(atom, u"content"_s));
}

QList<PersonPtr> ItemAtomImpl::authors() const
{
    // One walk finds the entry's own authors and its contributors; the source's or the feed's
    // authors are looked up only for an entry without any.
    const QString atom = Atom::atom1Namespace();
    const QString author = u"author"_s;
    const QString contributor = u"contributor"_s;
    QList<Atom::Person> authors;
    QList<Atom::Person> contributors;
    for (QDomNode node = m_entry.element().firstChild(); !node.isNull();
         node = node.nextSibling()) {
        if (!node.isElement() || node.namespaceURI() != atom)
            continue;
        const QString name = node.localName();
        if (name == author)
            authors.append(Atom::Person(node.toElement()));
        else if (name == contributor)
            contributors.append(Atom::Person(node.toElement()));
    }
    if (authors.isEmpty())
        authors = m_entry.authors();
    return AtomMapping::persons(authors + contributors);
}

QString ItemAtomImpl::language() const
{
    return m_entry.xmlLang();
}

QList<EnclosurePtr> ItemAtomImpl::enclosures() const
{
    // Only the enclosure links get a wrapper, not every link of the entry.
    const QString atom = Atom::atom1Namespace();
    const QString link = u"link"_s;
    QList<EnclosurePtr> enclosures;
    for (QDomNode node = m_entry.element().firstChild(); !node.isNull();
         node = node.nextSibling()) {
        if (!node.isElement() || node.localName() != link || node.namespaceURI() != atom)
            continue;
        const QDomElement element = node.toElement();
        if (element.attribute(u"rel"_s, u"alternate"_s) == u"enclosure")
            enclosures.append(EnclosurePtr(new EnclosureAtomImpl(Atom::Link(element))));
    }
    return enclosures;
}

QList<CategoryPtr> ItemAtomImpl::categories() const
{
    return wrapAll<Category, CategoryAtomImpl>(m_entry.categories());
}

int ItemAtomImpl::commentsCount() const
{
    return commentCount(m_entry.extractElementTextNS(slashNamespace(), u"comments"_s));
}

QString ItemAtomImpl::commentsLink() const
{
    return QString();
}

QString ItemAtomImpl::commentsFeed() const
{
    return m_entry.extractElementTextNS(commentApiNamespace(), u"commentRss"_s);
}

QString ItemAtomImpl::commentPostUri() const
{
    return m_entry.extractElementTextNS(commentApiNamespace(), u"comment"_s);
}

QMultiMap<QString, QDomElement> ItemAtomImpl::additionalProperties() const
{
    return propertiesByName(m_entry.unhandledElements());
}

} // namespace Orvelle
