#ifndef ORVELLE_CORE_ELEMENTWRAPPER_H
#define ORVELLE_CORE_ELEMENTWRAPPER_H

#include <Orvelle/core/orvelleglobal.h>

#include <QList>
#include <QSharedPointer>
#include <QString>

class QDomElement;

namespace Orvelle {

/// Cheap shared handle on one DOM element: effective xml:base and xml:lang, URI completion,
/// lookups of direct children. Copies share their caches. A wrapper the library builds over its
/// own reading of a document builds the DOM element on the first call that hands one out.
class ORVELLE_EXPORT ElementWrapper
{
public:
    /// A null wrapper: isNull() is true and every lookup gives a null result.
    ElementWrapper();
    /// Wraps \a element; a null element gives a null wrapper.
    ElementWrapper(const QDomElement &element);
    /// Shares \a other's element and caches.
    ElementWrapper(const ElementWrapper &other);
    /// Shares \a other's element and caches.
    ElementWrapper &operator=(const ElementWrapper &other);
    virtual ~ElementWrapper();

    /// Node identity, not equal content.
    bool operator==(const ElementWrapper &other) const;

    /// True when no element is wrapped.
    bool isNull() const;
    /// The wrapped element; a null QDomElement for a null wrapper.
    const QDomElement &element() const;

    /// The effective base: the xml:base values in scope resolved outermost first, the
    /// outermost against the address of the document (DocumentSource::url()); null when
    /// neither is known.
    QString xmlBase() const;
    /// `uri` resolved against xmlBase() as RFC 3986 prescribes, on the text as written (no
    /// decoding, encoding or case folding); a relative `uri` stays as it is without a base.
    QString completeURI(const QString &uri) const;
    /// Innermost xml:lang in scope; null when there is none.
    QString xmlLang() const;

    /// Trimmed text of the first direct child with that local name, in any namespace; null if absent.
    QString extractElementText(const QString &tagName) const;
    /// Trimmed text of the first direct child with that namespace and local name; null if absent.
    QString extractElementTextNS(const QString &namespaceURI, const QString &localName) const;
    /// The first direct child with that namespace and local name; a null element if absent.
    QDomElement firstElementByTagNameNS(const QString &namespaceURI, const QString &localName) const;

    /// The children serialised as markup that HTML and XML parsers read alike (no added white
    /// space, end tags on every non-void element), each child element carrying the xml:base
    /// in scope.
    static QString childNodesAsXML(const QDomElement &parent);
    /// childNodesAsXML() of the wrapped element; empty for a null wrapper.
    QString childNodesAsXML() const;

    /// The direct children whose qualified name is \a tagName, in document order.
    QList<QDomElement> elementsByTagName(const QString &tagName) const;
    /// The direct children with that namespace and local name, in document order.
    QList<QDomElement> elementsByTagNameNS(const QString &namespaceURI,
                                           const QString &localName) const;

    /// The element's text with that of all its descendants, untrimmed; empty for a null wrapper.
    QString text() const;
    /// The attribute's value; \a defValue when the element has no such attribute.
    QString attribute(const QString &name, const QString &defValue = QString()) const;
    /// The namespaced attribute's value; \a defValue when the element has no such attribute.
    QString attributeNS(const QString &nsURI, const QString &localName,
                        const QString &defValue = QString()) const;
    /// True when the element has the attribute, even with an empty value.
    bool hasAttribute(const QString &name) const;
    /// True when the element has the namespaced attribute, even with an empty value.
    bool hasAttributeNS(const QString &nsURI, const QString &localName) const;

private:
    friend class ElementWrapperInternal;
    class ElementWrapperPrivate;
    QSharedPointer<ElementWrapperPrivate> d;
};

} // namespace Orvelle

#endif
