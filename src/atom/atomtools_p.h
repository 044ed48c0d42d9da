#ifndef ORVELLE_ATOM_ATOMTOOLS_P_H
#define ORVELLE_ATOM_ATOMTOOLS_P_H

#include <Orvelle/atom/category.h>
#include <Orvelle/atom/generator.h>
#include <Orvelle/atom/link.h>
#include <Orvelle/atom/person.h>
#include <Orvelle/core/constants.h>
#include "core/dump_p.h"
#include "core/elementref_p.h"
#include <Orvelle/core/elementwrapper.h>
#include <Orvelle/core/tools.h>

#include <QLatin1String>
#include <QList>
#include <QString>

namespace Orvelle::Atom {

// The Atom text construct `tagName` under `parent` as HTML: escaped plain text, HTML as written or
// serialised XHTML; null when the child is missing or its type is unknown.
QString extractAtomText(const ElementRef &parent, const QString &tagName);

// The same for the construct `element` itself; a null element gives null.
QString atomText(const ElementRef &element);

// The media type of a type attribute without its parameters ("text/html; charset=utf-8" gives
// "text/html"); null stays null.
QString mediaTypeOf(const QString &type);

// Base64 `text` (Atom 0.3's mode="base64") decoded to text in the charset that `type` names,
// else UTF-8.
QString decodedBase64Text(const QString &text, const QString &type);

// The date in the Atom child `tagName`, ISO 8601 first; 0 when missing or unreadable.
time_t extractAtomDate(const ElementRef &parent, const QString &tagName);

// The date in `element`; 0 when it is null or unreadable.
time_t atomDate(const ElementRef &element);

// The text of the Atom child `tagName` resolved against the xml:base in scope of that child;
// null when the child is missing or empty.
QString atomChildURI(const ElementRef &parent, const QString &tagName);
// The same for the child `element` itself.
QString atomURI(const ElementRef &element);

// The href of the link `link`, completed against the base in scope that `scope` gives: a
// wrapper on the link, or on its parent when the link has no xml:base of its own. Null when
// the link has no href.
QString linkHref(const ElementRef &link, const ElementWrapper &scope);
// The length attribute of a link; 0 when it is absent or no byte count.
qint64 linkLength(const ElementRef &link);

// The dump of the links, categories and people of a feed, a source or an entry.
template <typename Wrapper> void appendRelationsDebugInfo(QString &info, const Wrapper &wrapper)
{
    const QList<Link> links = wrapper.links();
    for (const Link &link : links)
        info += link.debugInfo();
    const QList<Category> categories = wrapper.categories();
    for (const Category &category : categories)
        info += category.debugInfo();
    info += Dump::header(QLatin1String("Authors"));
    const QList<Person> authors = wrapper.authors();
    for (const Person &author : authors)
        info += author.debugInfo();
    info += Dump::header(QLatin1String("Contributors"));
    const QList<Person> contributors = wrapper.contributors();
    for (const Person &contributor : contributors)
        info += contributor.debugInfo();
}

// The dump lines a feed and an entry's source have in common, title to contributors; both
// describe a feed, so both must dump alike.
template <typename Metadata> void appendMetadataDebugInfo(QString &info, const Metadata &metadata)
{
    Dump::line(info, QLatin1String("title"), metadata.title(), Dump::OmitEmpty);
    Dump::line(info, QLatin1String("subtitle"), metadata.subtitle(), Dump::OmitEmpty);
    Dump::line(info, QLatin1String("id"), metadata.id(), Dump::OmitEmpty);
    Dump::line(info, QLatin1String("rights"), metadata.rights(), Dump::OmitEmpty);
    Dump::line(info, QLatin1String("icon"), metadata.icon(), Dump::OmitEmpty);
    Dump::line(info, QLatin1String("logo"), metadata.logo(), Dump::OmitEmpty);
    const Generator generator = metadata.generator();
    if (!generator.isNull())
        info += generator.debugInfo();
    Dump::line(info, QLatin1String("updated"), dateTimeToString(metadata.updated()), Dump::OmitEmpty);
    appendRelationsDebugInfo(info, metadata);
}

} // namespace Orvelle::Atom

#endif
