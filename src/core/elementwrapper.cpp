#include <Orvelle/core/elementwrapper.h>

#include <Orvelle/core/constants.h>
#include "core/domtext_p.h"
#include "core/markupwriter_p.h"
#include "core/oncecache_p.h"
#include "core/uri_p.h"

#include <QDomAttr>
#include <QDomDocument>
#include <QDomElement>

using namespace Qt::StringLiterals;

namespace Orvelle {

namespace {

// The fast path of completeURI: plain http(s) URLs that resolution hands back unchanged, and
// absolute paths against such a base. Anything else goes through the full resolution.
bool isUnreserved(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
        || c == u'-' || c == u'.' || c == u'_' || c == u'~';
}

// Nothing, or "/a/b/" with an optional "?k=v&k=v".
bool isPlainPathAndQuery(QStringView s)
{
    if (s.isEmpty())
        return true;
    if (s[0] != u'/')
        return false;
    const qsizetype q = s.indexOf(u'?');
    if (q >= 0) {
        const QStringView query = s.sliced(q + 1);
        if (query.isEmpty())
            return false;
        for (const QChar c : query) {
            if (!isUnreserved(c.unicode()) && c != u'=' && c != u'&')
                return false;
        }
    }
    const QStringView path = q < 0 ? s : s.first(q);
    qsizetype segmentStart = 1;
    for (qsizetype i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != u'/') {
            if (!isUnreserved(path[i].unicode()))
                return false;
            continue;
        }
        // Empty segments ("a//b") and dot segments are what resolution may rewrite; a
        // trailing slash is fine.
        const QStringView segment = path.sliced(segmentStart, i - segmentStart);
        if ((segment.isEmpty() && i < path.size()) || segment == u"." || segment == u"..")
            return false;
        segmentStart = i + 1;
    }
    return true;
}

// Length of "http://host" or "https://host" at the start of `s`; 0 when it is not that plain.
qsizetype plainOriginLength(QStringView s)
{
    qsizetype i = 0;
    if (s.startsWith(u"https://"))
        i = 8;
    else if (s.startsWith(u"http://"))
        i = 7;
    else
        return 0;
    const qsizetype hostStart = i;
    qsizetype labelStart = i;
    bool labelDigitsOnly = true;
    for (;; ++i) {
        const bool end = i == s.size() || s[i] == u'/' || s[i] == u'?';
        if (end || s[i] == u'.') {
            // Empty labels, labels at a hyphen, punycode and IPv4-looking hosts take the long way.
            const QStringView label = s.sliced(labelStart, i - labelStart);
            if (label.isEmpty() || label.startsWith(u'-') || label.endsWith(u'-')
                || label.startsWith(u"xn--"))
                return 0;
            if (end)
                break;
            labelStart = i + 1;
            labelDigitsOnly = true;
            continue;
        }
        const char16_t c = s[i].unicode();
        const bool digit = c >= u'0' && c <= u'9';
        if (!digit && !(c >= u'a' && c <= u'z') && c != u'-')
            return 0;
        labelDigitsOnly = labelDigitsOnly && digit;
    }
    if (labelDigitsOnly || i == hostStart)
        return 0;
    return i;
}

bool completePlainURI(const QString &uri, const ElementWrapper &wrapper, QString *result)
{
    const qsizetype origin = plainOriginLength(uri);
    if (origin > 0) {
        if (!isPlainPathAndQuery(QStringView(uri).sliced(origin)))
            return false;
        *result = uri;
        return true;
    }
    if (!uri.startsWith(u'/') || uri.startsWith(u"//") || !isPlainPathAndQuery(uri))
        return false;
    const QString base = wrapper.xmlBase();
    const qsizetype baseOrigin = plainOriginLength(base);
    if (baseOrigin == 0 || !isPlainPathAndQuery(QStringView(base).sliced(baseOrigin)))
        return false;
    // An absolute path keeps the base's scheme and host and replaces the rest.
    result->reserve(baseOrigin + uri.size());
    result->append(QStringView(base).first(baseOrigin));
    result->append(uri);
    return true;
}

// In a namespace-aware tree Qt keeps attributes by local name: one hash lookup settles the usual
// cases, and only an element with another attribute of that local name gets the walk over every
// attribute that attributeNodeNS() makes.
QDomAttr xmlAttribute(QDomElement element, const QString &xmlNs, const QString &localName)
{
    const QDomAttr attribute = element.attributeNode(localName);
    if (attribute.isNull() || attribute.namespaceURI() == xmlNs)
        return attribute;
    return element.attributeNodeNS(xmlNs, localName);
}

} // namespace

