#include "core/elementref_p.h"

#include <Orvelle/core/constants.h>
#include <Orvelle/core/elementwrapper.h>
#include "core/domtext_p.h"
#include "core/elementwrapper_p.h"
#include "core/markupwriter_p.h"
#include "core/uri_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle {

// Placement new starts the life of m_dom, so m_kind becomes Dom only once that object exists. A
// null element constructs nothing and leaves just a null m_tree.
ElementRef::ElementRef(const QDomElement &element)
{
    if (element.isNull()) {
        m_tree = nullptr;
    } else {
        new (&m_dom) QDomElement(element);
        m_kind = Dom;
    }
}

const QDomElement &ElementRef::dom() const
{
    // m_dom may be read only when the kind is Dom. Everything else gets this shared null element,
    // on which Qt's accessors return null or default values, so the DOM branches below need no
    // null check of their own.
    static const QDomElement none;
    return m_kind == Dom ? m_dom : none;
}

ElementRef ElementRef::of(const ElementWrapper &wrapper)
{
    // The tree node is tried first; the wrapper is asked for a DOM element only when it has none.
    const XmlElement node = ElementWrapperInternal::treeElement(wrapper);
    if (!node.isNull())
        return ElementRef(node);
    return ElementRef(wrapper.element());
}

QDomElement ElementRef::toDom() const
{
    return onTree() ? tree().domElement() : dom();
}

ElementWrapper ElementRef::wrapper() const
{
    // The wrapper receives shared ownership and so may outlive this reference. shared_from_this()
    // requires that a shared_ptr already owns the tree.
    if (onTree())
        return ElementWrapperInternal::onTree(tree(), m_tree->shared_from_this());
    return ElementWrapper(dom());
}

QString ElementRef::namespaceUri() const
{
    return onTree() ? tree().namespaceUriString() : dom().namespaceURI();
}

QString ElementRef::localName() const
{
    return onTree() ? tree().localNameString() : dom().localName();
}

QString ElementRef::tagName() const
{
    if (!onTree())
        return dom().tagName();
    const QStringView prefix = tree().prefix();
    if (prefix.isEmpty())
        return tree().localNameString();
    // Built in one allocation: prefix "media" and local name "group" reserve 5 + 1 + 5 = 11
    // characters for "media:group".
    QString name;
    name.reserve(prefix.size() + 1 + tree().localName().size());
    return name.append(prefix).append(u':').append(tree().localName());
}

ElementRef ElementRef::parent() const
{
    if (onTree())
        return ElementRef(tree().parent());
    // The document element's parent is the document node, which toElement() turns into a null
    // element, so walking upwards ends in a null reference.
    return ElementRef(dom().parentNode().toElement());
}

ElementRef ElementRef::firstChildElement() const
{
    if (onTree())
        return ElementRef(tree().firstChildElement());
    return ElementRef(dom().firstChildElement());
}

ElementRef ElementRef::nextSiblingElement() const
{
    if (onTree())
        return ElementRef(tree().nextSiblingElement());
    return ElementRef(dom().nextSiblingElement());
}

ElementRef ElementRef::firstChildElement(QStringView namespaceUri, QStringView localName) const
{
    if (onTree())
        return ElementRef(tree().firstChildElement(namespaceUri, localName));
    for (QDomNode node = dom().firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.localName() == localName
            && node.namespaceURI() == namespaceUri)
            return ElementRef(node.toElement());
    }
    return ElementRef();
}

// Collects the matching direct children in document order; deeper descendants are not searched,
// and no match gives an empty list.
QList<ElementRef> ElementRef::childElements(QStringView namespaceUri,
                                            QStringView localName) const
{
    QList<ElementRef> result;
    if (onTree()) {
        for (XmlElement child = tree().firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            if (child.localName() == localName && child.namespaceUri() == namespaceUri)
                result.append(ElementRef(child));
        }
        return result;
    }
    for (QDomNode node = dom().firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.localName() == localName
            && node.namespaceURI() == namespaceUri)
            result.append(ElementRef(node.toElement()));
    }
    return result;
}

QString ElementRef::text() const
{
    if (onTree())
        return tree().text();
    return dom().isNull() ? QString(u""_s) : elementText(dom());
}

