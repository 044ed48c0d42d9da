#ifndef ORVELLE_CORE_DOCUMENTSOURCE_H
#define ORVELLE_CORE_DOCUMENTSOURCE_H

#include <Orvelle/core/orvelleglobal.h>
#include <Orvelle/core/repair.h>

#include <QByteArray>
#include <QFlags>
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
    /// How the bytes are to be read.
    enum Option {
        NoOptions = 0x0,
        /// Read documents that are not well-formed, or not laid out as their format expects,
        /// by repairing them (see repairs()). A document that needs no repair is read exactly
        /// as without this option; the repair pass only runs after the strict parse fails.
        Recover = 0x1,
    };
    Q_DECLARE_FLAGS(Options, Option)

    DocumentSource();
    /// The bytes of a document fetched from \a url (empty when unknown), read strictly.
    DocumentSource(const QByteArray &source, const QString &url);
    /// The bytes of a document fetched from \a url (empty when unknown), read with \a options.
    DocumentSource(const QByteArray &source, const QString &url, Options options);
    /// Shares \a other's bytes and whatever has been parsed of them.
    DocumentSource(const DocumentSource &other);
    /// Shares \a other's bytes and whatever has been parsed of them.
    DocumentSource &operator=(const DocumentSource &other);
    ~DocumentSource();

    /// The bytes as given.
    QByteArray asByteArray() const;
    /// Parsed once with namespace processing; a null document when the bytes are not
    /// well-formed XML (or nest deeper than maximumDepth()) and, with Recover, cannot be
    /// repaired into it. Text nodes that hold only spacing are kept.
    QDomDocument asDomDocument() const;
    /// Parsed once; a null document when the bytes are not a JSON object or array in UTF-8.
    /// Of duplicate keys the last counts; invalid UTF-8 or nesting deeper than 1024 levels
    /// (the limit of Qt's reader) gives a null document.
    QJsonDocument asJsonDocument() const;
    /// The number of bytes.
    unsigned int size() const;
    /// A djb2 hash of the bytes up to the first zero byte; 0 for no bytes. Computed once.
    unsigned int hash() const;
    /// Where the bytes came from (for a fetched document the final address, after redirects);
    /// may be empty. It is the outermost base of the document's relative references: in the
    /// tree of asDomDocument() it stands as the document element's xml:base, resolving any
    /// base that element declares.
    QString url() const;
    /// The options given at construction.
    Options options() const;

    /// Why the bytes could not be read, for a parse that gave NotWellFormedXml: the XML
    /// reader's message (the JSON reader's for bytes that open with '{' or '['), or which
    /// hostile-input limit the document passes. A null string when the bytes were read. With
    /// Recover it is the message about the bytes as given, when even the
    /// repair could not make them readable. Like the tree, it is made once per source and
    /// shared by its copies, so it is exact whatever other threads parse; these parse the
    /// bytes first if nothing has yet.
    QString errorString() const;
    /// The line, from 1, at which the reader stopped on errorString(); 0 when there is no
    /// error or no place (a limit is about the whole document).
    int errorLine() const;
    /// The column on errorLine() at which the reader stopped, counted in characters read on
    /// that line (bytes for JSON): 18 for a bad end tag that ends in the 18th; 0 when there
    /// is no place, or nothing was read.
    int errorColumn() const;

    /// Whether recovery changed the document to read it: true exactly when repairs() is not
    /// empty. Both parse the bytes first if nothing has yet.
    bool isRecovered() const;
    /// What recovery changed, one entry per kind of repair; empty without Recover, for a
    /// document that needed nothing, and for one that could not be read even so.
    Repairs repairs() const;

    /// Element nesting beyond this is refused before the DOM is built: Qt's DOM builder is
    /// quadratic in depth, and no feed needs more than a few dozen levels.
    static int maximumDepth();

private:
    friend class DocumentSourceInternal;
    class DocumentSourcePrivate;
    QSharedPointer<DocumentSourcePrivate> d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DocumentSource::Options)

} // namespace Orvelle

#endif
