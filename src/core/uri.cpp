/*
 * Resolves a URI reference against a base by working on the text alone, with no decoding or change
 * of case. Both are split into parts, each part is taken from the reference or else the base, and
 * the pieces are joined again. Paths that come from the reference, alone or merged with the
 * base's, pass through dot-segment removal on the way. The presence flags travel with the parts
 * and decide which delimiters are written, so an empty query keeps its '?'.
 */
#include "core/uri_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The parts of a URI reference (RFC 3986, appendix B); the flags tell an absent part from an
// empty one.
struct UriParts
{
    // These views point into the text given to splitUri(), which must outlive them.
    QStringView scheme;
    QStringView authority;
    QStringView path;
    QStringView query;
    QStringView fragment;
    bool hasScheme = false;
    bool hasAuthority = false;
    bool hasQuery = false;
    bool hasFragment = false;
};

UriParts splitUri(QStringView uri)
{
    UriParts parts;
    if (uriHasScheme(uri)) {
        const qsizetype colon = uri.indexOf(u':');
        parts.scheme = uri.first(colon);
        parts.hasScheme = true;
        uri = uri.sliced(colon + 1);
    }
    // The fragment goes first because it may itself hold '?' or '/', then the query, which may
    // hold '/'. "//h/a?x#y?z" gives authority "h", path "/a", query "x" and fragment "y?z".
    const qsizetype hash = uri.indexOf(u'#');
    if (hash >= 0) {
        parts.fragment = uri.sliced(hash + 1);
        parts.hasFragment = true;
        uri = uri.first(hash);
    }
    const qsizetype question = uri.indexOf(u'?');
    if (question >= 0) {
        parts.query = uri.sliced(question + 1);
        parts.hasQuery = true;
        uri = uri.first(question);
    }
    if (uri.startsWith(u"//")) {
        uri = uri.sliced(2);
        const qsizetype slash = uri.indexOf(u'/');
        parts.authority = slash < 0 ? uri : uri.first(slash);
        parts.hasAuthority = true;
        uri = slash < 0 ? QStringView() : uri.sliced(slash);
    }
    parts.path = uri;
    return parts;
}

// RFC 3986, 5.2.4.
QString removeDotSegments(QStringView input)
{
    QString output;
    output.reserve(input.size());
    // Cuts from the last slash on, so "/a/b" becomes "/a"; output without a slash becomes empty,
    // and surplus ".." segments vanish.
    const auto dropLastSegment = [&output] {
        const qsizetype slash = output.lastIndexOf(u'/');
        output.truncate(slash < 0 ? 0 : slash);
    };
    while (!input.isEmpty()) {
        if (input.startsWith(u"../")) {
            input = input.sliced(3);
        } else if (input.startsWith(u"./")) {
            input = input.sliced(2);
        } else if (input.startsWith(u"/./")) {
            input = input.sliced(2);
        } else if (input == u"/.") {
            input = u"/";
        } else if (input.startsWith(u"/../")) {
            input = input.sliced(3);
            dropLastSegment();
        } else if (input == u"/..") {
            input = u"/";
            dropLastSegment();
        } else if (input == u"." || input == u"..") {
            input = QStringView();
        } else {
            // Searching from 1 keeps a leading slash with its segment; a match at 0 would take
            // nothing and the loop would not end. For "/a/b/../c" the output grows to "/a/b",
            // drops to "/a" and ends as "/a/c".
            const qsizetype next = input.indexOf(u'/', 1);
            const QStringView segment = next < 0 ? input : input.first(next);
            output += segment;
            input = input.sliced(segment.size());
        }
    }
    return output;
}

bool hasDotSegment(QStringView path)
{
    // May also match names such as "/.x", which removeDotSegments() copies unchanged.
    return path.contains(u"/.") || path.startsWith(u'.');
}

QString withoutDots(QStringView path)
{
    // Most paths have nothing to remove: keep them as they are.
    return hasDotSegment(path) ? removeDotSegments(path) : path.toString();
}

} // namespace

bool uriHasScheme(QStringView uri)
{
    if (uri.isEmpty() || !isAsciiLetter(uri.front()))
        return false;
    for (const QChar c : uri.sliced(1)) {
        if (c == u':')
            return true;
        // A '/' before the colon ends the scan here, so "a/b:c" counts as relative.
        if (!isAsciiLetter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-'
            && c != u'.')
            return false;
    }
    return false;
}

QString resolveUri(QStringView base, QStringView reference)
{
    const UriParts r = splitUri(reference);
    if (!r.hasScheme && base.isEmpty())
        return reference.toString();
    const UriParts b = r.hasScheme ? UriParts() : splitUri(base);
    QStringView scheme = b.scheme;
    bool hasScheme = b.hasScheme;
    QStringView authority = b.authority;
    bool hasAuthority = b.hasAuthority;
    QString path;
    QStringView query = r.query;
    bool hasQuery = r.hasQuery;
    if (r.hasScheme) {
        scheme = r.scheme;
        hasScheme = true;
        authority = r.authority;
        hasAuthority = r.hasAuthority;
        path = withoutDots(r.path);
    } else if (r.hasAuthority) {
        authority = r.authority;
        hasAuthority = true;
        path = withoutDots(r.path);
    } else if (r.path.isEmpty()) {
        path = b.path.toString();
        if (!r.hasQuery) {
            query = b.query;
            hasQuery = b.hasQuery;
        }
    } else if (r.path.startsWith(u'/')) {
        path = withoutDots(r.path);
    } else {
        QString merged;
        if (b.hasAuthority && b.path.isEmpty()) {
            merged = u'/' + r.path.toString();
        } else {
            // With no slash the index is -1, so nothing of the base path is kept.
            const qsizetype slash = b.path.lastIndexOf(u'/');
            merged = b.path.first(slash + 1).toString() + r.path.toString();
        }
        path = withoutDots(merged);
    }
    QString result;
    result.reserve(base.size() + reference.size());
    if (hasScheme) {
        result += scheme;
        result += u':';
    }
    if (hasAuthority) {
        result += u"//"_s;
        result += authority;
    }
    result += path;
    if (hasQuery) {
        result += u'?';
        result += query;
    }
    if (r.hasFragment) {
        result += u'#';
        result += r.fragment;
    }
    return result;
}

} // namespace Orvelle
