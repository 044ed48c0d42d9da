#include "loader/feeddetector_p.h"

#include "core/entitycodec_p.h"
#include <Orvelle/loader/feedlink.h>
#include "loader/htmltokenizer_p.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace Orvelle {

class FeedLink::FeedLinkPrivate
{
public:
    QUrl url;
    QString type;
    QString title;
};

FeedLink::FeedLink() = default;

FeedLink::FeedLink(const QUrl &url, const QString &type, const QString &title)
    : d(new FeedLinkPrivate { url, type, title })
{
}

FeedLink::FeedLink(const FeedLink &other) = default;
FeedLink &FeedLink::operator=(const FeedLink &other) = default;
FeedLink::~FeedLink() = default;

bool FeedLink::isNull() const
{
    return !d;
}

QUrl FeedLink::url() const
{
    return d ? d->url : QUrl();
}

QString FeedLink::type() const
{
    return d ? d->type : QString();
}

QString FeedLink::title() const
{
    return d ? d->title : QString();
}

bool FeedLink::operator==(const FeedLink &other) const
{
    if (!d || !other.d)
        return !d == !other.d;
    return d->url == other.d->url && d->type == other.d->type
        && d->title.isNull() == other.d->title.isNull() && d->title == other.d->title;
}

namespace {

// What a page offers, best first. RSS links come before the other feed types, and a plain
// application/json link (which also names REST endpoints and the like) after all of them;
// anchors are only a guess.
enum Tier { RssLink, FeedTypeLink, JsonLink, Anchor };

// A value as the page wrote it: for an 8-bit page each byte widened to one QChar, so the
// bytes can be decoded once the page's encoding is known (a meta charset may come late).
struct Candidate
{
    Tier tier;
    QString type; // lower case, without parameters
    QString href;
    QString title;
    bool hasTitle = false;
};

struct Scan
{
    QList<Candidate> candidates;
    QString baseHref;
    bool hasBase = false;
    QString charset; // null: the page declares none
    bool announced = false; // a link element names a feed: anchors are not needed
};

bool isAsciiSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

QString trimmedAscii(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isAsciiSpace(text.at(begin)))
        ++begin;
    while (end > begin && isAsciiSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

template<typename Char>
QString rawText(const typename HtmlTokenizer<Char>::Range &range)
{
    if constexpr (sizeof(Char) == 1)
        return QString::fromLatin1(range.begin, range.size());
    else
        return QString(reinterpret_cast<const QChar *>(range.begin), range.size());
}

// For the parts of a tag that are ASCII by nature (rel, type, charset names): character
// references resolved, other bytes left as they are, which never match an ASCII keyword.
template<typename Char>
QString asciiValue(const typename HtmlTokenizer<Char>::Attribute *attribute)
{
    return EntityCodec::resolveEntities(rawText<Char>(attribute->value));
}

bool hasRelation(const QString &rel)
{
    // "service.feed" is the older Atom API's name for the same relation.
    for (const QStringView token : QStringView(rel).split(u' ', Qt::SkipEmptyParts)) {
        if (token.compare(u"alternate"_s, Qt::CaseInsensitive) == 0
            || token.compare(u"service.feed"_s, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString mimeEssence(const QString &type)
{
    const qsizetype semicolon = type.indexOf(u';');
    return trimmedAscii(semicolon < 0 ? type : type.left(semicolon)).toLower();
}

int tierOfType(const QString &type)
{
    if (type == u"application/rss+xml"_s)
        return RssLink;
    if (type == u"application/atom+xml"_s || type == u"application/rdf+xml"_s
        || type == u"application/feed+json"_s)
        return FeedTypeLink;
    if (type == u"application/json"_s)
        return JsonLink;
    return -1;
}

bool hasFeedSuffix(const QString &target)
{
    return target.endsWith(".rdf"_L1) || target.endsWith(".rss"_L1) || target.endsWith(".xml"_L1);
}

// The charset named in a meta element's content, "text/html; charset=x" and its variants.
QString charsetFromContent(const QString &content)
{
    qsizetype at = 0;
    for (;;) {
        at = content.indexOf("charset"_L1, at, Qt::CaseInsensitive);
        if (at < 0)
            return QString();
        at += 7;
        qsizetype p = at;
        while (p < content.size() && isAsciiSpace(content.at(p)))
            ++p;
        if (p < content.size() && content.at(p) == u'=') {
            ++p;
            while (p < content.size() && isAsciiSpace(content.at(p)))
                ++p;
            if (p == content.size())
                return QString();
            const QChar quote = content.at(p);
            if (quote == u'"' || quote == u'\'') {
                const qsizetype close = content.indexOf(quote, p + 1);
                return close < 0 ? QString() : content.mid(p + 1, close - p - 1);
            }
            qsizetype end = p;
            while (end < content.size() && !isAsciiSpace(content.at(end))
                && content.at(end) != u';')
                ++end;
            return content.mid(p, end - p);
        }
    }
}

template<typename Char>
void readMeta(const typename HtmlTokenizer<Char>::StartTag &tag, Scan *scan)
{
    if (const auto *charset = tag.attribute("charset")) {
        scan->charset = trimmedAscii(asciiValue<Char>(charset));
        return;
    }
    const auto *httpEquiv = tag.attribute("http-equiv");
    const auto *content = tag.attribute("content");
    if (!httpEquiv || !content
        || trimmedAscii(asciiValue<Char>(httpEquiv)).compare(u"content-type"_s, Qt::CaseInsensitive)
            != 0)
        return;
    const QString charset = trimmedAscii(charsetFromContent(asciiValue<Char>(content)));
    if (!charset.isEmpty())
        scan->charset = charset;
}

template<typename Char>
Scan scan(const Char *begin, const Char *end)
{
    Scan scan;
    HtmlTokenizer<Char> tokenizer(begin, end);
    typename HtmlTokenizer<Char>::StartTag tag;
    while (tokenizer.next(&tag)) {
        if (tag.is("link")) {
            const auto *rel = tag.attribute("rel");
            const auto *href = tag.attribute("href");
            const auto *type = tag.attribute("type");
            if (!rel || !href || !type || !hasRelation(asciiValue<Char>(rel)))
                continue;
            Candidate candidate;
            candidate.type = mimeEssence(asciiValue<Char>(type));
            const int tier = tierOfType(candidate.type);
            if (tier < 0)
                continue;
            candidate.tier = Tier(tier);
            candidate.href = rawText<Char>(href->value);
            if (const auto *title = tag.attribute("title")) {
                candidate.title = rawText<Char>(title->value);
                candidate.hasTitle = true;
            }
            if (!scan.announced) {
                scan.candidates.clear(); // the anchors found so far
                scan.announced = true;
            }
            scan.candidates.append(candidate);
        } else if (tag.is("a")) {
            const auto *href = tag.attribute("href");
            if (scan.announced || !href)
                continue;
            // ASCII suffixes: the test needs the references resolved, not the bytes decoded.
            if (!hasFeedSuffix(trimmedAscii(asciiValue<Char>(href))))
                continue;
            Candidate candidate;
            candidate.tier = Anchor;
            candidate.href = rawText<Char>(href->value);
            if (const auto *title = tag.attribute("title")) {
                candidate.title = rawText<Char>(title->value);
                candidate.hasTitle = true;
            }
            scan.candidates.append(candidate);
        } else if (tag.is("base")) {
            // The first base with an href sets the base address of the whole page.
            const auto *href = tag.attribute("href");
            if (scan.hasBase || !href)
                continue;
            scan.baseHref = rawText<Char>(href->value);
            scan.hasBase = true;
        } else if (tag.is("meta")) {
            if (scan.charset.isNull())
                readMeta<Char>(tag, &scan);
        }
    }
    return scan;
}

bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Decodes the bytes an 8-bit page wrote for a value.
class ValueDecoder
{
public:
    explicit ValueDecoder(const QByteArray &name)
        : m_decoder(name.constData())
    {
    }

    bool isValid() const { return m_decoder.isValid(); }

    // The decoded value; sets *failed when the bytes are not valid in the encoding.
    QString operator()(const QString &raw, bool *failed = nullptr)
    {
        if (isAscii(raw))
            return raw;
        m_decoder.resetState();
        QString text = m_decoder.decode(raw.toLatin1());
        if (failed && m_decoder.hasError())
            *failed = true;
        return text;
    }

private:
    QStringDecoder m_decoder;
};

// The encoding label a meta charset gives, read the way browsers read it.
QByteArray encodingForLabel(const QString &label)
{
    const QString name = label.toLower();
    // An 8-bit page cannot be UTF-16, whatever it says; browsers take these labels as UTF-8.
    if (name.startsWith(u"utf-16"_s) || name == u"unicode"_s)
        return "UTF-8";
    // Browsers read these as windows-1252, a superset of Latin-1.
    if (name == u"iso-8859-1"_s || name == u"latin1"_s || name == u"us-ascii"_s
        || name == u"ascii"_s || name == u"x-user-defined"_s)
        return "windows-1252";
    return name.toLatin1();
}

// Decodes every value of an 8-bit page in place.
void decodeValues(Scan *scan, bool utf8Bom)
{
    const auto decodeAll = [scan](ValueDecoder &decode, bool *failed) {
        for (Candidate &c : scan->candidates) {
            c.href = decode(c.href, failed);
            if (c.hasTitle)
                c.title = decode(c.title, failed);
        }
        if (scan->hasBase)
            scan->baseHref = decode(scan->baseHref, failed);
    };
    if (utf8Bom || !scan->charset.isNull()) {
        ValueDecoder declared(utf8Bom ? QByteArray("UTF-8") : encodingForLabel(scan->charset));
        if (declared.isValid()) {
            decodeAll(declared, nullptr);
            return;
        }
    }
    // Undeclared (or unknown): UTF-8 when the values are valid UTF-8, the web's default else.
    const Scan undecoded = *scan;
    ValueDecoder utf8("UTF-8");
    bool failed = false;
    decodeAll(utf8, &failed);
    if (!failed)
        return;
    *scan = undecoded;
    ValueDecoder windows("windows-1252");
    ValueDecoder latin1("ISO-8859-1");
    decodeAll(windows.isValid() ? windows : latin1, nullptr);
}

// After decoding: "&#233;" is a character, not a byte.
void resolveReferences(Scan *scan)
{
    for (Candidate &c : scan->candidates) {
        c.href = EntityCodec::resolveEntities(c.href);
        if (c.hasTitle)
            c.title = EntityCodec::resolveEntities(c.title);
    }
    scan->baseHref = EntityCodec::resolveEntities(scan->baseHref);
}

Scan scanPage(const QByteArray &data)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const qsizetype size = data.size();
    QStringDecoder::Encoding utf16 = QStringDecoder::Utf16LE;
    qsizetype skip = -1;
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        skip = 2;
    } else if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        utf16 = QStringDecoder::Utf16BE;
        skip = 2;
    } else if (size >= 2 && bytes[0] != 0 && bytes[0] < 0x80 && bytes[1] == 0) {
        // No HTML page starts with a zero byte after an ASCII one unless it is UTF-16.
        skip = 0;
    } else if (size >= 2 && bytes[0] == 0 && bytes[1] != 0 && bytes[1] < 0x80) {
        utf16 = QStringDecoder::Utf16BE;
        skip = 0;
    }
    if (skip >= 0) {
        QStringDecoder decoder(utf16, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(QByteArrayView(data).sliced(skip));
        // Like an 8-bit page, the text ends at the first zero character.
        const qsizetype zero = text.indexOf(QChar(0));
        if (zero >= 0)
            text.truncate(zero);
        const auto *begin = reinterpret_cast<const char16_t *>(text.constData());
        Scan result = scan<char16_t>(begin, begin + text.size());
        resolveReferences(&result);
        return result;
    }

    const bool utf8Bom = size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    const char *begin = data.constData() + (utf8Bom ? 3 : 0);
    // Bytes past a zero byte are not page text (a binary file, or junk after the page).
    qsizetype end = data.indexOf('\0');
    if (end < 0)
        end = size;
    Scan result = scan<char>(begin, qMax(begin, data.constData() + end));
    decodeValues(&result, utf8Bom);
    resolveReferences(&result);
    return result;
}

// An address as browsers read it from an attribute: surrounding white space dropped, tabs
// and line breaks inside removed.
QString urlText(const QString &value)
{
    QString text = trimmedAscii(value);
    text.remove(u'\t');
    text.remove(u'\n');
    text.remove(u'\r');
    return text;
}

struct Found
{
    FeedLink link;
    Tier tier;
};

QList<Found> findFeeds(const QByteArray &data, const QUrl &pageUrl)
{
    const Scan scan = scanPage(data);
    QUrl base = pageUrl;
    if (scan.hasBase) {
        const QString href = urlText(scan.baseHref);
        const QUrl resolved = pageUrl.resolved(QUrl(href));
        if (!href.isEmpty() && resolved.isValid())
            base = resolved;
    }
    QList<Found> found;
    for (const Candidate &c : scan.candidates) {
        if (c.tier == JsonLink && !c.title.contains("feed"_L1, Qt::CaseInsensitive))
            continue;
        const QString href = urlText(c.href);
        // An empty target would resolve to the page itself, which is not a feed.
        const QUrl target(href);
        if (href.isEmpty() || !target.isValid())
            continue;
        const QString title = c.hasTitle ? c.title.simplified() : QString();
        // RFC 3986 reference resolution: "feed.rss" on /blog/index.html is /blog/feed.rss, and
        // "//host/x" takes the page's scheme.
        found.append(
            { FeedLink(base.resolved(target), c.tier == Anchor ? QString() : c.type, title),
                c.tier });
    }
    return found;
}

} // namespace

QList<FeedLink> feedLinks(const QByteArray &html, const QUrl &pageUrl)
{
    QList<FeedLink> links;
    for (const Found &f : findFeeds(html, pageUrl))
        links.append(f.link);
    return links;
}

QUrl findFeedUrl(const QByteArray &data, const QUrl &pageUrl)
{
    const QList<Found> found = findFeeds(data, pageUrl);
    for (const Tier tier : { RssLink, FeedTypeLink, JsonLink }) {
        for (const Found &f : found) {
            if (f.tier == tier)
                return f.link.url();
        }
    }
    // Anchors: prefer a feed on the page's own host (where a relative target lies, unless the
    // page's base moves it).
    const QString pageHost = pageUrl.host(QUrl::FullyDecoded);
    for (const Found &f : found) {
        if (f.link.url().host(QUrl::FullyDecoded) == pageHost)
            return f.link.url();
    }
    return found.isEmpty() ? QUrl() : found.constFirst().link.url();
}

} // namespace Orvelle
