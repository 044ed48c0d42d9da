#ifndef ORVELLE_CORE_DOCUMENTSOURCE_H
#define ORVELLE_CORE_DOCUMENTSOURCE_H

#include <Orvelle/core/orvelleglobal.h>

#include <QByteArray>
#include <QSharedPointer>
#include <QString>

class QDomDocument;
class QJsonDocument;

namespace Orvelle {

/// The raw bytes of one feed document and the URL they came from. Pass the bytes exactly as
/// fetched: the XML declaration or byte order mark decides the encoding.
class ORVELLE_EXPORT DocumentSource
{
public:
    DocumentSource();
    DocumentSource(const QByteArray &source, const QString &url);
    DocumentSource(const DocumentSource &other);
    DocumentSource &operator=(const DocumentSource &other);
    ~DocumentSource();

    QByteArray asByteArray() const;
    /// Parsed once with namespace processing; a null document when the bytes are not
    /// well-formed XML (or nest deeper than maximumDepth()).
    QDomDocument asDomDocument() const;
    /// Parsed once; a null document when the bytes are not a JSON object or array in UTF-8.
    /// Of duplicate keys the last counts; invalid UTF-8 or nesting deeper than 1024 levels
    /// (the limit of Qt's reader) gives a null document.
    QJsonDocument asJsonDocument() const;
    unsigned int size() const;
    unsigned int hash() const;
    QString url() const;

    /// Element nesting beyond this is refused before the DOM is built: Qt's DOM builder is
    /// quadratic in depth, and no feed needs more than a few dozen levels.
    static int maximumDepth();

private:
    class DocumentSourcePrivate;
    QSharedPointer<DocumentSourcePrivate> d;
};

} // namespace Orvelle

#endif
