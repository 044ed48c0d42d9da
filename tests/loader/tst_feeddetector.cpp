/*
 * Checks which feed address is found in an HTML page and how the bytes of that page are decoded
 * first. Most tests are table driven: a function ending in _data fills rows, and the slot without
 * that ending runs once per row. findFeedUrl() picks a single winner by rank, while feedLinks()
 * lists the candidates in document order; encodings() requires both to arrive at the same first
 * address. Pages are plain byte arrays and the page address is a parameter, so no network is
 * involved.
 */
#include "loader/feeddetector_p.h"

#include <Orvelle/loader/feedlink.h>

#include <QStringEncoder>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

const QByteArray rssLink("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"/f.rss\">");

// Encodes text as UTF-16 in the given byte order. With bom false no mark is written, so the reader
// has to tell the encoding from the bytes or from a charset passed beside them.
QByteArray utf16(const QString &text, QStringEncoder::Encoding encoding, bool bom)
{
    QStringEncoder encoder(
        encoding, bom ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    // encode() yields a lazy proxy that refers to the encoder. The QByteArray return type converts
    // it here, while the encoder still exists.
    return encoder.encode(text);
}

// One line per feed, absences spelled out: QCOMPARE on QString takes null for empty.
QStringList describe(const QList<Orvelle::FeedLink> &links)
{
    QStringList lines;
    for (const Orvelle::FeedLink &link : links) {
        // isNull() rather than isEmpty(): an attribute that is present but empty leaves nothing
        // after the bar, as in the a.xml row, while an absent one prints (no title).
        lines.append(link.url().toString() + u" | "_s
            + (link.type().isNull() ? u"(no type)"_s : link.type()) + u" | "_s
            + (link.title().isNull() ? u"(no title)"_s : link.title()));
    }
    return lines;
}

} // namespace

// Qt Test pairs a slot with its table by name, so a slot and its _data function have to be renamed
// together.
class tst_FeedDetector : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void findFeedUrl_data();
    void findFeedUrl();
    void encodings_data();
    void encodings();
    void feedLinks_data();
    void feedLinks();
    void stopsAtZeroByte();
};

