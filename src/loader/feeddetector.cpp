#include "loader/feeddetector_p.h"

#include "core/entitycodec_p.h"
#include "loader/htmltokenizer_p.h"
#include <Orvelle/loader/feedlink.h>

#include <QByteArray>
#include <QList>
#include <QSet>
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

struct FeedType
{
    const char *name;
    Tier tier;
};

const FeedType feedTypes[] = {
    { "application/rss+xml", RssLink },
    { "application/atom+xml", FeedTypeLink },
    { "application/rdf+xml", FeedTypeLink },
    { "application/feed+json", FeedTypeLink },
    { "application/json", JsonLink },
};

// Where a value stands in the page text, so that a page of many candidates costs no copies.
struct Span
{
    qsizetype begin = 0;
    qsizetype end = -1; // -1: the attribute is absent
    bool isNull() const { return end < 0; }
};

struct Candidate
{
    const FeedType *type; // null for an anchor
    Span href;
    Span title;
    Tier tier() const { return type ? type->tier : Anchor; }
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

bool hasRelation(const QString &rel)
{
    // "service.feed" is the older Atom API's name for the same relation.
    qsizetype p = 0;
    while (p < rel.size()) {
        while (p < rel.size() && isAsciiSpace(rel.at(p)))
            ++p;
        qsizetype end = p;
        while (end < rel.size() && !isAsciiSpace(rel.at(end)))
            ++end;
        const QStringView token = QStringView(rel).mid(p, end - p);
        if (token.compare(u"alternate", Qt::CaseInsensitive) == 0
            || token.compare(u"service.feed", Qt::CaseInsensitive) == 0)
            return true;
        p = end;
    }
    return false;
}

const FeedType *feedType(const QString &type)
{
    const qsizetype semicolon = type.indexOf(u';');
    const QString essence = trimmedAscii(semicolon < 0 ? type : type.left(semicolon));
    for (const FeedType &t : feedTypes) {
        if (essence.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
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
            while (
                end < content.size() && !isAsciiSpace(content.at(end)) && content.at(end) != u';')
                ++end;
            return content.mid(p, end - p);
        }
    }
}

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

// One page, read once: the candidates it offers, its base and its encoding.
class Page
{
public:
    Page(const QByteArray &data, const QUrl &pageUrl, const QString &charset);

    // The feed links, and the feed-like anchors as long as no link (but JSON) names a feed.
    QList<Candidate> candidates;

    // The value as text: decoded in the page's encoding, character references resolved.
    QString value(const Span &span);
    // The address a candidate names, absolute against the page's base; empty when it names none.
    QUrl address(const Candidate &candidate);

private:
    template <typename Char> void scan(const Char *begin, const Char *end);
    template <typename Char> QString rawText(const Char *begin, const Char *end) const;
    void chooseDecoder();
    void setBase(const QUrl &pageUrl);
    bool isAscii(const Span &span) const;

    QByteArray m_bytes; // an 8-bit page
    QString m_text; // a UTF-16 page, decoded
    bool m_wide = false;
    qsizetype m_offset = 0; // where the page text starts in m_bytes, past a byte order mark
    Span m_base;
    QString m_charset; // null: the page declares none
    QByteArray m_declared; // the encoding a byte order mark or the server gives; null: none
    QStringDecoder m_decoder;
    QUrl m_baseUrl;
};

Page::Page(const QByteArray &data, const QUrl &pageUrl, const QString &charset)
    : m_bytes(data)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const qsizetype size = data.size();
    const QString transport = trimmedAscii(charset).toLower();
    QStringDecoder::Encoding utf16 = QStringDecoder::Utf16LE;
    qsizetype skip = -1;
    const bool utf8Bom = size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
    // A byte order mark wins over what the server says, which wins over what the page says.
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        skip = 2;
    } else if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        utf16 = QStringDecoder::Utf16BE;
        skip = 2;
    } else if (utf8Bom) {
        m_declared = "UTF-8";
    } else if (transport == u"utf-16be"_s) {
        utf16 = QStringDecoder::Utf16BE;
        skip = 0;
    } else if (transport.startsWith(u"utf-16"_s)) {
        skip = 0;
    } else if (!transport.isEmpty() && QStringDecoder(encodingForLabel(transport)).isValid()) {
        m_declared = encodingForLabel(transport);
    } else if (size >= 2 && bytes[0] != 0 && bytes[0] < 0x80 && bytes[1] == 0) {
        // No 8-bit page has a zero byte after its first character: this one is UTF-16.
        skip = 0;
    } else if (size >= 2 && bytes[0] == 0 && bytes[1] != 0 && bytes[1] < 0x80) {
        utf16 = QStringDecoder::Utf16BE;
        skip = 0;
    }
    if (skip >= 0) {
        m_wide = true;
        m_bytes.clear();
        QStringDecoder decoder(utf16, QStringDecoder::Flag::Stateless);
        m_text = decoder.decode(QByteArrayView(data).sliced(skip));
        // Like an 8-bit page, the text ends at the first zero character.
        const qsizetype zero = m_text.indexOf(QChar(0));
        if (zero >= 0)
            m_text.truncate(zero);
        const auto *begin = reinterpret_cast<const char16_t *>(m_text.constData());
        scan(begin, begin + m_text.size());
        setBase(pageUrl);
        return;
    }
    m_offset = utf8Bom ? 3 : 0;
    // Bytes past a zero byte are not page text (a binary file, or junk after the page).
    qsizetype end = data.indexOf('\0');
    if (end < 0)
        end = size;
    const char *begin = data.constData() + m_offset;
    scan(begin, qMax(begin, data.constData() + end));
    chooseDecoder();
    setBase(pageUrl);
}

