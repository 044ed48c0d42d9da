#include <Orvelle/json/object.h>

#include "json/jsontools_p.h"

#include <cmath>
#include <limits>

namespace Orvelle::JSON {

class Object::ObjectPrivate
{
public:
    QJsonObject object;
    bool null = true;
};

Object::Object() : d(new ObjectPrivate) { }

Object::Object(const QJsonObject &object) : d(new ObjectPrivate)
{
    d->object = object;
    d->null = false;
}

Object::Object(const Object &other) = default;
Object &Object::operator=(const Object &other) = default;
Object::~Object() = default;

bool Object::isNull() const
{
    return d->null;
}

QJsonObject Object::object() const
{
    return d->object;
}

QString numberText(const QJsonValue &value)
{
    const double number = value.toDouble();
    // toInteger() is exact for integers that Qt stored as such, which a double may not hold.
    const qint64 integer = value.toInteger(std::numeric_limits<qint64>::min());
    if (integer != std::numeric_limits<qint64>::min() && double(integer) == number)
        return QString::number(integer);
    if (!std::isfinite(number))
        return QString();
    return QString::number(number, 'f', QLocale::FloatingPointShortest);
}

} // namespace Orvelle::JSON
