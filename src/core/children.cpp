#include "core/children_p.h"

#include <QDomNode>

namespace Orvelle {

QList<QDomElement> unhandledChildren(const QDomElement &parent, const QList<ElementName> &handled)
{
    QList<QDomElement> result;
    // firstChildElement() and nextSiblingElement() cost several times a plain step.
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        // A dozen names: comparing lengths and texts costs less than hashing every child's name.
        const QString localName = node.localName();
        bool known = false;
        for (const ElementName &name : handled) {
            if (name.localName == localName && name.namespaceURI == node.namespaceURI()) {
                known = true;
                break;
            }
        }
        if (!known)
            result.append(node.toElement());
    }
    return result;
}

QMultiMap<QString, QDomElement> propertiesByName(const QList<QDomElement> &elements)
{
    QMultiMap<QString, QDomElement> properties;
    for (const QDomElement &element : elements)
        properties.insert(element.namespaceURI() + element.localName(), element);
    return properties;
}

} // namespace Orvelle