void tst_FeedDetector::findFeedUrl_data()
{
    // Names and types of the columns must match the QFETCH lines in findFeedUrl(); a mismatch
    // shows up at run time, not when compiling.
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QUrl>("pageUrl");
    QTest::addColumn<QUrl>("expected");

    // One address ends in a slash, the other in a file name with query and fragment. A relative
    // feed.rss gives /blog/feed.rss for both, because resolving drops what follows the last slash.
    const QUrl blog(u"http://example.com/blog/"_s);
    const QUrl article(u"http://example.com/blog/index.html?page=2#top"_s);
    const QUrl f(u"http://example.com/f.rss"_s);

    // An absolute target on another host is returned as it stands; the page address plays no part.
    QTest::newRow("link-rss-absolute")
        << QByteArray("<html><head><link rel=\"alternate\" type=\"application/rss+xml\" "
                      "href=\"http://feeds.example.org/news.rss\"></head></html>")
        << blog << QUrl(u"http://feeds.example.org/news.rss"_s);
    QTest::newRow("link-title-with-s")
        << QByteArray("<link rel=\"alternate\" type=\"application/rss+xml\" "
                      "title=\"Latest posts\" href=\"http://example.com/posts.rss\">")
        << blog << QUrl(u"http://example.com/posts.rss"_s);
    // With no RSS link in the page the Atom link is the answer, although it loses when both are
    // present.
    QTest::newRow("link-atom-type")
        << QByteArray("<link rel=\"alternate\" type=\"application/atom+xml\" "
                      "href=\"http://example.com/atom.xml\">")
        << blog << QUrl(u"http://example.com/atom.xml"_s);
    // Element names, attribute names and the relation value match in either case, and line breaks
    // or tabs separate attributes just as spaces do.
    QTest::newRow("link-upper-case-and-line-breaks") << QByteArray(
        "<LINK\n  REL=\"Alternate\"\n\tTYPE=\"application/rss+xml\"\n"
        "  HREF=\"/feed.rss\">") << blog << QUrl(u"http://example.com/feed.rss"_s);
    // An empty reference would resolve to the page itself. The expected empty URL shows that the
    // link is dropped instead of naming the page as its own feed.
    QTest::newRow("link-empty-href")
        << QByteArray("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"\">") << blog
        << QUrl();

    // The misses of the pattern search, one row each.
    QTest::newRow("issue-18-href-before-rel")
        << QByteArray("<link href=\"http://example.com/feed.rss\" rel=\"alternate\" "
                      "type=\"application/rss+xml\"><p>text</p>")
        << blog << QUrl(u"http://example.com/feed.rss"_s);
    // The first link has another relation and the second has rev in place of rel, so the third is
    // the first that qualifies.
    QTest::newRow("issue-18-rel-next-then-rev-alternate")
        << QByteArray("<link rel=\"next\" href=\"/2\"><link rev=\"alternate\" href=\"/decoy\">"
                      "<link rel=\"alternate\" type=\"application/atom+xml\" href=\"/atom\">")
        << blog << QUrl(u"http://example.com/atom"_s);
    // Both links carry a feed type, so the relation alone decides the row. Reading rev as rel
    // would return /2 or /decoy.rss.
    QTest::newRow("rev-alternate-is-no-relation")
        << QByteArray("<link rel=\"next\" href=\"/2\" rev=\"alternate\" "
                      "type=\"application/rss+xml\">"
                      "<link rev=\"alternate\" type=\"application/rss+xml\" href=\"/decoy.rss\">")
        << blog << QUrl();
    // The relation is not enough. A translation, a handheld page without a type and a style sheet
    // are alternates too, and the feed type singles out the fourth link.
    QTest::newRow("issue-18-non-feed-alternate-first")
        << QByteArray("<link rel=\"alternate\" hreflang=\"fr\" type=\"text/html\" href=\"/fr/\">"
                      "<link rel=\"alternate\" media=\"handheld\" href=\"/m/\">"
                      "<link rel=\"alternate stylesheet\" type=\"text/css\" href=\"/x.css\">"
                      "<link rel=\"alternate\" type=\"application/atom+xml\" href=\"/atom\">")
        << blog << QUrl(u"http://example.com/atom"_s);
    QTest::newRow("issue-18-hreflang-is-not-href") << QByteArray(
        "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"/feed\" "
        "hreflang=\"en\">") << blog << QUrl(u"http://example.com/feed"_s);
    QTest::newRow("issue-18-base-href")
        << QByteArray("<head><base href=\"http://cdn.example.net/site/\">"
                      "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"feed.xml\">")
        << blog << QUrl(u"http://cdn.example.net/site/feed.xml"_s);
    // Attribute values are decoded before use. The reference &#43; is the plus sign without which
    // the type would not match, &amp; and &#38; both become an ampersand, and &#x31; becomes the
    // digit 1.
    QTest::newRow("issue-18-character-references")
        << QByteArray("<link rel=\"alternate\" type=\"application/rss&#43;xml\" "
                      "href=\"/feed.php?cat=2&amp;lang=en&#38;x=&#x31;\">")
        << blog << QUrl(u"http://example.com/feed.php?cat=2&lang=en&x=1"_s);
    // 1050 links of other kinds come first, so a search that gave up after 1000 links would miss
    // the feed.
    QTest::newRow("issue-18-many-links-before-the-feed")
        << QByteArray("<link rel=\"preload\" href=\"/font.woff2\" as=\"font\">").repeated(50)
            + QByteArray("<link rel=\"stylesheet\" href=\"/s.css\">").repeated(1000) + rssLink
        << blog << f;

    // The tokenizer: quoting, spacing and the places where markup is not markup.
    QTest::newRow("single-quotes-and-bare-values")
        << QByteArray("<link rel=alternate type='application/rss+xml' href=/f.rss>") << blog << f;
    // A closing quote ends the value even when the next attribute name follows directly, and the
    // slash before the end of the tag is ignored.
    QTest::newRow("no-space-between-attributes")
        << QByteArray("<link rel=\"alternate\"type=\"application/rss+xml\"href=\"/f.rss\"/>")
        << blog << f;
    // Of two href attributes the first counts, as in HTML, so /second.rss is dropped. The unquoted
    // type ends at the space before the closing bracket.
    QTest::newRow("space-around-equals-and-duplicate-attribute") << QByteArray(
        "<link rel = \"alternate\" href = '/f.rss' href='/second.rss' "
        "type =\n application/rss+xml >") << blog << f;
    // A greater-than sign inside quotes belongs to the value. Ending the tag there would lose rel,
    // type and href, which come after it.
    QTest::newRow("quoted-greater-than") << QByteArray(
        "<link title=\"a > b\" rel=\"alternate\" type=\"application/rss+xml\" "
        "href=\"/f.rss\">") << blog << f;
    // The contents of comments, titles and scripts are text. The four links have the same relation
    // and type, so reading one of the first three as markup would return its address in place of
    // /f.rss.
    QTest::newRow("inside-comment-script-and-title-ignored")
        << QByteArray("<!-- <link rel=\"alternate\" type=\"application/rss+xml\" href=\"/c.rss\"> "
                      "--><title><link rel=\"alternate\" type=\"application/rss+xml\" "
                      "href=\"/t.rss\"></title><script>var s = '<link rel=\"alternate\" "
                      "type=\"application/rss+xml\" href=\"/s.rss\">';</script>")
            + rssLink
        << blog << f;
    // The end tag is recognised in another case and with a space after the name; otherwise the
    // link behind it would be swallowed as script text. The a<b inside the script must not open a
    // tag either.
    QTest::newRow("script-end-tag-in-any-case")
        << QByteArray("<SCRIPT type=\"text/javascript\">if (a<b) x();</Script >") + rssLink << blog
        << f;
    // A tag that the data cuts off before its closing bracket yields nothing, even though its
    // attributes are complete.
    QTest::newRow("unclosed-tag-at-end")
        << QByteArray("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"/f.rss\"")
        << blog << QUrl();
    // The type is compared without surrounding spaces, without its parameters and without regard
    // to case. White space around href is stripped as well, so none of it ends up in the address.
    QTest::newRow("type-with-parameters-and-case") << QByteArray(
        "<link rel=\"Alternate\" type=\" Application/RSS+XML; charset=utf-8\" "
        "href=\" /f.rss \n\">") << blog << f;

    // Which feed wins.
    QTest::newRow("rss-before-other-types")
        << QByteArray("<link rel=\"alternate\" type=\"application/atom+xml\" href=\"/a.xml\">")
            + rssLink
        << blog << f;
    QTest::newRow("rdf-type") << QByteArray(
        "<link rel=\"alternate\" type=\"application/rdf+xml\" href=\"/index.rdf\">")
                              << blog << QUrl(u"http://example.com/index.rdf"_s);
    QTest::newRow("issue-17-json-feed-type")
        << QByteArray("<link rel=\"alternate\" type=\"application/feed+json\" href=\"/feed.json\">")
        << blog << QUrl(u"http://example.com/feed.json"_s);
    // Plain application/json is a general type, so the link needs a title that marks it as a feed.
    // The first link has no title and is passed over.
    QTest::newRow("issue-17-json-needs-a-feed-title") << QByteArray(
        "<link rel=\"alternate\" type=\"application/json\" href=\"/wp-json/p/2\">"
        "<link rel=\"alternate\" type=\"application/json\" title=\"JSON Feed\" "
        "href=\"/feed.json\">") << blog << QUrl(u"http://example.com/feed.json"_s);
    // A titled JSON link is a candidate but ranks below Atom, even when it comes first in the
    // page.
    QTest::newRow("issue-17-json-after-the-other-types")
        << QByteArray("<link rel=\"alternate\" type=\"application/json\" title=\"Feed\" "
                      "href=\"/feed.json\">"
                      "<link rel=\"alternate\" type=\"application/atom+xml\" href=\"/a.xml\">")
        << blog << QUrl(u"http://example.com/a.xml"_s);
    QTest::newRow("issue-17-json-without-title-only")
        << QByteArray("<link rel=\"alternate\" type=\"application/json\" href=\"/wp-json/\">")
        << blog << QUrl();
    // The untitled JSON link does not count as an announced feed, so the search goes on to the
    // anchors and finds /feed.xml.
    QTest::newRow("issue-17-json-api-link-leaves-anchors") << QByteArray(
        "<link rel=\"alternate\" type=\"application/json\" href=\"/wp-json/\">"
        "<a href=\"/feed.xml\">feed</a>") << blog << QUrl(u"http://example.com/feed.xml"_s);
    // The relation service.feed is accepted in the same way as alternate.
    QTest::newRow("service-feed-relation")
        << QByteArray("<link rel=\"service.feed\" type=\"application/atom+xml\" href=\"/a\">")
        << blog << QUrl(u"http://example.com/a"_s);
    // An anchor that has both the relation and a feed type ranks with the link elements. It beats
    // the earlier anchor, whose target is merely feed-like by its suffix.
    QTest::newRow("anchor-with-relation-and-type-is-a-link")
        << QByteArray("<a href=\"/guess.rss\">x</a><a rel=\"alternate\" "
                      "type=\"application/atom+xml\" href=\"/atom\">Atom</a>")
        << blog << QUrl(u"http://example.com/atom"_s);
    // Rank goes before position: the anchor comes first in the page and still loses.
    QTest::newRow("link-wins-over-anchor")
        << QByteArray("<A HREF=\"/anchor.rss\">a</A><link rel=\"alternate\" "
                      "type=\"application/rss+xml\" href=\"/linked.rss\">")
        << blog << QUrl(u"http://example.com/linked.rss"_s);

    // The base: relative, late in the page, and only the first with an href.
    QTest::newRow("base-relative-to-page")
        << QByteArray("<base href=\"/blog/2024/\"><link rel=\"alternate\" "
                      "type=\"application/rss+xml\" href=\"feed.xml\">")
        << QUrl(u"http://example.com/x/y.html"_s)
        << QUrl(u"http://example.com/blog/2024/feed.xml"_s);
    // Targets can be resolved only after the page has been read on, because the base may follow
    // the link. The base without href is passed over, and the second address is ignored once one
    // has been found.
    QTest::newRow("base-after-link-and-first-wins")
        << QByteArray("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"feed.xml\">"
                      "<base target=\"_top\"><base href=\"http://one.example/\">"
                      "<base href=\"http://two.example/\">")
        << blog << QUrl(u"http://one.example/feed.xml"_s);

    // Relative targets are URL references resolved against the page address.
    QTest::newRow("relative-on-directory")
        << QByteArray("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"feed.rss\">")
        << blog << QUrl(u"http://example.com/blog/feed.rss"_s);
    QTest::newRow("relative-on-file")
        << QByteArray("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"feed.rss\">")
        << article << QUrl(u"http://example.com/blog/feed.rss"_s);
    // From /blog/index.html the two dots lead to the root, which gives /feeds/all.rss.
    QTest::newRow("relative-dot-dot")
        << QByteArray("<link rel=\"alternate\" type=\"application/rss+xml\" "
                      "href=\"../feeds/all.rss\">")
        << article << QUrl(u"http://example.com/feeds/all.rss"_s);
    QTest::newRow("root-relative-drops-page-query")
        << QByteArray("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"/feed.xml\">")
        << article << QUrl(u"http://example.com/feed.xml"_s);
    // Scheme, user and port come from the page, the query from the link itself. Rebuilding the
    // address from the host name alone would lose port 8443.
    QTest::newRow("root-relative-keeps-own-query")
        << QByteArray("<link rel=\"alternate\" type=\"application/rss+xml\" "
                      "href=\"/rss.php?id=3\">")
        << QUrl(u"https://user@example.com:8443/index.html"_s)
        << QUrl(u"https://user@example.com:8443/rss.php?id=3"_s);
    // The scheme is taken from the page and the host from the target.
    QTest::newRow("scheme-relative")
        << QByteArray("<link rel=\"alternate\" type=\"application/rss+xml\" "
                      "href=\"//cdn.example.net/feed.rss\">")
        << QUrl(u"https://example.com/"_s) << QUrl(u"https://cdn.example.net/feed.rss"_s);

    // Anchors, when no link names a feed: only feed-like targets count.
    QTest::newRow("anchor-lower-case")
        << QByteArray("<html><body><a href=\"http://example.com/feed.rss\">feed</a></body>") << blog
        << QUrl(u"http://example.com/feed.rss"_s);
    // The target names its own scheme, so http stays even though the page was fetched over https.
    QTest::newRow("anchor-absolute-keeps-its-scheme")
        << QByteArray("<HTML><BODY><A HREF=\"http://example.com/news.rdf\">RSS</A></BODY>")
        << QUrl(u"https://example.com/"_s) << QUrl(u"http://example.com/news.rdf"_s);
    // Among anchors the host of the page goes before document order: the target on example.com
    // comes second and is chosen.
    QTest::newRow("anchor-prefers-page-host")
        << QByteArray("<A HREF=\"//elsewhere.org/other.rss\">x</A>"
                      "<A HREF=\"//example.com/mine.xml\">y</A>")
        << blog << QUrl(u"http://example.com/mine.xml"_s);
    // A relative target has no host of its own, so hosts have to be compared after resolving.
    QTest::newRow("anchor-relative-is-on-page-host")
        << QByteArray("<A HREF=\"//elsewhere.org/other.rss\">x</A><A HREF=\"/mine.rss\">y</A>")
        << blog << QUrl(u"http://example.com/mine.rss"_s);
    // With no target on the page's host the first feed-like anchor is taken. The third anchor does
    // not count, since .html is not a feed suffix.
    QTest::newRow("anchor-first-feed-when-none-on-host") << QByteArray(
        "<A HREF=\"//one.org/a.rss\">a</A><A HREF=\"//two.org/b.rss\">b</A>"
        "<A HREF=\"//two.org/about.html\">c</A>") << blog << QUrl(u"http://one.org/a.rss"_s);
    QTest::newRow("anchors-without-feed-suffix")
        << QByteArray("<A HREF=\"/about.html\">about</A><A HREF=\"//other.org/x\">x</A>") << blog
        << QUrl();
    // Unlike the type of a link, the suffix is compared with its case, so .RSS does not make an
    // anchor feed-like.
    QTest::newRow("anchor-suffix-is-case-sensitive")
        << QByteArray("<A HREF=\"/feed.RSS\">feed</A>") << blog << QUrl();
    // The suffix is tested after decoding: &#46; is a dot, and the target then ends in .xml.
    QTest::newRow("anchor-with-references") << QByteArray("<a href=\"/feed&#46;xml\">feed</a>")
                                            << blog << QUrl(u"http://example.com/feed.xml"_s);

    QTest::newRow("empty-page") << QByteArray() << blog << QUrl();
    // The shortest unfinished markup: a tag opens on the last byte and nothing follows it.
    QTest::newRow("only-a-less-than") << QByteArray("<") << blog << QUrl();

    // Hostile pages: one pass over any amount of junk still finds the link after it.
    QTest::newRow("link-after-rel-spam")
        << QByteArray("REL=ALTERNATE ").repeated(20000) + rssLink << blog << f;
    // 200000 bytes pass before the first closing bracket. Searching for it again from each opening
    // bracket would take quadratic time.
    QTest::newRow("anchor-after-anchor-spam")
        << QByteArray("<A x").repeated(50000) + "<A HREF=\"/f.rss\">" << blog << f;
    // 614400 bytes of style text come first, so a limit on the searched size below that would hide
    // the link.
    QTest::newRow("link-after-a-large-head")
        << "<style>" + QByteArray(600 * 1024, 'x') + "</style>" + rssLink << blog << f;
    // None of these openers is a complete comment start, so they end at the next closing bracket
    // instead of running on to a comment end that does not come.
    QTest::newRow("link-after-unclosed-comments")
        << QByteArray("<!-x <!x <? <!DOCTYPE html>").repeated(10000) + rssLink << blog << f;
}

