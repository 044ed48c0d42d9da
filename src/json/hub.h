#ifndef ORVELLE_JSON_HUB_H
#define ORVELLE_JSON_HUB_H

#include <Orvelle/core/orvelleglobal.h>
#include <Orvelle/json/object.h>

#include <QString>

namespace Orvelle::JSON {

/// An endpoint that pushes updates of the feed, such as a WebSub hub.
class ORVELLE_EXPORT Hub : public Object
{
public:
    Hub();
    /// Wraps one object of the hubs array.
    explicit Hub(const QJsonObject &object);

    /// The type member (the protocol, such as "WebSub"); null when absent.
    QString type() const;
    /// The url member, as written; null when absent.
    QString url() const;

    /// A readable dump of every member, in the library's framed style; for debugging only.
    QString debugInfo() const;
};

} // namespace Orvelle::JSON

#endif
