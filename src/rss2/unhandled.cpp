/*
 * Picks out the child elements that a list of known names does not cover, and files elements under
 * their full names.
 */
#include "rss2/unhandled_p.h"

#include <QDomNode>

namespace Orvelle::RSS2 {

QList<QDomElement> unhandledChildren(const QDomElement &parent, const QList<ElementName> &handled)
{
    QList<QDomElement> result;
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement child = node.toElement();
        if (child.isNull())
            continue;
        // In a tree built without namespaces localName() is null, so no named entry matches and
        // the child is reported.
        const QString localName = child.localName();
        const QString namespaceURI = child.namespaceURI();
        bool known = false;
        for (const ElementName &name : handled) {
            // QString() == u""_s, so an element in no namespace matches either form.
            if (name.second == localName && name.first == namespaceURI) {
                known = true;
                break;
            }
        }
        if (!known)
            result.append(child);
    }
    return result;
}

QMultiMap<QString, QDomElement> propertiesByName(const QList<QDomElement> &elements)
{
    QMultiMap<QString, QDomElement> properties;
    // The two parts are joined without a separator: "urn:a" and "b" give the key "urn:ab", and
    // lookups must build it the same way.
    for (const QDomElement &element : elements)
        properties.insert(element.namespaceURI() + element.localName(), element);
    return properties;
}

} // namespace Orvelle::RSS2
