#ifndef ORVELLE_CORE_ELEMENTWRAPPER_H
#define ORVELLE_CORE_ELEMENTWRAPPER_H

#include <Orvelle/core/orvelleglobal.h>

#include <QList>
#include <QSharedPointer>
#include <QString>

class QDomElement;

namespace Orvelle {

/// Cheap shared handle on one DOM element: effective xml:base and xml:lang, URI completion,
/// lookups of direct children. Copies share their caches.
class ORVELLE_EXPORT ElementWrapper
{
public:
    ElementWrapper();
    ElementWrapper(const QDomElement &element);
    ElementWrapper(const ElementWrapper &other);
    ElementWrapper &operator=(const ElementWrapper &other);
    virtual ~ElementWrapper();

    /// Node identity, not equal content.
    bool operator==(const ElementWrapper &other) const;

    bool isNull() const;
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
    QString extractElementTextNS(const QString &namespaceURI, const QString &localName) const;
    QDomElement firstElementByTagNameNS(const QString &namespaceURI, const QString &localName) const;

    /// The children serialised as markup that HTML and XML parsers read alike (no added white
    /// space, end tags on every non-void element), each child element carrying the xml:base
    /// in scope.
    static QString childNodesAsXML(const QDomElement &parent);
    QString childNodesAsXML() const;

    QList<QDomElement> elementsByTagName(const QString &tagName) const;
    QList<QDomElement> elementsByTagNameNS(const QString &namespaceURI,
                                           const QString &localName) const;

    QString text() const;
    QString attribute(const QString &name, const QString &defValue = QString()) const;
    QString attributeNS(const QString &nsURI, const QString &localName,
                        const QString &defValue = QString()) const;
    bool hasAttribute(const QString &name) const;
    bool hasAttributeNS(const QString &nsURI, const QString &localName) const;

private:
    class ElementWrapperPrivate;
    QSharedPointer<ElementWrapperPrivate> d;
};

} // namespace Orvelle

#endif
