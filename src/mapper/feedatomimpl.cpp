// Field precedence:
//   title:       <title> text construct as HTML > null
//   link:        href of the first <link> whose rel is "alternate" (or absent) > null
//   description: <subtitle> > itunes:summary > itunes:subtitle > null
//   image, icon: <logo> (> itunes:image), <icon> resolved against xml:base; a null image when
//                absent
//   authors:     <author> elements, then <contributor> elements
//   language:    xml:lang in scope of <feed> > null
//   copyright:   <rights> > null
//   additionalProperties: every child that no field above reads, keyed namespace + local name
#include "mapper/feedatomimpl_p.h"

#include <Orvelle/atom/category.h>
#include <Orvelle/atom/entry.h>
#include <Orvelle/atom/link.h>
#include <Orvelle/atom/person.h>
#include "atom/atomchildren_p.h"
#include "core/children_p.h"
#include "extensions/fallbacks_p.h"
#include "mapper/atommapping_p.h"
#include "mapper/categoryatomimpl_p.h"
#include "mapper/imageatomimpl_p.h"
#include "mapper/itematomimpl_p.h"
#include <Orvelle/model/category.h>
#include <Orvelle/model/image.h>
#include <Orvelle/model/item.h>
#include <Orvelle/model/person.h>

#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle {

FeedAtomImpl::FeedAtomImpl(const QSharedPointer<Atom::FeedDocument> &doc)
    : m_doc(doc)
{
}

SpecificDocumentPtr FeedAtomImpl::specificDocument() const
{
    return m_doc;
}

QList<ItemPtr> FeedAtomImpl::items() const
{
    const QList<Atom::Entry> entries = m_doc->entries();
    QList<ItemPtr> items;
    items.reserve(entries.size());
    // The record and its reference count in one allocation.
    for (const Atom::Entry &entry : entries)
        items.append(QSharedPointer<ItemAtomImpl>::create(entry));
    return items;
}

QList<CategoryPtr> FeedAtomImpl::categories() const
{
    QList<CategoryPtr> categories;
    for (const Atom::AtomChildren::Child &child : Atom::feedChildren(*m_doc).children()) {
        if (child.kind == Atom::AtomChild::Category)
            categories.append(QSharedPointer<CategoryAtomImpl>::create(*m_doc, child.element));
    }
    return categories;
}

QString FeedAtomImpl::title() const
{
    return m_doc->title();
}

QString FeedAtomImpl::link() const
{
    for (const Atom::AtomChildren::Child &child : Atom::feedChildren(*m_doc).children()) {
        if (child.kind == Atom::AtomChild::Link
            && child.element.attribute(u"rel"_s, u"alternate"_s) == u"alternate")
            return AtomMapping::linkHref(child.element, *m_doc);
    }
    return QString();
}

QString FeedAtomImpl::description() const
{
    const QString description = m_doc->subtitle();
    if (!description.isEmpty())
        return description;
    const QString fallback = Extensions::fallbackFeedDescription(Extensions::nodeOf(*m_doc));
    return fallback.isNull() ? description : fallback;
}

ImagePtr FeedAtomImpl::image() const
{
    const QString logo = m_doc->logo();
    if (logo.isEmpty()) {
        const QString url = Extensions::fallbackFeedImage(Extensions::nodeOf(*m_doc));
        if (!url.isEmpty())
            return ImagePtr(new ImageAtomImpl(url));
    }
    return ImagePtr(new ImageAtomImpl(logo));
}

ImagePtr FeedAtomImpl::icon() const
{
    return ImagePtr(new ImageAtomImpl(m_doc->icon()));
}

QList<PersonPtr> FeedAtomImpl::authors() const
{
    const Atom::AtomChildren &children = Atom::feedChildren(*m_doc);
    return AtomMapping::persons(children.all(Atom::AtomChild::Author)
                                + children.all(Atom::AtomChild::Contributor));
}

QString FeedAtomImpl::language() const
{
    return m_doc->xmlLang();
}

QString FeedAtomImpl::copyright() const
{
    return m_doc->rights();
}

QMultiMap<QString, QDomElement> FeedAtomImpl::additionalProperties() const
{
    return propertiesByName(m_doc->unhandledElements());
}

} // namespace Orvelle
