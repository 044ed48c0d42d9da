#ifndef ORVELLE_ATOM_ATOMTOOLS_P_H
#define ORVELLE_ATOM_ATOMTOOLS_P_H

#include "core/constants.h"
#include "core/elementwrapper.h"

#include <QDomElement>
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
    for (QDomElement child = parent.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.namespaceURI() != atom || !handled.contains(child.localName()))
            result.append(child);
    }
    return result;
}

} // namespace Orvelle::Atom

#endif
