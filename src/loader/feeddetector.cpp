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

// The patterns backtrack over the rest of the text from every place they could start, which is
// quadratic on a hostile page (a megabyte of "REL=ALTERNATE " takes minutes). Each pattern opens
// with a literal, so try it only where that literal stands, on a window of bounded length: a
// real link element or anchor is a few hundred characters long.
constexpr qsizetype MaximumMatchLength = 512;
// Feeds are announced in the head of a page; searching the rest buys nothing but time.
constexpr qsizetype MaximumSearchedLength = 512 * 1024;

struct Found
{
    QString target;
    qsizetype end = -1; // just past the match; -1 when nothing matched
};

// The link patterns nest their quantifiers, so one attempt may cost the square of the window. They
// all need an "href" in the window, and a page announces its feed among its first link elements.
constexpr int MaximumLinkAttempts = 100;

Found findFrom(const QString &text, qsizetype from, const QRegularExpression &pattern,
               QLatin1String lead, Qt::CaseSensitivity cs, bool linkPattern)
{
    int attempts = 0;
    for (qsizetype p = text.indexOf(lead, from, cs); p >= 0; p = text.indexOf(lead, p + 1, cs)) {
        const QStringView window = QStringView(text).mid(p, MaximumMatchLength);
        if (linkPattern) {
            if (!window.contains(u"href"_s, Qt::CaseInsensitive))
                continue;
            if (++attempts > MaximumLinkAttempts)
                break;
        }
        const QRegularExpressionMatch match = pattern.match(
            window, 0, QRegularExpression::NormalMatch,
            QRegularExpression::AnchorAtOffsetMatchOption);
        // A match that runs into the window's edge may have been cut short.
        const bool cut = match.capturedEnd(0) == window.size() && p + window.size() < text.size();
        if (match.hasMatch() && !cut)
            return { match.captured(1), p + match.capturedEnd(0) };
    }
    return {};
}

QString anchorCandidate(const QString &text, const QUrl &pageUrl)
{
    const QString pageHost = pageUrl.host(QUrl::FullyDecoded);
    QList<QString> feedCandidates;
    for (Found found = findFrom(text, 0, anchorPattern(), "<A "_L1, Qt::CaseSensitive, false);
         found.end >= 0;
         found = findFrom(text, found.end, anchorPattern(), "<A "_L1, Qt::CaseSensitive, false)) {
        if (hasFeedSuffix(found.target))
            feedCandidates.append(found.target);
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
    qsizetype end = data.indexOf('\0');
    if (end < 0)
        end = data.size();
    const QString text =
        QString::fromLatin1(data.constData(), qMin(end, MaximumSearchedLength)).simplified();

    QString candidate;
    bool linked = false;
    for (const QRegularExpression *pattern :
        { &linkPatternA(), &linkPatternB(), &linkPatternC() }) {
        const Found found = findFrom(text, 0, *pattern, "rel"_L1, Qt::CaseInsensitive, true);
        if (found.end >= 0) {
            candidate = found.target;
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
