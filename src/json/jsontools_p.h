#ifndef ORVELLE_JSON_JSONTOOLS_P_H
#define ORVELLE_JSON_JSONTOOLS_P_H

#include <Orvelle/json/document.h>
#include <Orvelle/json/item.h>
#include <Orvelle/json/object.h>
#include "json/tree_p.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>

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

// The library's side of the value classes: an object is either a host's QJsonObject or a node
// of a tree the library read, and every reading below answers the same for both.
struct ObjectAccess
{
    static const Tree *tree(const Object &object) { return object.m_tree.data(); }
    static quint32 node(const Object &object) { return object.m_node; }
    static const QJsonObject &members(const Object &object) { return object.m_object; }

    template <typename T> static T bound(const Object &owner, quint32 node)
    {
        T result;
        result.m_tree = owner.m_tree;
        result.m_node = node;
        result.m_null = false;
        return result;
    }
    static Document document(const QSharedPointer<const Tree> &tree, const QString &address)
    {
        Document document;
        document.m_tree = tree;
        document.m_node = Tree::Root;
        document.m_null = false;
        document.m_address = address;
        return document;
    }
    static void setAddress(Item &item, const QString &address) { item.m_address = address; }
};

// The member `key` when it is a number, boolean or null; undefined otherwise (strings and
// containers cost a value of their own and no caller reads them this way).
inline QJsonValue scalarMember(const Object &owner, QLatin1String key)
{
    if (const Tree *tree = ObjectAccess::tree(owner)) {
        const quint32 node = tree->find(ObjectAccess::node(owner), key);
        return node == Tree::NoNode ? QJsonValue(QJsonValue::Undefined) : tree->scalar(node);
    }
    const QJsonValue value = ObjectAccess::members(owner).value(key);
    return value.isString() || value.isArray() || value.isObject()
        ? QJsonValue(QJsonValue::Undefined)
        : value;
}

// The entries of the array member `key`, objects or not; 0 when it is no array.
inline qsizetype entriesOf(const Object &owner, QLatin1String key)
{
    const Tree *tree = ObjectAccess::tree(owner);
    if (!tree) {
        const QJsonValue value = ObjectAccess::members(owner).value(key);
        return value.isArray() ? value.toArray().size() : 0;
    }
    const quint32 array = tree->find(ObjectAccess::node(owner), key);
    return array != Tree::NoNode && tree->type(array) == Tree::Array ? tree->count(array) : 0;
}

// Calls `f` with a T for each object in the array member `key`, in order; other entries and
// other types are skipped. No list of them all: a feed may hold a million.
template <typename T, typename F>
void forEachObjectOf(const Object &owner, QLatin1String key, F &&f)
{
    const Tree *tree = ObjectAccess::tree(owner);
    if (!tree) {
        const QJsonValue value = ObjectAccess::members(owner).value(key);
        if (!value.isArray())
            return;
        const QJsonArray array = value.toArray();
        for (const QJsonValue &entry : array) {
            if (entry.isObject())
                f(T(entry.toObject()));
        }
        return;
    }
    const quint32 array = tree->find(ObjectAccess::node(owner), key);
    if (array == Tree::NoNode || tree->type(array) != Tree::Array)
        return;
    for (quint32 entry = array + 1; entry < tree->end(array); entry = tree->end(entry)) {
        if (tree->type(entry) == Tree::Object)
            f(ObjectAccess::bound<T>(owner, entry));
    }
}

// A T for each object in the array member `key`; other entries and other types are skipped.
template <typename T> QList<T> objectsOf(const Object &owner, QLatin1String key)
{
    QList<T> result;
    result.reserve(entriesOf(owner, key));
    forEachObjectOf<T>(owner, key, [&result](T &&object) { result.append(std::move(object)); });
    return result;
}

// Calls `f` with each item of the document, as Document::items() lists them.
template <typename F> void forEachItemOf(const Document &document, F &&f)
{
    const QString address = document.address();
    forEachObjectOf<Item>(document, QLatin1String("items"), [&](Item &&item) {
        if (!address.isNull())
            ObjectAccess::setAddress(item, address);
        f(std::move(item));
    });
}

// The member `key` as a T when it is an object, else a null T.
template <typename T> T objectOf(const Object &owner, QLatin1String key)
{
    const Tree *tree = ObjectAccess::tree(owner);
    if (!tree) {
        const QJsonValue value = ObjectAccess::members(owner).value(key);
        return value.isObject() ? T(value.toObject()) : T();
    }
    const quint32 node = tree->find(ObjectAccess::node(owner), key);
    return node != Tree::NoNode && tree->type(node) == Tree::Object
        ? ObjectAccess::bound<T>(owner, node)
        : T();
}

// The strings in the array member `key`.
QStringList stringsOf(const Object &owner, QLatin1String key);

// Whether the member `key` is of the given kind, without building it.
bool memberIsString(const Object &owner, QLatin1String key);
bool memberIsArray(const Object &owner, QLatin1String key);

} // namespace Orvelle::JSON

#endif
