/*
 * Answers lookups on a JSON object held either as a node of a shared tree or as a wrapped
 * QJsonObject. The typed readings try the tree first, and a member of another type counts as
 * absent. The free functions reach the private fields through ObjectAccess. On a tree node,
 * object() and member() need Qt's own document, which the other lookups avoid.
 */
#include <Orvelle/json/object.h>

#include "json/jsontools_p.h"

#include <cmath>
#include <limits>

namespace Orvelle::JSON {

Object::Object() = default;

Object::Object(const QJsonObject &object) : m_object(object), m_null(false) { }

Object::Object(const Object &other) = default;
Object &Object::operator=(const Object &other) = default;
Object::~Object() = default;

bool Object::isNull() const
{
    // Needs its own flag: a wrapped empty object and a missing one both have no members.
    return m_null;
}

QJsonObject Object::object() const
{
    // Qt's document of the same bytes, read once per document on first use.
    return m_tree ? m_tree->located(m_node).toObject() : m_object;
}

QJsonValue Object::member(QLatin1String key) const
{
    return object().value(key);
}

QString Object::stringMember(QLatin1String key) const
{
    if (m_tree) {
        // For a repeated key, find() gives the value of the last one, as QJsonObject does.
        const quint32 node = m_tree->find(m_node, key);
        return node != Tree::NoNode && m_tree->type(node) == Tree::String ? m_tree->string(node)
                                                                          : QString();
    }
    const QJsonValue value = m_object.value(key);
    return value.isString() ? value.toString() : QString();
}

QStringList stringsOf(const Object &owner, QLatin1String key)
{
    QStringList strings;
    if (const Tree *tree = ObjectAccess::tree(owner)) {
        const quint32 array = tree->find(ObjectAccess::node(owner), key);
        if (array == Tree::NoNode || tree->type(array) != Tree::Array)
            return strings;
        // end() steps over a nested container whole: with ["a",["b"],"c"] at node 5, the inner
        // array is node 7 and ends at 9, so "b" is not collected.
        for (quint32 entry = array + 1; entry < tree->end(array); entry = tree->end(entry)) {
            if (tree->type(entry) == Tree::String)
                strings.append(tree->string(entry));
        }
        return strings;
    }
    const QJsonValue value = ObjectAccess::members(owner).value(key);
    if (!value.isArray())
        return strings;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &entry : array) {
        if (entry.isString())
            strings.append(entry.toString());
    }
    return strings;
}

namespace {

bool memberIs(const Object &owner, QLatin1String key, Tree::Type type)
{
    if (const Tree *tree = ObjectAccess::tree(owner)) {
        const quint32 node = tree->find(ObjectAccess::node(owner), key);
        return node != Tree::NoNode && tree->type(node) == type;
    }
    const QJsonValue value = ObjectAccess::members(owner).value(key);
    // Any type but String is tested as an array here, so pass only String or Array.
    return type == Tree::String ? value.isString() : value.isArray();
}

} // namespace

bool memberIsString(const Object &owner, QLatin1String key)
{
    return memberIs(owner, key, Tree::String);
}

bool memberIsArray(const Object &owner, QLatin1String key)
{
    return memberIs(owner, key, Tree::Array);
}

// Expects a number: any other value falls back to 0 and comes out as "0".
QString numberText(const QJsonValue &value)
{
    const double number = value.toDouble();
    // toInteger() is exact for integers that Qt stored as such, which a double may not hold.
    const qint64 integer = value.toInteger(std::numeric_limits<qint64>::min());
    // The minimum doubles as the "no integer" answer, so 1.5 gets past this test and is written as
    // "1.5".
    if (integer != std::numeric_limits<qint64>::min() && double(integer) == number)
        return QString::number(integer);
    if (!std::isfinite(number))
        return QString();
    return QString::number(number, 'f', QLocale::FloatingPointShortest);
}

} // namespace Orvelle::JSON
