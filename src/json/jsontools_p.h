#ifndef ORVELLE_JSON_JSONTOOLS_P_H
#define ORVELLE_JSON_JSONTOOLS_P_H

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QList>
#include <QString>

namespace Orvelle::JSON {

// A member that is not a string counts as absent.
inline QString stringMember(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

// The number as decimal text: integers exactly (Qt keeps those within 64 bits as integers),
// others in their shortest form that reads back the same, never with an exponent.
QString numberText(const QJsonValue &value);

// A T for each object in an array value; other entries and other types are skipped.
template <typename T> QList<T> objectsIn(const QJsonValue &value)
{
    if (!value.isArray())
        return QList<T>();
    const QJsonArray array = value.toArray();
    QList<T> result;
    result.reserve(array.size());
    for (const QJsonValue &entry : array) {
        if (entry.isObject())
            result.append(T(entry.toObject()));
    }
    return result;
}

} // namespace Orvelle::JSON

#endif