void tst_FeedDetector::findFeedUrl()
{
    QFETCH(QByteArray, page);
    QFETCH(QUrl, pageUrl);
    QFETCH(QUrl, expected);
    // Not found is reported as an empty URL, so rows without a feed expect a default QUrl.
    QCOMPARE(Orvelle::findFeedUrl(page, pageUrl), expected);
}

void tst_FeedDetector::encodings_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("charset"); // of the HTTP Content-Type
    QTest::addColumn<QString>("expected");

    // Title and target hold Cyrillic letters, so a wrong decoding changes the address and fails
    // the row. A page in pure ASCII would look the same under many charsets.
    const QString page = u"<html><head><title>Новости</title><link rel=\"alternate\" "
                         "type=\"application/rss+xml\" title=\"Новости\" href=\"/новости.rss\">"
                         "</head><body>Привет</body></html>"_s;
    const QString cyrillic = u"http://example.com/новости.rss"_s;
    QTest::newRow("issue-18-utf-16le-bom")
        << utf16(page, QStringEncoder::Utf16LE, true) << QString() << cyrillic;
    QTest::newRow("issue-18-utf-16be-bom")
        << utf16(page, QStringEncoder::Utf16BE, true) << QString() << cyrillic;
    // Without a mark the zero bytes of the ASCII markup can still show the byte order: the opening
    // bracket is 3C 00 in little endian and 00 3C in big endian.
    QTest::newRow("utf-16le-without-bom")
        << utf16(page, QStringEncoder::Utf16LE, false) << QString() << cyrillic;
    QTest::newRow("utf-16be-without-bom")
        << utf16(page, QStringEncoder::Utf16BE, false) << QString() << cyrillic;
    // Bytes that form valid UTF-8 are read as such without a declaration.
    QTest::newRow("utf-8-undeclared") << page.toUtf8() << QString() << cyrillic;
    QTest::newRow("utf-8-bom") << "\xEF\xBB\xBF" + page.toUtf8() << QString() << cyrillic;

    // Charset names outside the built-in set work where Qt has converters for them, usually
    // through ICU. Without one this encoder is invalid and the windows-1251 rows cannot pass.
    QStringEncoder cp1251("windows-1251");
    const QByteArray encoded = cp1251.encode(page);
    // replace() works in place, so it is given a copy; encoded stays without a declaration for the
    // rows that name the charset by other means. The inserted text is ASCII, which has the same
    // bytes in windows-1251.
    const QByteArray declared = QByteArray(encoded).replace("<head>",
        "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">");
    QTest::newRow("meta-http-equiv-windows-1251") << declared << QString() << cyrillic;
    // The charset is declared after the link that depends on it, so it has to be looked up before
    // the link is decoded.
    QTest::newRow("meta-charset-after-the-link")
        << QByteArray(encoded).replace("</head>", "<meta charset='windows-1251'></head>")
        << QString() << cyrillic;

    // The server's charset: over the meta charset, under a byte order mark.
    QTest::newRow("http-charset") << encoded << u"windows-1251"_s << cyrillic;
    // The page claims utf-8 and is overruled. The server's name is accepted with spaces around it
    // and in mixed case.
    QTest::newRow("http-charset-over-meta")
        << QByteArray(encoded).replace("<head>", "<head><meta charset=\"utf-8\">")
        << u" Windows-1251 "_s << cyrillic;
    // Read as windows-1251, the two bytes of a Cyrillic letter would turn into two other
    // characters and spoil the path.
    QTest::newRow("bom-over-http-charset")
        << "\xEF\xBB\xBF" + page.toUtf8() << u"windows-1251"_s << cyrillic;
    // Text first: nothing in the bytes tells that they are UTF-16.
    QTest::newRow("http-charset-utf-16-without-bom")
        << utf16(u"Новости"_s + page, QStringEncoder::Utf16BE, false) << u"UTF-16BE"_s << cyrillic;
    // An unknown name is ignored instead of ending the search, and the bytes decide as if no
    // charset had been given.
    QTest::newRow("http-charset-unknown") << page.toUtf8() << u"no-such-encoding"_s << cyrillic;

    // Bytes that are not UTF-8 and no declaration: read as windows-1252, as browsers do.
    QTest::newRow("latin-1-undeclared")
        << QByteArray("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"/caf\xE9.rss\">")
        << QString() << u"http://example.com/café.rss"_s;
    // Byte 80 is a control character in ISO-8859-1 and the euro sign in windows-1252, so the
    // result shows which table was used.
    QTest::newRow("meta-iso-8859-1-is-windows-1252")
        << QByteArray("<meta charset=\"ISO-8859-1\"><a href=\"/\x80.xml\">x</a>") << QString()
        << u"http://example.com/€.xml"_s;
    // The raw byte EF is the first letter in windows-1251, while &#233; names a Unicode character.
    // Expanding the reference to byte E9 before decoding would give the Cyrillic й instead of é.
    QTest::newRow("reference-after-decoding")
        << QByteArray("<meta charset=\"windows-1251\"><a href=\"/\xEF&#233;.xml\">x</a>")
        << QString() << u"http://example.com/пé.xml"_s;
}

