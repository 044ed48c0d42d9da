#ifndef ORVELLE_JSON_AUTHOR_H
#define ORVELLE_JSON_AUTHOR_H

#include <Orvelle/core/orvelleglobal.h>
#include <Orvelle/json/object.h>

#include <QString>

namespace Orvelle::JSON {

/// An author of a feed or an item; each member may be absent.
class ORVELLE_EXPORT Author : public Object
{
public:
    Author();
    explicit Author(const QJsonObject &object);

    QString name() const;
    QString url() const;
    QString avatar() const;

    QString debugInfo() const;
};

} // namespace Orvelle::JSON

#endif
