#include "core/elementwrapper.h"

#include "core/constants.h"

#include <QDomAttr>
#include <QDomDocument>
#include <QDomElement>
#include <QTextStream>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace Orvelle {

namespace {

// Every wrapper resolves its own chain of xml:base values, and the wrappers of one feed (its
// links, contents and entries) nearly all see the same chain: remember the last resolution and
// the last parsed base. Both are pure functions of their texts, so a hit gives the same result.
QString resolveBase(const QString &base, const QString &reference)
{
    thread_local QString lastBase;
    thread_local QString lastReference;
    thread_local QString lastResult;
    thread_local bool filled = false;
    if (filled && reference == lastReference && base == lastBase)
        return lastResult;
    lastResult = QUrl(base).resolved(QUrl(reference)).url();
    lastBase = base;
    lastReference = reference;
    filled = true;
    return lastResult;
}

QUrl parsedBase(const QString &base)
{
    thread_local QString lastText;
    thread_local QUrl lastUrl;
    thread_local bool filled = false;
    if (!filled || base != lastText) {
        lastUrl = QUrl(base);
        lastText = base;
        filled = true;
    }
    return lastUrl;
}

} // namespace

class ElementWrapper::ElementWrapperPrivate
{
public:
    QDomElement element;
    QDomDocument document; // keeps the tree alive as long as any wrapper
    QString base;          // cache, see baseDone
    bool baseDone = true;
    QString language; // cache, see languageDone
    bool languageDone = true;
};

ElementWrapper::ElementWrapper() : d(new ElementWrapperPrivate) { }

ElementWrapper::ElementWrapper(const QDomElement &element) : d(new ElementWrapperPrivate)
{
    d->element = element;
    d->document = element.ownerDocument();
    d->baseDone = false;
    d->languageDone = false;
}

ElementWrapper::ElementWrapper(const ElementWrapper &other) = default;
ElementWrapper &ElementWrapper::operator=(const ElementWrapper &other) = default;
ElementWrapper::~ElementWrapper() = default;

bool ElementWrapper::operator==(const ElementWrapper &other) const
{
    return d->element == other.d->element;
}

bool ElementWrapper::isNull() const
{
    return d->element.isNull();
}

const QDomElement &ElementWrapper::element() const
{
    return d->element;
}

QString ElementWrapper::xmlBase() const
{
    if (d->baseDone)
        return d->base;

    QStringList bases; // innermost first
    const QString xmlNs = xmlNamespace();
    for (QDomNode node = d->element; node.isElement(); node = node.parentNode()) {
        // One attribute lookup instead of a test and a read.
        const QDomAttr attribute = node.toElement().attributeNodeNS(xmlNs, u"base"_s);
        if (!attribute.isNull())
            bases.append(attribute.value());
    }
    QString base = d->base;
    for (auto it = bases.crbegin(); it != bases.crend(); ++it)
        base = resolveBase(base, *it);

    d->base = base;
    d->baseDone = true;
    return base;
}

QString ElementWrapper::completeURI(const QString &uri) const
{
    const QUrl reference(uri);
    // A reference with a scheme resolves to itself whatever the base, so the walk up the tree
    // for xml:base and the parse of the base are skipped: most enclosure and image links are
    // absolute.
    const QUrl base = reference.scheme().isEmpty() ? parsedBase(xmlBase()) : QUrl(QString());
    const QUrl resolved = base.resolved(reference);
    return resolved.isValid() ? resolved.url() : uri;
}

QString ElementWrapper::xmlLang() const
{
    if (d->languageDone)
        return d->language;

    const QString xmlNs = xmlNamespace();
    for (QDomNode node = d->element; node.isElement(); node = node.parentNode()) {
        const QDomAttr attribute = node.toElement().attributeNodeNS(xmlNs, u"lang"_s);
        if (!attribute.isNull()) {
            d->language = attribute.value();
            break;
        }
    }
    d->languageDone = true;
    return d->language;
}

QString ElementWrapper::extractElementText(const QString &tagName) const
{
    const QDomNode node = d->element.namedItem(tagName);
    if (!node.isElement())
        return QString();
    return node.toElement().text().trimmed();
}

QString ElementWrapper::extractElementTextNS(const QString &namespaceURI,
                                             const QString &localName) const
{
    const QDomElement element = firstElementByTagNameNS(namespaceURI, localName);
    return element.isNull() ? QString() : element.text().trimmed();
}

QDomElement ElementWrapper::firstElementByTagNameNS(const QString &namespaceURI,
                                                    const QString &localName) const
{
    for (QDomNode node = d->element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        if (node.localName() == localName && node.namespaceURI() == namespaceURI)
            return node.toElement();
    }
    return QDomElement();
}

QString ElementWrapper::childNodesAsXML(const QDomElement &parent)
{
    if (parent.isNull())
        return QString();

    const QString base = ElementWrapper(parent).xmlBase();
    const QString xmlNs = xmlNamespace();
    QString text;
    QTextStream stream(&text);
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // Embedded XHTML is read apart from its feed: carry the base that was in scope.
        if (!base.isEmpty() && node.isElement()) {
            QDomElement element = node.toElement();
            if (!element.hasAttributeNS(xmlNs, u"base"_s))
                element.setAttributeNS(xmlNs, u"xml:base"_s, base);
        }
        stream << node;
    }
    stream.flush();
    return text.trimmed();
}

QString ElementWrapper::childNodesAsXML() const
{
    return childNodesAsXML(d->element);
}

QList<QDomElement> ElementWrapper::elementsByTagName(const QString &tagName) const
{
    QList<QDomElement> elements;
    for (QDomNode node = d->element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.toElement().tagName() == tagName)
            elements.append(node.toElement());
    }
    return elements;
}

QList<QDomElement> ElementWrapper::elementsByTagNameNS(const QString &namespaceURI,
                                                       const QString &localName) const
{
    QList<QDomElement> elements;
    for (QDomNode node = d->element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.localName() == localName
            && node.namespaceURI() == namespaceURI)
            elements.append(node.toElement());
    }
    return elements;
}

QString ElementWrapper::text() const
{
    return d->element.text();
}

QString ElementWrapper::attribute(const QString &name, const QString &defValue) const
{
    return d->element.attribute(name, defValue);
}

QString ElementWrapper::attributeNS(const QString &nsURI, const QString &localName,
                                    const QString &defValue) const
{
    return d->element.attributeNS(nsURI, localName, defValue);
}

bool ElementWrapper::hasAttribute(const QString &name) const
{
    return d->element.hasAttribute(name);
}

bool ElementWrapper::hasAttributeNS(const QString &nsURI, const QString &localName) const
{
    return d->element.hasAttributeNS(nsURI, localName);
}

} // namespace Orvelle