void tst_FeedDetector::encodings()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, charset);
    QFETCH(QString, expected);
    const QUrl url(u"http://example.com/"_s);
    QCOMPARE(Orvelle::findFeedUrl(page, url, charset), QUrl(expected));
    const QList<Orvelle::FeedLink> links = Orvelle::feedLinks(page, url, charset);
    // value(0) returns a default link when the list is empty, so a missed feed fails the
    // comparison instead of reading out of range.
    QCOMPARE(links.value(0).url(), QUrl(expected));
}

void tst_FeedDetector::feedLinks_data()
{
    QTest::addColumn<QByteArray>("page");
    // Lines in the format of describe(). Titles are expected with references decoded and white
    // space collapsed, so a line break and two spaces between JSON and feed become one space.
    QTest::addColumn<QStringList>("expected");

    // A blog head: posts and comments feeds among the links that are not feeds.
    QTest::newRow("posts-and-comments")
        << QByteArray(
               "<!DOCTYPE html><html><head><meta charset=\"UTF-8\">"
               "<link rel=\"stylesheet\" href=\"/style.css\">"
               "<link rel=\"alternate\" type=\"application/rss+xml\" title=\"Notes &raquo; Feed\" "
               "href=\"https://example.com/feed/\">"
               "<link rel=\"alternate\" type=\"application/rss+xml\" title=\"Notes &raquo; "
               "Comments "
               "Feed\" href=\"https://example.com/comments/feed/\">"
               "<link rel=\"alternate\" type=\"application/json\" href=\"/wp-json/wp/v2/pages/2\">"
               "<link rel=\"alternate\" type=\"application/json+oembed\" href=\"/oembed?x=1\">"
               "</head><body><a href=\"/old.rss\">old feed</a></body></html>")
        << QStringList {
               u"https://example.com/feed/ | application/rss+xml | Notes » Feed"_s,
               u"https://example.com/comments/feed/ | application/rss+xml | Notes » Comments Feed"_s,
           };
    // Every type in document order, whatever the preference of findFeedUrl().
    QTest::newRow("every-type-in-order")
        << QByteArray(
               "<link rel=\"alternate\" type=\"application/feed+json\" title=\"JSON\" "
               "href=\"f.json\">"
               "<link rel=\"alternate\" type=\"application/json\" title=\" JSON\n  feed \" "
               "href=\"j.json\">"
               "<link rel=\"alternate\" type=\"application/atom+xml\" title=\"\" href=\"a.xml\">"
               "<link rel=\"alternate\" type=\"application/rdf+xml\" href=\"r.rdf\">"
               "<link rel=\"alternate\" type=\"application/rss+xml\" title=\"RSS\" href=\"s.rss\">")
        << QStringList {
               u"http://example.com/blog/f.json | application/feed+json | JSON"_s,
               u"http://example.com/blog/j.json | application/json | JSON feed"_s,
               u"http://example.com/blog/a.xml | application/atom+xml | "_s,
               u"http://example.com/blog/r.rdf | application/rdf+xml | (no title)"_s,
               u"http://example.com/blog/s.rss | application/rss+xml | RSS"_s,
           };
    // No announcement: the feed-like anchors stand in, without a type, each address once.
    QTest::newRow("anchors-when-no-link")
        << QByteArray(
               "<a href=\"/about.html\">About</a><a href=\"rss.xml\" title=\"All posts\">RSS</a>"
               "<a href=\"http://other.org/x.rdf\">x</a><footer><a href=\"/blog/rss.xml\">RSS</a>")
        << QStringList {
               u"http://example.com/blog/rss.xml | (no type) | All posts"_s,
               u"http://other.org/x.rdf | (no type) | (no title)"_s,
           };
    // A JSON feed link hides the anchors; a JSON link that is no feed does not.
    QTest::newRow("json-feed-link-hides-anchors")
        << QByteArray("<a href=\"/a.xml\">a</a><link rel=\"alternate\" type=\"application/json\" "
                      "title=\"Feed\" href=\"/f.json\"><a href=\"/b.xml\">b</a>")
        << QStringList { u"http://example.com/f.json | application/json | Feed"_s };
    // The ignored link sits between two anchors, and both of them are still listed.
    QTest::newRow("json-api-link-leaves-anchors")
        << QByteArray("<a href=\"/a.xml\">a</a><link rel=\"alternate\" type=\"application/json\" "
                      "href=\"/wp-json/\"><a href=\"/b.xml\">b</a>")
        << QStringList { u"http://example.com/a.xml | (no type) | (no title)"_s,
               u"http://example.com/b.xml | (no type) | (no title)"_s };
    QTest::newRow("none") << QByteArray("<html><head><title>x</title></head></html>")
                          << QStringList();
}

