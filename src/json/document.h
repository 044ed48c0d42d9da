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
    explicit Document(const QJsonObject &object);
    /// The feed `object` read from `address` (see address()).
    Document(const QJsonObject &object, const QString &address);
    Document(const Document &other);
    Document &operator=(const Document &other);
    ~Document() override;

    /// Such as "https://jsonfeed.org/version/1.1".
    QString version() const;
    QString title() const;
    QString homePageUrl() const;
    QString feedUrl() const;
    QString description() const;
    QString userComment() const;
    QString nextUrl() const;
    QString icon() const;
    QString favicon() const;
    /// The single author of version 1.0; null when absent.
    Author author() const;
    /// The authors of version 1.1.
    QList<Author> authors() const;
    QString language() const;
    /// False when absent or not a boolean.
    bool expired() const;
    QList<Hub> hubs() const;
    QList<Item> items() const;
    /// Where the document was read from (DocumentSource::url()), the base of its relative
    /// URLs in the abstract model; null when unknown. The members above are as written.
    QString address() const;

    bool accept(DocumentVisitor *visitor) override;
    /// A title string and an items array, the two members every JSON feed must have.
    bool isValid() const override;
    QString debugInfo() const override;

private:
    QString m_address;
};

} // namespace Orvelle::JSON

#endif
