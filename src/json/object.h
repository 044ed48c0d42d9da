#ifndef ORVELLE_JSON_OBJECT_H
#define ORVELLE_JSON_OBJECT_H

#include <Orvelle/core/orvelleglobal.h>

#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QSharedPointer>
#include <QString>

namespace Orvelle::JSON {

class Tree;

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
    friend struct ObjectAccess;
    // An object a host wraps. QJsonObject is itself a handle on Qt's shared record of the
    // members: copies share it.
    QJsonObject m_object;
    // An object the library read: the document's tree, shared by every object of it, and this
    // object's node there. The QJsonObject is built only when a caller asks for it.
    QSharedPointer<const Tree> m_tree;
    quint32 m_node = 0;
    bool m_null = true;
};

} // namespace Orvelle::JSON

#endif
