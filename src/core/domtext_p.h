#ifndef ORVELLE_CORE_DOMTEXT_P_H
#define ORVELLE_CORE_DOMTEXT_P_H

#include <QDomElement>
#include <QString>

namespace Orvelle {

// QDomElement::text() always builds a new string; the usual element holds one text or CDATA node,
// whose value is the same text and can be shared instead.
inline QString elementText(const QDomElement &element)
{
    const QDomNode child = element.firstChild();
    if (child.isText() && child.nextSibling().isNull()) {
        QString value = child.nodeValue();
        if (!value.isNull())
            return value;
    }
    return element.text();
}

// The first child of `element` other than text of white space alone, which says nothing of how
// the text is written: whether it opens with CDATA, say.
inline QDomNode firstContentChild(const QDomElement &element)
{
    QDomNode child = element.firstChild();
    while (child.isText() && !child.isCDATASection() && child.nodeValue().trimmed().isEmpty())
        child = child.nextSibling();
    return child;
}

// The trimmed text of `element`; null when it is null.
inline QString trimmedElementText(const QDomElement &element)
{
    return element.isNull() ? QString() : elementText(element).trimmed();
}

} // namespace Orvelle

#endif
