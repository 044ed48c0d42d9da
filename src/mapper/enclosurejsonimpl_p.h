/*
 * Declares the Enclosure for a JSON feed attachment, which holds its own attachment and base and
 * so needs no reference to the item.
 */
#ifndef ORVELLE_MAPPER_ENCLOSUREJSONIMPL_P_H
#define ORVELLE_MAPPER_ENCLOSUREJSONIMPL_P_H

#include <Orvelle/json/attachment.h>
#include <Orvelle/model/enclosure.h>

namespace Orvelle {

class EnclosureJSONImpl : public Enclosure
{
public:
    /// `base` resolves a relative url.
    explicit EnclosureJSONImpl(const JSON::Attachment &attachment, const QString &base = QString());

    bool isNull() const override;
    QString url() const override;
    QString title() const override;
    QString type() const override;
    qint64 length() const override;
    uint duration() const override;

private:
    JSON::Attachment m_attachment;
    // Stored as given and applied at each url() call, not in the constructor.
    QString m_base;
};

} // namespace Orvelle

#endif
