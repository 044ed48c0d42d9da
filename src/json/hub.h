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
    explicit Hub(const QJsonObject &object);

    QString type() const;
    QString url() const;

    QString debugInfo() const;
};

} // namespace Orvelle::JSON

#endif
