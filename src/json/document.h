#ifndef ORVELLE_JSON_DOCUMENT_H
#define ORVELLE_JSON_DOCUMENT_H

#include <Orvelle/core/orvelleglobal.h>
#include <Orvelle/core/specificdocument.h>
#include <Orvelle/json/author.h>
#include <Orvelle/json/hub.h>
#include <Orvelle/json/item.h>
#include <Orvelle/json/object.h>

#include <QList>
#include <QString>

namespace Orvelle {
class DocumentVisitor;
}

namespace Orvelle::JSON {

/// A JSON Feed document (versions 1 and 1.1). Text members are null when absent or not
/// strings; list members hold only the entries of the expected type.
class ORVELLE_EXPORT Document : public Object, public SpecificDocument
{
public:
    Document();
    /// Wraps the top-level object of a JSON Feed.
    explicit Document(const QJsonObject &object);
    /// The feed `object` read from `address` (see address()).
    Document(const QJsonObject &object, const QString &address);
    /// Shares \a other's members.
    Document(const Document &other);
    /// Shares \a other's members.
    Document &operator=(const Document &other);
    ~Document() override;

    /// Such as "https://jsonfeed.org/version/1.1".
    QString version() const;
    /// The title member.
    QString title() const;
    /// The home_page_url member, as written (not resolved).
    QString homePageUrl() const;
    /// The feed_url member, as written.
    QString feedUrl() const;
    /// The description member.
    QString description() const;
    /// The user_comment member, meant for someone reading the feed's source.
    QString userComment() const;
    /// The next_url member: where the feed's next page of items is.
    QString nextUrl() const;
    /// The icon member (a large image URL), as written.
    QString icon() const;
    /// The favicon member (a small image URL), as written.
    QString favicon() const;
    /// The single author of version 1.0; null when absent.
    Author author() const;
    /// The authors of version 1.1.
    QList<Author> authors() const;
    /// The language member (an RFC 5646 tag).
    QString language() const;
    /// False when absent or not a boolean.
    bool expired() const;
    /// The objects among the hubs.
    QList<Hub> hubs() const;
    /// The objects among the items, in document order.
    QList<Item> items() const;
    /// Where the document was read from (DocumentSource::url()), the base of its relative
    /// URLs in the abstract model; null when unknown. The members above are as written.
    QString address() const;

    /// Calls \a visitor's visitJSONDocument() with this document and returns its result.
    bool accept(DocumentVisitor *visitor) override;
    /// A title string and an items array, the two members every JSON feed must have.
    bool isValid() const override;
    /// A readable dump of every member, in the library's framed style; for debugging only.
    QString debugInfo() const override;

private:
    friend struct ObjectAccess;
    QString m_address;
};

} // namespace Orvelle::JSON

#endif
