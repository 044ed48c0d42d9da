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
    enum Format { PlainText, EscapedHTML, XML, Binary };

    /// The format of content with media type or keyword `type`; `src` is the referenced target.
    static Format mapTypeToFormat(const QString &type, const QString &src = QString());

    Content();
    explicit Content(const QDomElement &element);
    Content(const Content &other);
    Content &operator=(const Content &other);
    ~Content() override;

    QString type() const;
    /// Resolved against the xml:base in scope; null when absent or empty.
    QString src() const;

    Format format() const;
    bool isPlainText() const;
    bool isEscapedHTML() const;
    bool isXML() const;
    bool isBinary() const;
    /// True when the content is inside the element rather than referenced by src.
    bool isContained() const;

    /// The decoded bytes of base64 content; empty for any other format.
    QByteArray asByteArray() const;
    /// The content as HTML or XML markup; null for binary content.
    QString asString() const;

    QString debugInfo() const;

private:
    class ContentPrivate;
    QSharedPointer<ContentPrivate> d;
};

} // namespace Orvelle::Atom

#endif
