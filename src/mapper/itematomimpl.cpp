// Field precedence:
//   title:         <title> text construct as HTML > null
//   link:          href of the first <link> whose rel is "alternate" (or absent) > null
//   description:   <summary> > (with no content either) media:description of the entry or its
//                  group (plain text made HTML) > itunes:summary > null
//   content:       <content> as HTML or XML markup (binary content gives null) > null
//   datePublished: <published> > <updated> > 0
//   dateUpdated:   <updated> > <published> > 0
//   id:            <id> > "hash:" + MD5 of title, summary, alternate href and content as written
//   authors:       <author> > <source><author> > the feed's <author>; then <contributor>
//   language:      xml:lang in scope of <entry> > null
//   enclosures:    every <link rel="enclosure"> > media:content (each group's default, else first)
//   commentsCount: <slash:comments> > thr:total > -1
//   commentsLink:  <link rel="replies"> of an HTML type > null
//   commentsFeed:  <wfw:commentRss> > <link rel="replies"> of another type > null;
//   commentPostUri: <wfw:comment> > null; comment URLs resolved against the xml:base in scope
//                  and the document's address
//   additionalProperties: every child that no field above reads, keyed namespace + local name
//   contentBase:   xml:base in scope at <content> > <summary> > <entry>
#include "mapper/itematomimpl_p.h"

#include <Orvelle/atom/category.h>
#include <Orvelle/atom/content.h>
#include <Orvelle/atom/link.h>
#include <Orvelle/atom/person.h>
#include "atom/atomtools_p.h"
#include "atom/atomchildren_p.h"
#include "core/children_p.h"
#include "core/elementref_p.h"
#include "extensions/fallbacks_p.h"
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

using Atom::AtomChild;

namespace {

const Atom::AtomChildren &childrenOf(const Atom::Entry &entry)
{
    return Atom::entryChildren(entry);
}

ElementRef alternateLinkElement(const Atom::Entry &entry)
{
    for (const Atom::AtomChildren::Child &child : childrenOf(entry).children()) {
        if (child.kind == AtomChild::Link
            && child.element.attribute(u"rel"_s, u"alternate"_s) == u"alternate")
            return child.element;
    }
    return ElementRef();
}

} // namespace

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
    return AtomMapping::linkHref(alternateLinkElement(m_entry), m_entry);
}

QString ItemAtomImpl::description() const
{
    const QString summary = m_entry.summary();
    if (!summary.isEmpty() || !content().isEmpty())
        return summary;
    // Video-site entries hold their only description in media:group.
    const QString fallback = Extensions::fallbackItemDescription(Extensions::nodeOf(m_entry));
    return fallback.isNull() ? summary : fallback;
}

QString ItemAtomImpl::content() const
{
    const Atom::Content content = m_entry.content();
    return content.isNull() ? QString() : content.asString();
}

QString ItemAtomImpl::contentBase() const
{
    const Atom::Content content = m_entry.content();
    if (!content.isNull())
        return content.xmlBase();
    for (const Atom::AtomChildren::Child &child : childrenOf(m_entry).children()) {
        if (child.kind == AtomChild::Summary)
            return child.element.wrapper().xmlBase();
    }
    return m_entry.xmlBase();
}

time_t ItemAtomImpl::datePublished() const
{
    const time_t published = m_entry.published();
    return published != 0 ? published : m_entry.updated();
}

time_t ItemAtomImpl::dateUpdated() const
{
    const time_t updated = m_entry.updated();
    return updated != 0 ? updated : m_entry.published();
}

QString ItemAtomImpl::id() const
{
    const QString id = m_entry.id();
    if (!id.isEmpty())
        return id;
    // The texts as written, not as converted to HTML: an id must not change when the way
    // constructs are converted or links completed does.
    const Atom::AtomChildren &children = childrenOf(m_entry);
    const ElementRef link = alternateLinkElement(m_entry);
    return generatedItemId(children.first(AtomChild::Title).trimmedText(),
                           children.first(AtomChild::Summary).trimmedText(),
                           link.attribute(u"href"_s).trimmed(),
                           children.first(AtomChild::Content).trimmedText());
}

QList<PersonPtr> ItemAtomImpl::authors() const
{
    // The source's or the feed's authors are looked up only for an entry without any.
    const Atom::AtomChildren &children = childrenOf(m_entry);
    QList<ElementRef> people = children.all(AtomChild::Author);
    if (people.isEmpty()) {
        for (const Atom::Person &person : m_entry.authors())
            people.append(ElementRef::of(person));
    }
    people += children.all(AtomChild::Contributor);
    return AtomMapping::persons(people);
}

QString ItemAtomImpl::language() const
{
    return m_entry.xmlLang();
}

QList<EnclosurePtr> ItemAtomImpl::enclosures() const
{
    // Only the enclosure links get a wrapper, not every link of the entry.
    QList<EnclosurePtr> enclosures;
    for (const Atom::AtomChildren::Child &child : childrenOf(m_entry).children()) {
        if (child.kind == AtomChild::Link
            && child.element.attribute(u"rel"_s, u"alternate"_s) == u"enclosure")
            enclosures.append(QSharedPointer<EnclosureAtomImpl>::create(m_entry, child.element));
    }
    return enclosures.isEmpty() ? Extensions::mediaEnclosures(Extensions::nodeOf(m_entry))
                                : enclosures;
}

QList<CategoryPtr> ItemAtomImpl::categories() const
{
    QList<CategoryPtr> categories;
    for (const Atom::AtomChildren::Child &child : childrenOf(m_entry).children()) {
        if (child.kind == AtomChild::Category)
            categories.append(QSharedPointer<CategoryAtomImpl>::create(m_entry, child.element));
    }
    return categories;
}

int ItemAtomImpl::commentsCount() const
{
    const int count =
            commentCount(childrenOf(m_entry).first(AtomChild::SlashComments).trimmedText());
    return count != -1 ? count : Extensions::fallbackCommentsCount(Extensions::nodeOf(m_entry));
}

QString ItemAtomImpl::commentsLink() const
{
    return Extensions::fallbackCommentsLink(Extensions::nodeOf(m_entry));
}

namespace {

// Empty stays empty, and absent absent. `element` is a child of `entry`, whose base is in scope
// unless the element has an xml:base of its own.
QString completedText(const ElementRef &element, const Atom::Entry &entry)
{
    const QString text = element.trimmedText();
    if (text.isEmpty())
        return text;
    if (!element.hasAttributeNS(xmlNamespace(), u"base"_s))
        return entry.completeURI(text);
    return element.wrapper().completeURI(text);
}

} // namespace

QString ItemAtomImpl::commentsFeed() const
{
    const QString feed = completedText(childrenOf(m_entry).first(AtomChild::CommentRss), m_entry);
    if (!feed.isEmpty())
        return feed;
    const QString replies = Extensions::fallbackCommentsFeed(Extensions::nodeOf(m_entry));
    return replies.isNull() ? feed : replies;
}

QString ItemAtomImpl::commentPostUri() const
{
    return completedText(childrenOf(m_entry).first(AtomChild::Comment), m_entry);
}

QMultiMap<QString, QDomElement> ItemAtomImpl::additionalProperties() const
{
    return propertiesByName(m_entry.unhandledElements());
}

} // namespace Orvelle
