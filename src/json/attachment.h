#ifndef ORVELLE_JSON_ATTACHMENT_H
#define ORVELLE_JSON_ATTACHMENT_H

#include <Orvelle/core/orvelleglobal.h>
#include <Orvelle/json/object.h>

#include <QString>

namespace Orvelle::JSON {

/// A file that goes with an item (a podcast episode, say). Attachments with the same title are
/// alternatives of one thing in several formats.
class ORVELLE_EXPORT Attachment : public Object
{
public:
    Attachment();
    /// Wraps one object of an item's attachments array.
    explicit Attachment(const QJsonObject &object);

    /// The url member, as written (not resolved); null when absent.
    QString url() const;
    /// The mime_type member; null when absent.
    QString mimeType() const;
    /// The title member; attachments sharing one are alternatives of one thing. Null when absent.
    QString title() const;
    /// 0 when absent, not a whole number, negative or beyond 64 bits.
    qint64 sizeInBytes() const;
    /// 0 when absent, not a number or negative.
    double durationInSeconds() const;

    /// A readable dump of every member, in the library's framed style; for debugging only.
    QString debugInfo() const;
};

} // namespace Orvelle::JSON

#endif
