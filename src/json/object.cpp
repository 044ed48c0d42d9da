/*
 * Holds the JSON object that the feed classes read from, with the lookups they share, and turns
 * JSON numbers into text.
 */
#include <Orvelle/json/object.h>

#include "json/jsontools_p.h"

#include <cmath>
#include <limits>

namespace Orvelle::JSON {

Object::Object() = default;

// Any object given here counts as present, even an empty {}; only the default constructor leaves a
// null one.
Object::Object(const QJsonObject &object) : m_object(object), m_null(false) { }

Object::Object(const Object &other) = default;
Object &Object::operator=(const Object &other) = default;
Object::~Object() = default;

bool Object::isNull() const
{
    return m_null;
}

QJsonObject Object::object() const
{
    return m_object;
}

QJsonValue Object::member(QLatin1String key) const
{
    return m_object.value(key);
}

QString Object::stringMember(QLatin1String key) const
{
    const QJsonValue value = m_object.value(key);
    return value.isString() ? value.toString() : QString();
}

// Call it for numbers only: another type falls back to 0 and would come out as "0".
QString numberText(const QJsonValue &value)
{
    const double number = value.toDouble();
    // toInteger() is exact for integers that Qt stored as such, which a double may not hold.
    const qint64 integer = value.toInteger(std::numeric_limits<qint64>::min());
    // The minimum serves as the mark for "no integer": 42.0 gives "42", while 1.5 and 1e21 go on
    // to the decimal form below.
    if (integer != std::numeric_limits<qint64>::min() && double(integer) == number)
        return QString::number(integer);
    if (!std::isfinite(number))
        return QString();
    return QString::number(number, 'f', QLocale::FloatingPointShortest);
}

} // namespace Orvelle::JSON
