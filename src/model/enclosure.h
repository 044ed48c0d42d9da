#ifndef ORVELLE_MODEL_ENCLOSURE_H
#define ORVELLE_MODEL_ENCLOSURE_H

#include <Orvelle/core/orvelleglobal.h>

#include <QSharedPointer>
#include <QString>

namespace Orvelle {

class Enclosure;
/// Shared handle on an enclosure; never null where the model returns one.
using EnclosurePtr = QSharedPointer<Enclosure>;

/// A file that goes with an item (a podcast episode, say), whatever the format.
class ORVELLE_EXPORT Enclosure
{
public:
    virtual ~Enclosure();

    /// True for an enclosure the document does not have.
    virtual bool isNull() const = 0;
    /// The file's address; null when absent.
    virtual QString url() const = 0;
    /// A title for the file (Atom only); null when absent.
    virtual QString title() const = 0;
    /// MIME type.
    virtual QString type() const = 0;
    /// Bytes, 64 bits wide (a video may pass 4 GiB); 0 when not given.
    virtual qint64 length() const = 0;
    /// Seconds; 0 when not given.
    virtual unsigned int duration() const = 0;

    /// A readable dump of every field, in the library's framed style; for debugging only.
    virtual QString debugInfo() const;
};

} // namespace Orvelle

#endif
