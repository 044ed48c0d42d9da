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
    explicit Attachment(const QJsonObject &object);

    QString url() const;
    QString mimeType() const;
    QString title() const;
    /// 0 when absent, not a whole number, negative or beyond 64 bits.
    qint64 sizeInBytes() const;
    /// 0 when absent, not a number or negative.
    double durationInSeconds() const;

    QString debugInfo() const;
};

} // namespace Orvelle::JSON

#endif
