#include "mapper/jsonmapping_p.h"

#include <Orvelle/core/tools.h>
#include "json/jsontools_p.h"
#include <Orvelle/model/personimpl.h>

#include <QDomDocument>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace Orvelle::JSONMapping {

QString plainTextAsHtml(const QString &text)
{
    return text.isNull() ? text : escapeSpecialCharacters(text);
}

namespace {

PersonPtr personOf(const JSON::Author &author)
{
    return QSharedPointer<PersonImpl>::create(author.name(), author.url(), QString());
}

// Literals: the element names then cost no conversion per property.
QString typeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return u"boolean"_s;
    case QJsonValue::Double:
        return u"number"_s;
    case QJsonValue::String:
        return u"string"_s;
    case QJsonValue::Array:
        return u"array"_s;
    case QJsonValue::Object:
        return u"object"_s;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return u"null"_s;
}

QString valueText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Double:
        return JSON::numberText(value);
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return u"null"_s;
}

} // namespace

QList<PersonPtr> personsOf(const JSON::Object &owner)
{
    QList<PersonPtr> result;
    const QList<JSON::Author> authors = JSON::objectsOf<JSON::Author>(owner, "authors"_L1);
    result.reserve(authors.size());
    for (const JSON::Author &author : authors)
        result.append(personOf(author));
    if (result.isEmpty()) {
        const JSON::Author author = JSON::objectOf<JSON::Author>(owner, "author"_L1);
        if (!author.isNull())
            result.append(personOf(author));
    }
    return result;
}

namespace {

// Literals, as typeName() gives them.
QString typeName(JSON::Tree::Type type)
{
    switch (type) {
    case JSON::Tree::False:
    case JSON::Tree::True:
        return u"boolean"_s;
    case JSON::Tree::Integer:
    case JSON::Tree::Double:
        return u"number"_s;
    case JSON::Tree::String:
        return u"string"_s;
    case JSON::Tree::Array:
        return u"array"_s;
    case JSON::Tree::Object:
        return u"object"_s;
    case JSON::Tree::Null:
        break;
    }
    return u"null"_s;
}

QString valueText(const JSON::Tree &tree, quint32 node)
{
    switch (tree.type(node)) {
    case JSON::Tree::String:
        return tree.string(node);
    case JSON::Tree::Array:
    case JSON::Tree::Object:
        return valueText(tree.value(node));
    default:
        return valueText(tree.scalar(node));
    }
}

} // namespace

QMultiMap<QString, QDomElement> propertiesOf(
    const JSON::Object &owner, const QList<QLatin1String> &handled)
{
    if (const JSON::Tree *tree = JSON::ObjectAccess::tree(owner)) {
        QMultiMap<QString, QDomElement> properties;
        std::optional<QDomDocument> document; // one per call, as below
        const quint32 object = JSON::ObjectAccess::node(owner);
        const quint32 last = tree->end(object);
        for (quint32 member = object + 1; member < last; member = tree->end(member + 1)) {
            const quint32 next = tree->end(member + 1);
            if (std::any_of(handled.cbegin(), handled.cend(),
                            [&](QLatin1String name) { return tree->keyIs(member, name); }))
                continue;
            // A later member of the same name replaces this one, as in a QJsonObject.
            bool replaced = false;
            for (quint32 later = next; later < last && !replaced; later = tree->end(later + 1))
                replaced = tree->sameKey(member, later);
            if (replaced)
                continue;
            const QString key = tree->string(member);
            // Qt hands out a key that opens with a byte order mark without it.
            if (std::find(handled.cbegin(), handled.cend(), key) != handled.cend())
                continue;
            if (!document)
                document.emplace();
            QDomElement element = document->createElement(typeName(tree->type(member + 1)));
            element.setAttribute(u"key"_s, key);
            element.appendChild(document->createTextNode(valueText(*tree, member + 1)));
            properties.insert(key, element);
        }
        return properties;
    }
    const QJsonObject object = JSON::ObjectAccess::members(owner);
    QMultiMap<QString, QDomElement> properties;
    // A document of its own for each call that has properties: Qt's DOM may not be written from
    // two threads at once, and the items of one feed may be read on several. Each element lives
    // as long as a handle on it.
    std::optional<QDomDocument> document;
    // Most keys are told apart by their length alone: the string comparisons are left for the
    // keys as long as a handled one.
    quint64 handledLengths = 0;
    for (const QLatin1String name : handled)
        handledLengths |= name.size() < 64 ? quint64(1) << name.size() : 0;
    const auto isHandled = [&](const QString &key) {
        if (key.size() < 64 && !(handledLengths & (quint64(1) << key.size())))
            return false;
        return std::find(handled.cbegin(), handled.cend(), key) != handled.cend();
    };
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = it.key();
        if (isHandled(key))
            continue;
        const QJsonValue value = it.value();
        if (!document)
            document.emplace();
        QDomElement element = document->createElement(typeName(value));
        element.setAttribute(u"key"_s, key);
        element.appendChild(document->createTextNode(valueText(value)));
        properties.insert(key, element);
    }
    return properties;
}

} // namespace Orvelle::JSONMapping
