#include "mapper/jsonmapping_p.h"

#include <Orvelle/core/tools.h>
#include "json/jsontools_p.h"
#include <Orvelle/model/personimpl.h>

#include <QDomDocument>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace Orvelle::JSONMapping {

QString plainTextAsHtml(const QString &text)
{
    return text.isNull() ? text : escapeSpecialCharacters(text);
}

QList<PersonPtr> persons(const QList<JSON::Author> &authors, const JSON::Author &author)
{
    QList<PersonPtr> result;
    // Version 1.1 feeds may keep the deprecated single author for older readers.
    const QList<JSON::Author> chosen = !authors.isEmpty() || author.isNull()
        ? authors
        : QList<JSON::Author> { author };
    result.reserve(chosen.size());
    for (const JSON::Author &each : chosen)
        result.append(PersonPtr(new PersonImpl(each.name(), each.url(), QString())));
    return result;
}

QList<PersonPtr> feedPersons(const JSON::Document &document)
{
    return persons(document.authors(), document.author());
}

namespace {

QLatin1String typeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return "boolean"_L1;
    case QJsonValue::Double:
        return "number"_L1;
    case QJsonValue::String:
        return "string"_L1;
    case QJsonValue::Array:
        return "array"_L1;
    case QJsonValue::Object:
        return "object"_L1;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return "null"_L1;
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

QMultiMap<QString, QDomElement> propertiesOf(
    const QJsonObject &object, const QList<QStringView> &handled)
{
    QMultiMap<QString, QDomElement> properties;
    QDomDocument document; // each element lives on as long as a handle on it
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = it.key();
        if (handled.contains(QStringView(key)))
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