void tst_FeedDetector::feedLinks()
{
    QFETCH(QByteArray, page);
    QFETCH(QStringList, expected);
    // For this page address rss.xml and /blog/rss.xml are the same target, so the anchor row
    // expects one line, with the title of the first anchor.
    QCOMPARE(describe(Orvelle::feedLinks(page, QUrl(u"http://example.com/blog/"_s))), expected);
}

// A zero character ends the search, and a link behind it is not found.
void tst_FeedDetector::stopsAtZeroByte()
{
    const QUrl page(u"http://example.com/"_s);
    // The control case: the link is found on its own, so the empty results below are due to the
    // zero.
    QCOMPARE(Orvelle::findFeedUrl(rssLink, page), QUrl(u"http://example.com/f.rss"_s));
    // The length of 7 keeps the zero in the array. Without it the constructor would stop at the
    // zero and leave the six characters before it.
    QVERIFY(Orvelle::findFeedUrl(QByteArray("<html>\0", 7) + rssLink, page).isEmpty());
    // Two zero bytes form one zero character in UTF-16. Encoded ASCII text is full of single zero
    // bytes, so the search has to look for the zero after decoding. The second part gets no mark
    // because the text already starts with one.
    const QByteArray text = utf16(u"<html>"_s, QStringEncoder::Utf16LE, true) + QByteArray(2, '\0')
        + utf16(QString::fromLatin1(rssLink), QStringEncoder::Utf16LE, false);
    QVERIFY(Orvelle::findFeedUrl(text, page).isEmpty());
}

QTEST_GUILESS_MAIN(tst_FeedDetector)
#include "tst_feeddetector.moc"