QString ElementRef::trimmedText() const
{
    if (onTree())
        return tree().text().trimmed();
    return trimmedElementText(dom());
}

bool ElementRef::opensWithCdata() const
{
    if (onTree())
        return tree().opensWithCdata();
    // Indentation before the section does not count: a line break followed by a CDATA section
    // still gives true, but any other text in front gives false.
    return firstContentChild(dom()).isCDATASection();
}

bool ElementRef::hasChildElement() const
{
    if (onTree())
        return !tree().firstChildElement().isNull();
    return Orvelle::hasChildElement(dom());
}

// Whether a lookup by plain name can be settled on the tree. Prefixed names, "xmlns" and names
// that a namespaced attribute of this element also bears go to the DOM, whose own matching rules
// then apply. "base" goes there too, but only on the document element of a document with an
// address; on a child element the tree answers it.
bool ElementRef::treeAnswers(const QString &name) const
{
    if (name.contains(u':') || name == u"xmlns" || tree().hasNamespacedAttribute(name))
        return false;
    // The DOM gives the document element the document's address as its xml:base.
    return name != u"base" || m_tree->address().isEmpty() || !tree().parent().isNull();
}

QString ElementRef::treeAttribute(QStringView namespaceUri, QStringView localName) const
{
    QString value = tree().attribute(namespaceUri, localName);
    const QString &address = m_tree->address();
    // Only xml:base on the document element, the one without a parent, is adjusted. This has to
    // agree with applyDocumentAddress(), or the two representations would resolve relative
    // references differently.
    if (address.isEmpty() || localName != u"base" || namespaceUri != xmlNamespace()
        || !tree().parent().isNull())
        return value;
    // The null test separates a missing base from an empty one: a missing base yields the address
    // itself, a declared one is resolved against it. hasAttributeNS() thus reports xml:base here
    // even if the element declares none.
    return value.isNull() ? address : resolveUri(address, value);
}

QString ElementRef::attribute(const QString &name, const QString &defValue) const
{
    if (!onTree())
        return dom().attribute(name, defValue);
    if (!treeAnswers(name))
        return toDom().attribute(name, defValue);
    // Only a null value counts as missing, so an attribute that is present but empty wins over
    // defValue.
    const QString value = treeAttribute(QStringView(), name);
    return value.isNull() ? defValue : value;
}

bool ElementRef::hasAttribute(const QString &name) const
{
    if (!onTree())
        return dom().hasAttribute(name);
    if (!treeAnswers(name))
        return toDom().hasAttribute(name);
    return !treeAttribute(QStringView(), name).isNull();
}

QString ElementRef::attributeNS(const QString &namespaceUri, const QString &localName,
                                const QString &defValue) const
{
    if (!onTree())
        return dom().attributeNS(namespaceUri, localName, defValue);
    // An attribute in no namespace has no prefix, and the DOM finds prefixed ones only.
    const QString value
        = namespaceUri.isEmpty() ? QString() : treeAttribute(namespaceUri, localName);
    return value.isNull() ? defValue : value;
}

bool ElementRef::hasAttributeNS(const QString &namespaceUri, const QString &localName) const
{
    if (!onTree())
        return dom().hasAttributeNS(namespaceUri, localName);
    return !namespaceUri.isEmpty() && !treeAttribute(namespaceUri, localName).isNull();
}

QList<QDomElement> domElements(const QList<ElementRef> &elements)
{
    // The result keeps the order and length of the input, so indexes into one list hold for the
    // other.
    QList<QDomElement> result;
    result.reserve(elements.size());
    for (const ElementRef &element : elements)
        result.append(element.toDom());
    return result;
}

QString textOrInlineMarkup(const ElementRef &element)
{
    if (element.isNull())
        return QString();
    if (element.onTree())
        return textOrInlineMarkup(element.treeElement());
    return textOrInlineMarkup(element.toDom());
}

QString childNodesAsXML(const ElementRef &parent)
{
    // Going through wrapper() lets ElementWrapper do the writing for both representations.
    return parent.isNull() ? QString() : parent.wrapper().childNodesAsXML();
}

} // namespace Orvelle