template <typename Char> QString Page::rawText(const Char *begin, const Char *end) const
{
    if constexpr (sizeof(Char) == 1)
        return QString::fromLatin1(begin, end - begin);
    else
        return QString(reinterpret_cast<const QChar *>(begin), end - begin);
}

template <typename Char> void Page::scan(const Char *begin, const Char *end)
{
    using Tokenizer = HtmlTokenizer<Char>;
    const auto span = [begin](const typename Tokenizer::Attribute *a) {
        return a ? Span { a->value.begin - begin, a->value.end - begin } : Span();
    };
    // For the parts of a tag that are ASCII by nature (rel, type, charset names): references
    // resolved, other bytes left as they are, which never match an ASCII keyword.
    const auto ascii = [this](const typename Tokenizer::Attribute *a) {
        return EntityCodec::resolveEntities(rawText(a->value.begin, a->value.end));
    };
    Tokenizer tokenizer(
        begin, end, { "rel", "href", "type", "title", "charset", "http-equiv", "content" });
    typename Tokenizer::StartTag tag;
    bool announced = false; // a link names a feed: the anchors are not needed
    bool hasBase = false;
    while (tokenizer.next(&tag)) {
        const bool isLink = tag.is("link");
        if (isLink || tag.is("a")) {
            const auto *href = tag.attribute("href");
            if (!href)
                continue;
            // An anchor with the relation and a feed type announces a feed as a link does.
            const auto *rel = tag.attribute("rel");
            const auto *type = tag.attribute("type");
            const FeedType *feed
                = rel && type && hasRelation(ascii(rel)) ? feedType(ascii(type)) : nullptr;
            if (feed) {
                // A JSON link may turn out to be no feed (its title decides, once decoded).
                if (!announced && feed->tier != JsonLink) {
                    candidates.removeIf([](const Candidate &c) { return c.tier() == Anchor; });
                    announced = true;
                }
                candidates.append({ feed, span(href), span(tag.attribute("title")) });
                continue;
            }
            // ASCII suffixes: the test needs the references resolved, not the bytes decoded.
            if (isLink || announced || !hasFeedSuffix(trimmedAscii(ascii(href))))
                continue;
            candidates.append({ nullptr, span(href), span(tag.attribute("title")) });
        } else if (tag.is("base")) {
            // The first base with an href sets the base address of the whole page.
            const auto *href = tag.attribute("href");
            if (hasBase || !href)
                continue;
            m_base = span(href);
            hasBase = true;
        } else if (tag.is("meta") && m_charset.isNull()) {
            if (const auto *charset = tag.attribute("charset")) {
                m_charset = trimmedAscii(ascii(charset));
            } else {
                const auto *httpEquiv = tag.attribute("http-equiv");
                const auto *content = tag.attribute("content");
                if (httpEquiv && content
                    && trimmedAscii(ascii(httpEquiv))
                            .compare(u"content-type"_s, Qt::CaseInsensitive)
                        == 0) {
                    const QString charset = trimmedAscii(charsetFromContent(ascii(content)));
                    if (!charset.isEmpty())
                        m_charset = charset;
                }
            }
        }
    }
}

bool Page::isAscii(const Span &span) const
{
    for (qsizetype i = span.begin; i < span.end; ++i) {
        if (uchar(m_bytes.at(m_offset + i)) >= 0x80)
            return false;
    }
    return true;
}

