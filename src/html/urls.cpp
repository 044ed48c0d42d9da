/*
 * Turns the URL text of HTML attributes into something that can be judged and rewritten: cleaned,
 * split from its scheme, resolved against a base, or cut out of a srcset list. schemeOf() and
 * resolveUrl() don't clean their argument, so cleanUrl() has to run first. The functions share no
 * state.
 */
#include "html/urls_p.h"

namespace Orvelle::Html {

namespace {

bool isHtmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isIgnoredInScheme(QChar c)
{
    const char16_t u = c.unicode();
    return u <= 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0xad || c.category() == QChar::Other_Format
        || c.isSpace();
}

} // namespace

QString cleanUrl(const QString &value)
{
    qsizetype begin = 0;
    qsizetype end = value.size();
    // Trimming drops every code unit up to U+0020, while the loop below removes just tab, line
    // feed and carriage return, so " a b\n" becomes "a b".
    while (begin < end && value.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && value.at(end - 1).unicode() <= 0x20)
        --end;
    QString result;
    result.reserve(end - begin);
    for (qsizetype i = begin; i < end; ++i) {
        const QChar c = value.at(i);
        if (c != u'\t' && c != u'\n' && c != u'\r')
            result.append(c);
    }
    return result;
}

QString schemeOf(const QString &url)
{
    QString scheme;
    for (const QChar c : url) {
        if (c == u':')
            return scheme.isEmpty() ? QString() : scheme;
        if (isIgnoredInScheme(c))
            continue;
        const char16_t u = c.unicode();
        const bool alpha = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
        const bool other = (u >= '0' && u <= '9') || u == '+' || u == '-' || u == '.';
        // Digits, '+', '-' and '.' count only after a first letter: "a1:x" gives "a1", while
        // "1a:x" stops at the '1' and is taken as relative.
        if (!alpha && !(other && !scheme.isEmpty()))
            return QString(); // '/', '?', '#' and the rest: a relative reference
        scheme.append(c.toLower());
    }
    return QString();
}

QString resolveUrl(const QString &url, const QUrl &base)
{
    const QUrl reference(url, QUrl::TolerantMode);
    if (!reference.isValid())
        return QString();
    // A base that is itself relative is passed over too; the reference then comes back unresolved,
    // merely encoded.
    if (base.isValid() && !base.isEmpty() && !base.isRelative()) {
        const QUrl resolved = base.resolved(reference);
        return resolved.isValid() ? resolved.toString(QUrl::FullyEncoded) : QString();
    }
    return reference.toString(QUrl::FullyEncoded);
}

QList<SrcsetCandidate> parseSrcset(const QString &value)
{
    QList<SrcsetCandidate> candidates;
    const qsizetype n = value.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && (isHtmlSpace(value.at(i)) || value.at(i) == u','))
            ++i;
        if (i >= n)
            break;
        const qsizetype start = i;
        while (i < n && !isHtmlSpace(value.at(i)))
            ++i;
        QString url = value.mid(start, i - start);
        QString descriptor;
        // The token ran to white space, so inner commas belong to the URL. A trailing one ends the
        // candidate: "a.png, b.png 2x" gives "a.png" without a descriptor, then "b.png" with "2x".
        if (url.endsWith(u',')) {
            while (url.endsWith(u','))
                url.chop(1);
        } else {
            // Descriptors run to the next comma outside parentheses.
            const qsizetype from = i;
            // An unclosed '(' keeps depth above 0, so the descriptor then takes the rest of the
            // value.
            int depth = 0;
            while (i < n && !(value.at(i) == u',' && depth == 0)) {
                if (value.at(i) == u'(')
                    ++depth;
                else if (value.at(i) == u')' && depth > 0)
                    --depth;
                ++i;
            }
            descriptor = value.mid(from, i - from).simplified();
        }
        if (!url.isEmpty())
            candidates.append({url, descriptor});
    }
    return candidates;
}

} // namespace Orvelle::Html
