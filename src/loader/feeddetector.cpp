#include "loader/feeddetector_p.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>

using namespace Qt::StringLiterals;

namespace Orvelle {

namespace {

// Link elements announcing a feed. Case-insensitive, so [^s] and [^sAa] exclude upper-case
// letters too: A fails when an "s" lies between type and href, which B and C then catch.
const QRegularExpression &linkPatternA()
{
    static const QRegularExpression re(
        uR"re((?:REL)[^=]*=[^sAa]*(?:service.feed|ALTERNATE)[^sAa]*[\s]*type[^=]*="application/rss\+xml"[^s]*[\s]*[^s]*(?:HREF)[^=]*?=[^A-Z0-9-_~,./$]*([^'\">\s]*))re"_s,
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &linkPatternB()
{
    static const QRegularExpression re(
        uR"re((?:REL)[^=]*=[^sAa]*(?:service.feed|ALTERNATE)[^sAa]*[\s]*type[^=]*=\"application/rss\+xml\"[^s][^s](?:[^>]*)[\s]*[^s]*(?:HREF)[^=]*=[^A-Z0-9-_~,./$]*([^'\">\s]*))re"_s,
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &linkPatternC()
{
    static const QRegularExpression re(
        uR"re((?:REL)[^=]*=[^sAa]*(?:service.feed|ALTERNATE)[\s]*[^s][^s](?:[^>]*)(?:HREF)[^=]*=[^A-Z0-9-_~,./$]*([^'\">\s]*))re"_s,
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Last resort: upper-case anchors whose target looks like a feed file. Case-sensitive.
const QRegularExpression &anchorPattern()
{
    static const QRegularExpression re(
        uR"re((?:<A )[^H]*(?:HREF)[^=]*=[^A-Z0-9-_~,./]*([^'\">\s]*))re"_s);
    return re;
}

bool hasFeedSuffix(const QString &target)
{
    return target.endsWith(".rdf"_L1) || target.endsWith(".rss"_L1) || target.endsWith(".xml"_L1);
}

QString anchorCandidate(const QString &text, const QUrl &pageUrl)
{
    const QString pageHost = pageUrl.host(QUrl::FullyDecoded);
    QList<QString> feedCandidates;
    QRegularExpressionMatchIterator it = anchorPattern().globalMatch(text);
    while (it.hasNext()) {
        const QString target = it.next().captured(1);
        if (hasFeedSuffix(target))
            feedCandidates.append(target);
    }
    // Prefer a feed on the page's own host; a relative target lies there by definition.
    for (const QString &candidate : std::as_const(feedCandidates)) {
        if (pageUrl.resolved(QUrl(candidate)).host(QUrl::FullyDecoded) == pageHost)
            return candidate;
    }
    // Anchors that do not look like feeds are no answer, whichever host they are on.
    return feedCandidates.isEmpty() ? QString() : feedCandidates.first();
}

} // namespace

QUrl findFeedUrl(const QByteArray &data, const QUrl &pageUrl)
{
    const qsizetype end = data.indexOf('\0');
    const QString text = QString::fromLatin1(end < 0 ? data : data.left(end)).simplified();

    QString candidate;
    bool linked = false;
    for (const QRegularExpression *pattern :
        { &linkPatternA(), &linkPatternB(), &linkPatternC() }) {
        const QRegularExpressionMatch match = pattern->match(text);
        if (match.hasMatch()) {
            candidate = match.captured(1);
            linked = true;
            break;
        }
    }
    if (!linked)
        candidate = anchorCandidate(text, pageUrl);

    // An empty target would resolve to the page itself, which is not a feed.
    if (candidate.isEmpty())
        return QUrl();
    const QUrl target(candidate);
    if (!target.isRelative())
        return target;
    // RFC 3986 reference resolution: "feed.rss" on /blog/index.html is /blog/feed.rss, and
    // "//host/x" takes the page's scheme.
    return pageUrl.resolved(target);
}

} // namespace Orvelle
