#ifndef ORVELLE_JSON_OBJECT_H
#define ORVELLE_JSON_OBJECT_H

#include <Orvelle/core/orvelleglobal.h>

#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QString>

namespace Orvelle::JSON {

/// Base of the JSON Feed value classes: one JSON object, shared by all copies. A null object
/// is one that the document does not have (or that is not a JSON object there).
class ORVELLE_EXPORT Object
{
public:
    Object();
    /// Wraps \a object; the result is not null, even for an empty object.
    explicit Object(const QJsonObject &object);
    /// Shares \a other's members.
    Object(const Object &other);
    /// Shares \a other's members.
    Object &operator=(const Object &other);
    ~Object();

    /// True when the document has no such object (see the class description).
    bool isNull() const;
    /// The members as written; empty for a null object.
    QJsonObject object() const;

protected:
    /// The member `key`; undefined when absent. Reads the shared object without copying it.
    QJsonValue member(QLatin1String key) const;
    /// The member `key` when it is a string, else a null string.
    QString stringMember(QLatin1String key) const;

private:
    // QJsonObject is itself a handle on Qt's shared record of the members: copies share it, and
    // a record of our own around it would cost one more allocation per item, author and file.
    QJsonObject m_object;
    bool m_null = true;
};

} // namespace Orvelle::JSON

#endif
