#include <Orvelle/core/elementwrapper.h>
#include "core/elementwrapper_p.h"
#include "core/elementref_p.h"

#include <Orvelle/core/constants.h>
#include "core/domtext_p.h"
#include "core/markupwriter_p.h"
#include "core/oncecache_p.h"
#include "core/uri_p.h"

#include <QDomAttr>
#include <QDomDocument>
#include <QDomElement>

#include <mutex>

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
    QDomElement element; // over a tree: filled by domElement()
    QDomDocument document; // keeps the tree alive as long as any wrapper
    // Filled on first use; a default-constructed wrapper has neither, and they stay empty.
    OnceCache<QString> base { QString() };
    OnceCache<QString> language { QString() };

    // Over a compact tree instead: the DOM element is built on the first call that needs it.
    XmlElement node;
    std::shared_ptr<const XmlTree> tree;
    std::once_flag elementOnce;

    bool onTree() const { return !node.isNull(); }
    const QDomElement &domElement()
    {
        if (onTree())
            std::call_once(elementOnce, [this] { element = node.domElement(); });
        return element;
    }
    // The attribute lookups follow the DOM's rules, over the tree as over the DOM.
    ElementRef ref() const { return onTree() ? ElementRef(node) : ElementRef(element); }
};

ElementWrapper ElementWrapperInternal::onTree(const XmlElement &element,
                                              const std::shared_ptr<const XmlTree> &tree)
{
    ElementWrapper wrapper;
    if (element.isNull() || !tree)
        return wrapper;
    wrapper.d->node = element;
    wrapper.d->tree = tree;
    wrapper.d->base = OnceCache<QString>();
    wrapper.d->language = OnceCache<QString>();
    return wrapper;
}

XmlElement ElementWrapperInternal::treeElement(const ElementWrapper &wrapper)
{
    return wrapper.d->node;
}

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
    if (d->onTree() && other.d->onTree())
        return d->node == other.d->node;
    return d->domElement() == other.d->domElement();
}

bool ElementWrapper::isNull() const
{
    return d->onTree() ? false : d->element.isNull();
}

const QDomElement &ElementWrapper::element() const
{
    return d->domElement();
}

QString ElementWrapper::xmlBase() const
{
    return d->base.get([this] {
        QStringList bases; // innermost first
        const QString xmlNs = xmlNamespace();
        if (d->onTree()) {
            for (XmlElement node = d->node; !node.isNull(); node = node.parent()) {
                const QString value = ElementRef(node).attributeNS(xmlNs, u"base"_s);
                if (!value.isNull())
                    bases.append(value);
            }
        }
        for (QDomNode node = d->onTree() ? QDomNode() : QDomNode(d->element); node.isElement();
             node = node.parentNode()) {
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
        for (XmlElement node = d->node; !node.isNull(); node = node.parent()) {
            const QString value = node.attribute(xmlNs, u"lang");
            if (!value.isNull())
                return value;
        }
        for (QDomNode node = d->onTree() ? QDomNode() : QDomNode(d->element); node.isElement();
             node = node.parentNode()) {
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
    // Qt's lookup by name matches qualified and local names by rules of its own: the DOM answers.
    const QDomNode node = d->domElement().namedItem(tagName);
    if (!node.isElement())
        return QString();
    return elementText(node.toElement()).trimmed();
}

QString ElementWrapper::extractElementTextNS(const QString &namespaceURI,
                                             const QString &localName) const
{
    return d->ref().firstChildElement(namespaceURI, localName).trimmedText();
}

QDomElement ElementWrapper::firstElementByTagNameNS(const QString &namespaceURI,
                                                    const QString &localName) const
{
    return ElementRef(d->domElement()).firstChildElement(namespaceURI, localName).toDom();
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
    if (isNull())
        return QString();
    if (!d->onTree())
        return childMarkup(d->element, xmlBase());
    QString text;
    appendChildMarkup(text, d->node, NamespaceDeclarations::Written, xmlBase());
    return text.trimmed();
}

QList<QDomElement> ElementWrapper::elementsByTagName(const QString &tagName) const
{
    QList<QDomElement> elements;
    for (QDomNode node = d->domElement().firstChild(); !node.isNull();
         node = node.nextSibling()) {
        if (node.isElement() && node.toElement().tagName() == tagName)
            elements.append(node.toElement());
    }
    return elements;
}

QList<QDomElement> ElementWrapper::elementsByTagNameNS(const QString &namespaceURI,
                                                       const QString &localName) const
{
    return domElements(ElementRef(d->domElement()).childElements(namespaceURI, localName));
}

QString ElementWrapper::text() const
{
    return d->onTree() ? d->node.text() : elementText(d->element);
}

QString ElementWrapper::attribute(const QString &name, const QString &defValue) const
{
    return d->ref().attribute(name, defValue);
}

QString ElementWrapper::attributeNS(const QString &nsURI, const QString &localName,
                                    const QString &defValue) const
{
    return d->ref().attributeNS(nsURI, localName, defValue);
}

bool ElementWrapper::hasAttribute(const QString &name) const
{
    return d->ref().hasAttribute(name);
}

bool ElementWrapper::hasAttributeNS(const QString &nsURI, const QString &localName) const
{
    return d->ref().hasAttributeNS(nsURI, localName);
}

} // namespace Orvelle
