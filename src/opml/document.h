#ifndef ORVELLE_OPML_DOCUMENT_H
#define ORVELLE_OPML_DOCUMENT_H

#include <Orvelle/core/orvelleglobal.h>
#include <Orvelle/opml/outline.h>

#include <QByteArray>
#include <QList>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>

#include <ctime>

namespace Orvelle::Opml {

class DocumentPrivate;

/// Why Document::read() gave no document.
enum class ErrorCode {
    NoError = 0, ///< the document was read
    NotWellFormed, ///< the bytes are not well-formed XML
    NotOpml, ///< well-formed XML whose root element is not opml
    TooLarge, ///< more bytes than Document::maximumSize()
    TooDeep, ///< elements nested deeper than Document::maximumDepth()
    TooManyAttributes, ///< a tag with more attributes than any document needs
    EntityExpansion, ///< entity references that would expand the document past its allowance
    TooManyOutlines, ///< more outlines than the limit given to Document::read()
};

/// What went wrong in Document::read().
struct ORVELLE_EXPORT ReadError
{
    ErrorCode code = ErrorCode::NoError; ///< NoError when the document was read
    qint64 line = 0; ///< where the XML reader stopped, for NotWellFormed; 0 otherwise
    QString message; ///< a sentence for people; empty with NoError
};

/// An OPML 1.0 or 2.0 document, typically a list of subscriptions: the head's title, owner
/// and dates, and the tree of outlines. An editable value: copies are cheap and independent.
class ORVELLE_EXPORT Document
{
public:
    /// An empty document.
    Document();
    /// A copy that shares the other's data until either is changed.
    Document(const Document &other);
    /// Makes this a copy of \a other.
    Document &operator=(const Document &other);
    ~Document();

    /// Equal head values and equal outlines; version() is left out, since the writer always
    /// writes 2.0.
    bool operator==(const Document &other) const;
    /// Not operator==().
    bool operator!=(const Document &other) const { return !(*this == other); }

    /// Outlines read at most, by default.
    static constexpr qsizetype DefaultMaximumOutlines = 200000;

    /// Reads OPML leniently: element and attribute names in any case, dates in RFC 822 or
    /// ISO 8601, outlines at any depth. Bytes refused as the feed reader refuses them (too
    /// large, too deep, entity expansion), more than \a maximumOutlines outlines, and documents
    /// that are not OPML give an empty document and \a error says why.
    static Document read(const QByteArray &bytes, ReadError *error = nullptr,
        qsizetype maximumOutlines = DefaultMaximumOutlines);
    /// Bytes read at most (50 MiB, what the retrievers load by default).
    static qsizetype maximumSize();
    /// Element nesting read at most, as for feeds.
    static int maximumDepth();

    /// OPML 2.0 in UTF-8: the head values that are set, then the outlines; everything
    /// escaped, characters XML cannot hold left out. read() gives back an equal document.
    QByteArray toOpml() const;

    /// The version attribute of the document read ("1.0", "2.0"); null for one built here.
    QString version() const;
    /// The head's title.
    QString title() const;
    /// Sets the head's title.
    void setTitle(const QString &title);
    /// The head's ownerName.
    QString ownerName() const;
    /// Sets the head's ownerName.
    void setOwnerName(const QString &name);
    /// The head's ownerEmail.
    QString ownerEmail() const;
    /// Sets the head's ownerEmail.
    void setOwnerEmail(const QString &email);
    /// The head's ownerId: the address of a page about the owner.
    QString ownerId() const;
    /// Sets the head's ownerId.
    void setOwnerId(const QString &id);
    /// The head's dateCreated in seconds since the epoch; 0 when absent or unreadable (an
    /// unreadable one stays among otherHeadElements()).
    time_t dateCreated() const;
    /// Sets dateCreated; 0 removes it.
    void setDateCreated(time_t date);
    /// The head's dateModified, as dateCreated().
    time_t dateModified() const;
    /// Sets dateModified; 0 removes it.
    void setDateModified(time_t date);
    /// The other head elements (docs, expansionState, window positions...) by name and text,
    /// in document order.
    QList<Attribute> otherHeadElements() const;
    /// Sets another head element; a null text removes it.
    void setHeadElement(const QString &name, const QString &text);

    /// The body's outlines, in document order.
    QList<Outline> outlines() const;
    /// Replaces the body's outlines.
    void setOutlines(const QList<Outline> &outlines);
    /// Adds an outline at the end of the body.
    void appendOutline(const Outline &outline);

    /// Every feed (isFeed()) at any depth, in document order, each with its folderPath().
    /// Outlines marked isComment(), and what they hold, are left out.
    QList<Outline> feeds() const;
    /// Adds \a feed inside the folders named by \a folderPath, outermost first: the first
    /// folder of each name at each level, made at the end when there is none.
    void addFeed(const Outline &feed, const QStringList &folderPath = QStringList());

private:
    friend class DocumentBuilder;
    QSharedDataPointer<DocumentPrivate> d;
};

} // namespace Orvelle::Opml

#endif
