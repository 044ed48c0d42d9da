#include "atom/atomtools_p.h"

#include "core/domtext_p.h"
#include <Orvelle/core/tools.h>

using namespace Qt::StringLiterals;

namespace Orvelle::Atom {

QString extractAtomText(const ElementWrapper &parent, const QString &tagName)
{
    return atomText(parent.firstElementByTagNameNS(atom1Namespace(), tagName));
}

QString atomText(const QDomElement &element)
{
    const bool isCDATA = firstContentChild(element).isCDATASection();
    const QString type = element.attribute(u"type"_s, u"text"_s);

    if (type == u"xhtml")
        return ElementWrapper::childNodesAsXML(element).trimmed();
    if (type == u"text") {
        QString text = trimmedElementText(element);
        if (text.isNull())
            return text;
        // Inside CDATA, entity references are left as written; resolve them before escaping.
        if (isCDATA)
            text = resolveEntities(text);
        return escapeSpecialCharacters(text);
    }
    if (type == u"html")
        return elementText(element).trimmed();
    return QString();
}

QString atomChildURI(const ElementWrapper &parent, const QString &tagName)
{
    return atomURI(parent.firstElementByTagNameNS(atom1Namespace(), tagName));
}

QString atomURI(const QDomElement &element)
{
    // The element's own xml:base counts too, not only its parent's.
    const ElementWrapper child(element);
    const QString uri = child.text().trimmed();
    return uri.isEmpty() ? QString() : child.completeURI(uri);
}

time_t extractAtomDate(const ElementWrapper &parent, const QString &tagName)
{
    return atomDate(parent.firstElementByTagNameNS(atom1Namespace(), tagName));
}

time_t atomDate(const QDomElement &element)
{
    return parseDate(trimmedElementText(element), ISODate);
}

} // namespace Orvelle::Atom
