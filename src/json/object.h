#ifndef ORVELLE_JSON_OBJECT_H
#define ORVELLE_JSON_OBJECT_H

#include <Orvelle/core/orvelleglobal.h>

#include <QJsonObject>
#include <QSharedPointer>

namespace Orvelle::JSON {

/// Base of the JSON Feed value classes: one JSON object, shared by all copies. A null object
/// is one that the document does not have (or that is not a JSON object there).
class ORVELLE_EXPORT Object
{
public:
    Object();
    explicit Object(const QJsonObject &object);
    Object(const Object &other);
    Object &operator=(const Object &other);
    ~Object();

    bool isNull() const;
    /// The members as written; empty for a null object.
    QJsonObject object() const;

private:
    class ObjectPrivate;
    QSharedPointer<ObjectPrivate> d;
};

} // namespace Orvelle::JSON

#endif
