#ifndef ORVELLE_MODEL_ENCLOSURE_H
#define ORVELLE_MODEL_ENCLOSURE_H

#include <Orvelle/core/orvelleglobal.h>

#include <QSharedPointer>
#include <QString>

namespace Orvelle {

class Enclosure;
using EnclosurePtr = QSharedPointer<Enclosure>;

class ORVELLE_EXPORT Enclosure
{
public:
    virtual ~Enclosure();

    virtual bool isNull() const = 0;
    virtual QString url() const = 0;
    virtual QString title() const = 0;
    /// MIME type.
    virtual QString type() const = 0;
    /// Bytes, 64 bits wide (a video may pass 4 GiB); 0 when not given.
    virtual qint64 length() const = 0;
    /// Seconds; 0 when not given.
    virtual unsigned int duration() const = 0;

    virtual QString debugInfo() const;
};

} // namespace Orvelle

#endif
