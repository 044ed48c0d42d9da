#ifndef ORVELLE_JSON_ITEM_H
#define ORVELLE_JSON_ITEM_H

#include <Orvelle/core/orvelleglobal.h>
#include <Orvelle/core/specificitem.h>
#include <Orvelle/json/attachment.h>
#include <Orvelle/json/author.h>
#include <Orvelle/json/object.h>

#include <QList>
#include <QString>
#include <QStringList>

namespace Orvelle {
class SpecificItemVisitor;
}

namespace Orvelle::JSON {

/// One item of a JSON feed. Text members are null when absent or not strings.
class ORVELLE_EXPORT Item : public Object, public SpecificItem
{
public:
    Item();
    /// Wraps one object of the items array.
    explicit Item(const QJsonObject &object);
    /// Wraps one object of the items array of a document read from `address`.
    Item(const QJsonObject &object, const QString &address);
    /// Shares \a other's members.
    Item(const Item &other);
    /// Shares \a other's members.
    Item &operator=(const Item &other);
    ~Item() override;

    /// Where the document was read from (Document::address()), the base of the item's
    /// relative URLs; null when unknown.
    QString address() const;
    /// A string as written, a number as its decimal text; null otherwise.
    QString id() const;
    /// The url member (the item's permalink), as written (not resolved).
    QString url() const;
    /// The external_url member (the page the item is about), as written.
    QString externalUrl() const;
    /// Plain text.
    QString title() const;
    /// The content_html member.
    QString contentHtml() const;
    /// The content_text member.
    QString contentText() const;
    /// Plain text.
    QString summary() const;
    /// The image member (the item's main image URL), as written.
    QString image() const;
    /// The banner_image member, as written.
    QString bannerImage() const;
    /// Seconds since the epoch; 0 when absent or unreadable.
    time_t datePublished() const;
    /// Seconds since the epoch; 0 when absent or unreadable.
    time_t dateModified() const;
    /// The single author of version 1.0; null when absent.
    Author author() const;
    /// The authors of version 1.1 (the objects among them).
    QList<Author> authors() const;
    /// The strings among the tags.
    QStringList tags() const;
    /// The language member (an RFC 5646 tag).
    QString language() const;
    /// The objects among the attachments.
    QList<Attachment> attachments() const;

    /// Calls \a visitor's visitJSONItem() with this item and returns its result.
    bool accept(SpecificItemVisitor *visitor) override;

    /// A readable dump of every member, in the library's framed style; for debugging only.
    QString debugInfo() const;

private:
    friend struct ObjectAccess;
    QString m_address;
};

} // namespace Orvelle::JSON

#endif
