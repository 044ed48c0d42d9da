// The library's JSON reader against QJsonDocument, shared by the JSON tests and the fuzz target.
#ifndef ORVELLE_TESTS_SUPPORT_JSONCOMPARE_H
#define ORVELLE_TESTS_SUPPORT_JSONCOMPARE_H

#include "json/tree_p.h"

#include <QByteArray>
#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <cstring>
#include <limits>

namespace TestSupport {

// Where two values differ, or a null string: same types, integers stored as integers, the same
// bits for doubles, the same UTF-16 for strings, the same members in the same order.
inline QString jsonValueDifference(const QJsonValue &ours, const QJsonValue &qt,
                                   const QString &path = QStringLiteral("$"))
{
    if (ours.type() != qt.type())
        return path + QStringLiteral(": type %1, Qt %2").arg(int(ours.type())).arg(int(qt.type()));
    switch (qt.type()) {
    case QJsonValue::Double: {
        constexpr qint64 none = std::numeric_limits<qint64>::min();
        const double a = ours.toDouble();
        const double b = qt.toDouble();
        if (ours.toInteger(none) != qt.toInteger(none) || std::memcmp(&a, &b, sizeof a) != 0)
            return path + QStringLiteral(": number %1, Qt %2").arg(a, 0, 'g', 17).arg(b, 0, 'g', 17);
        // Qt keeps whole numbers as integers: the text it writes for them differs.
        if (QCborValue::fromJsonValue(ours).isInteger() != QCborValue::fromJsonValue(qt).isInteger())
            return path + QStringLiteral(": number stored differently");
        return QString();
    }
    case QJsonValue::String:
        return ours.toString() == qt.toString()
            ? QString()
            : path + QStringLiteral(": string \"%1\", Qt \"%2\"").arg(ours.toString(), qt.toString());
    case QJsonValue::Bool:
        return ours.toBool() == qt.toBool() ? QString() : path + QStringLiteral(": boolean");
    case QJsonValue::Array: {
        const QJsonArray a = ours.toArray(), b = qt.toArray();
        if (a.size() != b.size())
            return path + QStringLiteral(": %1 entries, Qt %2").arg(a.size()).arg(b.size());
        for (qsizetype i = 0; i < a.size(); ++i) {
            const QString d = jsonValueDifference(a.at(i), b.at(i), path + QStringLiteral("[%1]").arg(i));
            if (!d.isNull())
                return d;
        }
        return QString();
    }
    case QJsonValue::Object: {
        // Side by side: Qt looks a key up by its bytes but hands it out decoded, and the two
        // differ for a key that opens with a byte order mark.
        const QJsonObject a = ours.toObject(), b = qt.toObject();
        if (a.size() != b.size())
            return path + QStringLiteral(": %1 members, Qt %2").arg(a.size()).arg(b.size());
        for (auto x = a.begin(), y = b.begin(); y != b.end(); ++x, ++y) {
            if (x.key() != y.key())
                return path + QStringLiteral(": key \"%1\", Qt \"%2\"").arg(x.key(), y.key());
            const QString d = jsonValueDifference(x.value(), y.value(), path + u'.' + y.key());
            if (!d.isNull())
                return d;
        }
        return QString();
    }
    default:
        return QString();
    }
}

// How the tree of `bytes` differs from Qt's document of them (in what it accepts, in the values
// it reads, in what it builds on request), or a null string.
inline QString jsonTreeDiffersFromQt(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument qt = QJsonDocument::fromJson(bytes, &error);
    const auto tree = Orvelle::JSON::Tree::read(bytes);
    const bool accepted = error.error == QJsonParseError::NoError;
    if (bool(tree) != accepted)
        return accepted ? QStringLiteral("refused what Qt reads")
                        : QStringLiteral("read what Qt refuses (%1)").arg(error.errorString());
    if (!tree)
        return QString();
    const QJsonValue root = qt.isObject() ? QJsonValue(qt.object()) : QJsonValue(qt.array());
    QString d = jsonValueDifference(tree->value(Orvelle::JSON::Tree::Root), root);
    if (d.isNull())
        d = jsonValueDifference(tree->located(Orvelle::JSON::Tree::Root), root);
    return d;
}

} // namespace TestSupport

#endif
