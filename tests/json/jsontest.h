// Shared by the JSON Feed test suites.
#ifndef ORVELLE_TESTS_JSON_JSONTEST_H
#define ORVELLE_TESTS_JSON_JSONTEST_H

#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/core/parsercollection.h>
#include <Orvelle/model/feed.h>

#include <QByteArray>
#include <QString>

namespace JsonTest {

inline Orvelle::FeedPtr parseBytes(const QByteArray &bytes, const QString &format = QString())
{
    return Orvelle::parse(Orvelle::DocumentSource(bytes, QString()), format);
}

inline Orvelle::ErrorCode lastError()
{
    return Orvelle::parserCollection()->lastError();
}

// A version 1.1 feed titled "T" with one item. The extra members come after the defaults, and
// of duplicate keys the last one counts, so they may also replace the title.
inline QByteArray feedJson(const QByteArray &feedMembers, const QByteArray &itemMembers = "")
{
    QByteArray json = R"({"version": "https://jsonfeed.org/version/1.1", "title": "T")";
    if (!feedMembers.isEmpty())
        json += ", " + feedMembers;
    json += R"(, "items": [{)" + itemMembers + "}]}";
    return json;
}

} // namespace JsonTest

#endif