void Page::chooseDecoder()
{
    if (m_declared.isNull() && !m_charset.isNull())
        m_declared = encodingForLabel(m_charset);
    if (!m_declared.isNull()) {
        m_decoder = QStringDecoder(m_declared.constData());
        if (m_decoder.isValid())
            return;
    }
    // Undeclared (or unknown): UTF-8 when the values are valid UTF-8, the web's default else.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const auto valid = [this, &utf8](const Span &span) {
        if (span.isNull() || isAscii(span))
            return true;
        utf8.resetState();
        // decode() converts only when its result becomes a string.
        const QString text = utf8.decode(
            QByteArrayView(m_bytes).sliced(m_offset + span.begin, span.end - span.begin));
        return !utf8.hasError();
    };
    bool allValid = valid(m_base);
    for (qsizetype i = 0; allValid && i < candidates.size(); ++i)
        allValid = valid(candidates.at(i).href) && valid(candidates.at(i).title);
    if (allValid) {
        m_decoder = QStringDecoder(QStringDecoder::Utf8);
        return;
    }
    m_decoder = QStringDecoder("windows-1252");
    if (!m_decoder.isValid())
        m_decoder = QStringDecoder(QStringDecoder::Latin1);
}

QString Page::value(const Span &span)
{
    if (span.isNull())
        return QString();
    QString text;
    if (m_wide) {
        text = m_text.mid(span.begin, span.end - span.begin);
    } else {
        const QByteArrayView bytes
            = QByteArrayView(m_bytes).sliced(m_offset + span.begin, span.end - span.begin);
        if (isAscii(span)) {
            text = QString::fromLatin1(bytes);
        } else {
            m_decoder.resetState();
            text = m_decoder.decode(bytes);
        }
    }
    // After decoding: "&#233;" is a character, not a byte.
    return EntityCodec::resolveEntities(text);
}

void Page::setBase(const QUrl &pageUrl)
{
    m_baseUrl = pageUrl;
    const QString href = urlText(value(m_base));
    const QUrl resolved = pageUrl.resolved(QUrl(href));
    if (!href.isEmpty() && resolved.isValid())
        m_baseUrl = resolved;
}

QUrl Page::address(const Candidate &candidate)
{
    const QString href = urlText(value(candidate.href));
    // An empty target would resolve to the page itself, which is not a feed.
    const QUrl target(href);
    if (href.isEmpty() || !target.isValid())
        return QUrl();
    // RFC 3986 reference resolution: "feed.rss" on /blog/index.html is /blog/feed.rss, and
    // "//host/x" takes the page's scheme.
    return m_baseUrl.resolved(target);
}

bool hasFeedTitle(Page &page, const Candidate &candidate)
{
    return candidate.tier() != JsonLink
        || page.value(candidate.title).contains("feed"_L1, Qt::CaseInsensitive);
}

} // namespace

QList<FeedLink> feedLinks(const QByteArray &html, const QUrl &pageUrl, const QString &charset)
{
    Page page(html, pageUrl, charset);
    bool announced = false;
    for (const Candidate &c : std::as_const(page.candidates))
        announced = announced || (c.tier() != Anchor && hasFeedTitle(page, c));
    QList<FeedLink> links;
    QSet<QUrl> listed; // pages often link one feed twice, in the head and the footer
    for (const Candidate &c : std::as_const(page.candidates)) {
        if (!hasFeedTitle(page, c) || (announced && c.tier() == Anchor))
            continue;
        const QUrl url = page.address(c);
        if (url.isEmpty() || listed.contains(url))
            continue;
        listed.insert(url);
        const QString title = page.value(c.title);
        links.append(FeedLink(url, c.type ? QString::fromLatin1(c.type->name) : QString(),
            title.isNull() ? QString() : title.simplified()));
    }
    return links;
}

QUrl findFeedUrl(const QByteArray &data, const QUrl &pageUrl, const QString &charset)
{
    Page page(data, pageUrl, charset);
    for (const Tier tier : { RssLink, FeedTypeLink, JsonLink }) {
        for (const Candidate &c : std::as_const(page.candidates)) {
            if (c.tier() != tier || !hasFeedTitle(page, c))
                continue;
            const QUrl url = page.address(c);
            if (!url.isEmpty())
                return url;
        }
    }
    // Anchors: prefer a feed on the page's own host (where a relative target lies, unless the
    // page's base moves it).
    const QString pageHost = pageUrl.host(QUrl::FullyDecoded);
    QUrl first;
    for (const Candidate &c : std::as_const(page.candidates)) {
        if (c.tier() != Anchor)
            continue;
        const QUrl url = page.address(c);
        if (url.isEmpty())
            continue;
        if (url.host(QUrl::FullyDecoded) == pageHost)
            return url;
        if (first.isEmpty())
            first = url;
    }
    return first;
}

} // namespace Orvelle
