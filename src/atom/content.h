#ifndef ORVELLE_ATOM_CONTENT_H
#define ORVELLE_ATOM_CONTENT_H

#include <Orvelle/core/elementwrapper.h>
#include <Orvelle/core/orvelleglobal.h>

#include <QByteArray>
#include <QSharedPointer>
#include <QString>

class QDomElement;

namespace Orvelle::Atom {

/// The content element of an Atom entry: text, HTML, inline XML, base64 data or a reference.
class ORVELLE_EXPORT Content : public ElementWrapper
{
public:
    /// How the content is to be read, from its type attribute (see mapTypeToFormat()).
    enum Format { PlainText, EscapedHTML, XML, Binary };

    /// The format of content with media type or keyword `type`; `src` is the referenced target.
    static Format mapTypeToFormat(const QString &type, const QString &src = QString());

    Content();
    /// Wraps an atom:content element.
    explicit Content(const QDomElement &element);
    /// Reads the element \a element stands on and shares its caches. Over the library's own
    /// reading of a document no DOM element is built until a call hands one out.
    explicit Content(const ElementWrapper &element);
    /// Shares \a other's element and caches.
    Content(const Content &other);
    /// Shares \a other's element and caches.
    Content &operator=(const Content &other);
    ~Content() override;

    /// The type attribute as written (text, html, xhtml or a media type); null when absent.
    QString type() const;
    /// Resolved against the xml:base in scope; null when absent or empty.
    QString src() const;

    /// The format the type attribute gives; PlainText when there is none and nothing is referenced.
    Format format() const;
    /// True when format() is PlainText.
    bool isPlainText() const;
    /// True when format() is EscapedHTML.
    bool isEscapedHTML() const;
    /// True when format() is XML.
    bool isXML() const;
    /// True when format() is Binary.
    bool isBinary() const;
    /// True when the content is inside the element rather than referenced by src.
    bool isContained() const;

    /// The decoded bytes of base64 content; empty for any other format.
    QByteArray asByteArray() const;
    /// The content as HTML or XML markup; null for binary content.
    QString asString() const;

    /// A readable dump of every field, in the library's framed style; for debugging only.
    QString debugInfo() const;

private:
    class ContentPrivate;
    QSharedPointer<ContentPrivate> d;
};

} // namespace Orvelle::Atom

#endif
