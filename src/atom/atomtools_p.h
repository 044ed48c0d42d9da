#ifndef ORVELLE_ATOM_ATOMTOOLS_P_H
#define ORVELLE_ATOM_ATOMTOOLS_P_H

#include <Orvelle/atom/category.h>
#include <Orvelle/atom/generator.h>
#include <Orvelle/atom/link.h>
#include <Orvelle/atom/person.h>
#include <Orvelle/core/constants.h>
#include <Orvelle/core/elementwrapper.h>
#include <Orvelle/core/tools.h>

#include <QDomElement>
#include <QLatin1String>
#include <QList>
#include <QString>

namespace Orvelle::Atom {

// The Atom text construct `tagName` under `parent` as HTML: escaped plain text, HTML as written or
// serialised XHTML; null when the child is missing or its type is unknown.
QString extractAtomText(const ElementWrapper &parent, const QString &tagName);

// The date in the Atom child `tagName`, ISO 8601 first; 0 when missing or unreadable.
uint extractAtomDate(const ElementWrapper &parent, const QString &tagName);

// The text of the Atom child `tagName` resolved against the xml:base in scope of that child;
// null when the child is missing or empty.
QString atomChildURI(const ElementWrapper &parent, const QString &tagName);

// The Atom children `localName` of `parent`, each wrapped as T, in document order.
template <typename T> QList<T> atomChildren(const ElementWrapper &parent, const QString &localName)
{
    const QList<QDomElement> elements = parent.elementsByTagNameNS(atom1Namespace(), localName);
    QList<T> result;
    result.reserve(elements.size());
    for (const QDomElement &element : elements)
        result.append(T(element));
    return result;
}

// The direct child elements of `parent` that are not Atom elements named in `handled`.
template <typename NameSet>
QList<QDomElement> unhandledChildren(const QDomElement &parent, const NameSet &handled)
{
    const QString atom = atom1Namespace();
    QList<QDomElement> result;
    // firstChildElement() and nextSiblingElement() cost several times a plain step.
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement()
            && (node.namespaceURI() != atom || !handled.contains(node.localName())))
            result.append(node.toElement());
    }
    return result;
}

// One "label: #value#" line of a dump; an empty value writes nothing.
inline void appendDebugLine(QString &info, QLatin1String label, const QString &value)
{
    if (value.isEmpty())
        return;
    info += label;
    info += QLatin1String(": #");
    info += value;
    info += QLatin1String("#\n");
}

// The dump of the links, categories and people of a feed, a source or an entry.
template <typename Wrapper> void appendRelationsDebugInfo(QString &info, const Wrapper &wrapper)
{
    const QList<Link> links = wrapper.links();
    for (const Link &link : links)
        info += link.debugInfo();
    const QList<Category> categories = wrapper.categories();
    for (const Category &category : categories)
        info += category.debugInfo();
    info += QLatin1String("### Authors: ###################\n");
    const QList<Person> authors = wrapper.authors();
    for (const Person &author : authors)
        info += author.debugInfo();
    info += QLatin1String("### Contributors: ###################\n");
    const QList<Person> contributors = wrapper.contributors();
    for (const Person &contributor : contributors)
        info += contributor.debugInfo();
}

// The dump lines a feed and an entry's source have in common, title to contributors; both
// describe a feed, so both must dump alike.
template <typename Metadata> void appendMetadataDebugInfo(QString &info, const Metadata &metadata)
{
    appendDebugLine(info, QLatin1String("title"), metadata.title());
    appendDebugLine(info, QLatin1String("subtitle"), metadata.subtitle());
    appendDebugLine(info, QLatin1String("id"), metadata.id());
    appendDebugLine(info, QLatin1String("rights"), metadata.rights());
    appendDebugLine(info, QLatin1String("icon"), metadata.icon());
    appendDebugLine(info, QLatin1String("logo"), metadata.logo());
    const Generator generator = metadata.generator();
    if (!generator.isNull())
        info += generator.debugInfo();
    appendDebugLine(info, QLatin1String("updated"), dateTimeToString(metadata.updated()));
    appendRelationsDebugInfo(info, metadata);
}

} // namespace Orvelle::Atom

#endif
