#include "mapper/jsonmapping_p.h"

#include <Orvelle/core/tools.h>
#include "json/jsontools_p.h"
#include <Orvelle/model/personimpl.h>

#include <QDomDocument>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Orvelle::JSONMapping {

QString plainTextAsHtml(const QString &text)
{
    return text.isNull() ? text : escapeSpecialCharacters(text);
}

namespace {

PersonPtr personOf(const QJsonObject &author)
{
    return QSharedPointer<PersonImpl>::create(JSON::stringMember(author, "name"_L1),
        JSON::stringMember(author, "url"_L1), QString());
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

QList<PersonPtr> personsOf(const QJsonObject &owner)
{
    QList<PersonPtr> result;
    const QJsonValue authors = owner.value("authors"_L1);
    if (authors.isArray()) {
        const QJsonArray array = authors.toArray();
        for (const QJsonValue &author : array) {
            if (author.isObject())
                result.append(personOf(author.toObject()));
        }
    }
    if (result.isEmpty()) {
        const QJsonValue author = owner.value("author"_L1);
        if (author.isObject())
            result.append(personOf(author.toObject()));
    }
    return result;
}

QMultiMap<QString, QDomElement> propertiesOf(
    const QJsonObject &object, const QList<QLatin1String> &handled)
{
    QMultiMap<QString, QDomElement> properties;
    // A document of its own for each call: Qt's DOM may not be written from two threads at
    // once, and the items of one feed may be read on several. Each element lives as long as a
    // handle on it.
    QDomDocument document;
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
        QDomElement element = document.createElement(typeName(value));
        element.setAttribute(u"key"_s, key);
        element.appendChild(document.createTextNode(valueText(value)));
        properties.insert(key, element);
    }
    return properties;
}

} // namespace Orvelle::JSONMapping