class ElementWrapper::ElementWrapperPrivate
{
public:
    QDomElement element;
    QDomDocument document; // keeps the tree alive as long as any wrapper
    // Filled on first use; a default-constructed wrapper has neither, and they stay empty.
    OnceCache<QString> base { QString() };
    OnceCache<QString> language { QString() };
};

// create() puts the record and its reference count in one allocation; a feed makes several
// wrappers per item.
ElementWrapper::ElementWrapper() : d(QSharedPointer<ElementWrapperPrivate>::create()) { }

ElementWrapper::ElementWrapper(const QDomElement &element)
    : d(QSharedPointer<ElementWrapperPrivate>::create())
{
    d->element = element;
    d->document = element.ownerDocument();
    d->base = OnceCache<QString>();
    d->language = OnceCache<QString>();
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
    return d->base.get([this] {
        QStringList bases; // innermost first
        const QString xmlNs = xmlNamespace();
        for (QDomNode node = d->element; node.isElement(); node = node.parentNode()) {
            // Most ancestors (items, entries) carry no attribute at all; the others get one
            // lookup instead of a test and a read.
            if (!node.hasAttributes())
                continue;
            const QDomAttr attribute = xmlAttribute(node.toElement(), xmlNs, u"base"_s);
            if (!attribute.isNull())
                bases.append(attribute.value());
        }
        QString base;
        for (auto it = bases.crbegin(); it != bases.crend(); ++it)
            base = resolveUri(base, *it);
        return base;
    });
}

QString ElementWrapper::completeURI(const QString &uri) const
{
    QString plain;
    if (completePlainURI(uri, *this, &plain))
        return plain;
    // A reference with a scheme resolves to itself whatever the base, so the walk up the tree
    // for xml:base is skipped: most enclosure and image links are absolute.
    return resolveUri(uriHasScheme(uri) ? QString() : xmlBase(), uri);
}

QString ElementWrapper::xmlLang() const
{
    return d->language.get([this] {
        const QString xmlNs = xmlNamespace();
        for (QDomNode node = d->element; node.isElement(); node = node.parentNode()) {
            if (!node.hasAttributes())
                continue;
            const QDomAttr attribute = xmlAttribute(node.toElement(), xmlNs, u"lang"_s);
            if (!attribute.isNull())
                return attribute.value();
        }
        return QString();
    });
}

QString ElementWrapper::extractElementText(const QString &tagName) const
{
    const QDomNode node = d->element.namedItem(tagName);
    if (!node.isElement())
        return QString();
    return elementText(node.toElement()).trimmed();
}

QString ElementWrapper::extractElementTextNS(const QString &namespaceURI,
                                             const QString &localName) const
{
    const QDomElement element = firstElementByTagNameNS(namespaceURI, localName);
    return trimmedElementText(element);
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

namespace {

QString childMarkup(const QDomElement &parent, const QString &base)
{
    // Embedded XHTML is read apart from its feed: carry the base that was in scope, in the
    // output only. Reading never writes the tree, which other threads may be reading.
    QString text;
    appendChildMarkup(text, parent, NamespaceDeclarations::Written, base);
    return text.trimmed();
}

} // namespace

QString ElementWrapper::childNodesAsXML(const QDomElement &parent)
{
    if (parent.isNull())
        return QString();
    return childMarkup(parent, ElementWrapper(parent).xmlBase());
}

QString ElementWrapper::childNodesAsXML() const
{
    // This wrapper's own base, found once, instead of a new wrapper's.
    return d->element.isNull() ? QString() : childMarkup(d->element, xmlBase());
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
    return elementText(d->element);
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
