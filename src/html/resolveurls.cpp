/*
 * Rewrites relative URLs in an HTML string to absolute ones while leaving the rest of its bytes
 * alone. The fragment is walked once to collect replacements, each a byte range in the UTF-8 input
 * plus its new quoted value; these are then sorted by position and spliced into a copy of that
 * input. The offsets hold only for the exact byte array that was parsed, so the same array must
 * serve both the walk and the splice. Nothing is filtered here.
 */
#include <Orvelle/html/sanitize.h>

#include "html/htmltree_p.h"
#include "html/policy_p.h"
#include "html/urls_p.h"

#include <QByteArray>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace Orvelle::Html {

namespace {

// A half-open byte range, [start, end), in the UTF-8 input. It covers any quotes around the old
// value, so `value` brings its own.
struct Replacement
{
    qsizetype start;
    qsizetype end;
    QByteArray value;
};

// Only the written values of URL attributes change: the rest of the input is copied byte for
// byte, so the parse serves to find those values and nothing is written back from the tree.
class UrlCollector : public TreeVisitor
{
public:
    explicit UrlCollector(const QUrl &base)
        : m_base(base)
    {
    }

    std::vector<Replacement> replacements;

    bool startElement(const TreeElement &element) override
    {
        for (const TreeAttribute &attribute : element.attributes) {
            // Without a written position there is nothing to replace.
            if (attribute.foreign || attribute.sourceStart < 0)
                continue;
            QString value;
            if (attribute.name == u"srcset")
                value = resolvedSrcset(attribute.value);
            else if (isUrlAttribute(attribute.name))
                value = resolved(attribute.value);
            // Null means "leave as written", which keeps absolute URLs byte for byte.
            if (value.isNull())
                continue;
            // The value arrives with references resolved, so & and the delimiting quote must be
            // escaped again: a=1&b=2 is written as a=1&amp;b=2. Double quotes are added even where
            // the source had none.
            QString written = u"\""_s;
            for (const QChar c : value) {
                if (c == u'&')
                    written += u"&amp;";
                else if (c == u'"')
                    written += u"&quot;";
                else
                    written += c;
            }
            written += u'"';
            replacements.push_back({attribute.sourceStart, attribute.sourceEnd, written.toUtf8()});
        }
        return true;
    }
    void endElement(const TreeElement &) override {}
    void text(const QString &, bool) override {}

private:
    // A null string when the URL is absolute already or cannot be resolved.
    QString resolved(const QString &value) const
    {
        const QString url = cleanUrl(value);
        if (!schemeOf(url).isNull())
            return QString();
        return resolveUrl(url, m_base);
    }

    // Rewrites the whole list if at least one candidate changed, otherwise returns null so that
    // the attribute keeps its original spelling.
    QString resolvedSrcset(const QString &value) const
    {
        bool changed = false;
        QStringList candidates;
        for (const SrcsetCandidate &candidate : parseSrcset(value)) {
            QString url = resolved(candidate.url);
            // A resolved URL that ends in a comma would have the comma read as a separator, so the
            // candidate keeps its original form.
            if (url.isNull() || url.endsWith(u','))
                url = candidate.url;
            else
                changed = true;
            candidates.append(candidate.descriptor.isEmpty() ? url
                                                             : url + u' ' + candidate.descriptor);
        }
        return changed ? candidates.join(u", "_s) : QString();
    }

    const QUrl m_base;
};

} // namespace

QString resolveUrls(const QString &html, const QUrl &base)
{
    // A base without a scheme can't make anything absolute. This also covers the empty QUrl that
    // contentBase() returns when there is no base.
    if (html.isEmpty() || !base.isValid() || base.isRelative())
        return html;
    const QByteArray utf8 = html.toUtf8();
    UrlCollector collector(base);
    walkFragment(utf8, collector);
    std::vector<Replacement> &replacements = collector.replacements;
    if (replacements.empty())
        return html;
    // Elements the parser copies (formatting elements it reopens) report the same attribute.
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement &a, const Replacement &b) { return a.start < b.start; });
    QByteArray out;
    // Only a guess at the growth; the array still expands if the new values are longer.
    out.reserve(utf8.size() + qsizetype(replacements.size()) * 32);
    qsizetype copied = 0;
    for (const Replacement &r : replacements) {
        // A second replacement for the same attribute starts before `copied` and is skipped. With
        // one at [9, 14), bytes 0 to 8 are copied, the new value follows and copied becomes 14, so
        // another starting at 9 is passed over.
        if (r.start < copied || r.end > utf8.size())
            continue;
        out.append(utf8.constData() + copied, r.start - copied);
        out.append(r.value);
        copied = r.end;
    }
    out.append(utf8.constData() + copied, utf8.size() - copied);
    return QString::fromUtf8(out);
}

QUrl contentBase(const ItemPtr &item)
{
    if (!item)
        return QUrl();
    const QString base = item->contentBase();
    return base.isEmpty() ? QUrl() : QUrl(base);
}

} // namespace Orvelle::Html
