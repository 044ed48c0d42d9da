#ifndef ORVELLE_TESTS_ROBUST_ROBUSTHELPERS_H
#define ORVELLE_TESTS_ROBUST_ROBUSTHELPERS_H

#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/core/parsercollection.h>
#include <Orvelle/model/feed.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace RobustHelpers {

// The sanitizer run costs about ten times the time and memory: sizes shrink there, and the
// normal run keeps the real ones.
inline qsizetype scaled(qsizetype n)
{
    return qEnvironmentVariableIsSet("ORVELLE_SANITIZED") ? n / 10 : n;
}

struct Outcome
{
    Orvelle::FeedPtr feed;
    Orvelle::ErrorCode error = Orvelle::Success;
};

/// Parses \a bytes; the source is gone before the caller sees the feed.
inline Outcome parseBytes(const QByteArray &bytes, const QString &format = QString())
{
    Outcome outcome;
    {
        const Orvelle::DocumentSource source(bytes, QStringLiteral("http://example.org/feed"));
        outcome.feed = Orvelle::parse(source, format);
    }
    outcome.error = Orvelle::parserCollection()->lastError();
    return outcome;
}

/// An RSS 2.0 document whose channel holds \a content after a title "t".
inline QByteArray rss(const QByteArray &content, const QByteArray &prolog = QByteArray())
{
    return prolog + "<rss version=\"2.0\"><channel><title>t</title>" + content + "</channel></rss>";
}

/// \a open repeated \a times, \a middle, then \a close as often.
inline QByteArray nest(const QByteArray &open, const QByteArray &close, qsizetype times,
    const QByteArray &middle = QByteArray())
{
    return open.repeated(times) + middle + close.repeated(times);
}

} // namespace RobustHelpers

#endif
