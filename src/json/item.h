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
    explicit Item(const QJsonObject &object);
    Item(const Item &other);
    Item &operator=(const Item &other);
    ~Item() override;

    /// A string as written, a number as its decimal text; null otherwise.
    QString id() const;
    QString url() const;
    QString externalUrl() const;
    /// Plain text.
    QString title() const;
    QString contentHtml() const;
    QString contentText() const;
    /// Plain text.
    QString summary() const;
    QString image() const;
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
    QString language() const;
    /// The objects among the attachments.
    QList<Attachment> attachments() const;

    bool accept(SpecificItemVisitor *visitor) override;

    QString debugInfo() const;
};

} // namespace Orvelle::JSON

#endif
