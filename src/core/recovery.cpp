/*
 * Turns the bytes of a broken feed into UTF-8 text with its markup balanced and escaped, and fills
 * a list of the kinds of repair this took. Two stages share one Recorder: the bytes are decoded
 * and stripped of characters XML forbids, then a single pass from left to right copies the text
 * token by token, with a stack of open elements and counts of the names and prefixes in scope.
 * Declarations found missing on the way are spliced into the root's start tag at the end. Two
 * further entry points work on a parsed DOM: one tells whether its namespaces call for repair, the
 * other moves misplaced items relative to their channel.
 */
#include "core/recovery_p.h"

#include <Orvelle/core/constants.h>
#include "core/entitycodec_p.h"
#include "core/xmldeclaration_p.h"

#include <QByteArrayMatcher>
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace Orvelle {

QString Repair::kindName(Kind kind)
{
    // With no default label, a compiler that checks enum coverage can report a kind added without
    // a name here. A value outside the list ends up as its number in decimal.
    switch (kind) {
    case LeadingJunk:
        return u"leading-junk"_s;
    case InvalidBytes:
        return u"invalid-bytes"_s;
    case ControlCharacter:
        return u"control-character"_s;
    case UndeclaredEntity:
        return u"undeclared-entity"_s;
    case BareAmpersand:
        return u"bare-ampersand"_s;
    case BareLessThan:
        return u"bare-less-than"_s;
    case MalformedAttribute:
        return u"malformed-attribute"_s;
    case MalformedMarkup:
        return u"malformed-markup"_s;
    case UndeclaredPrefix:
        return u"undeclared-prefix"_s;
    case UnknownPrefix:
        return u"unknown-prefix"_s;
    case MismatchedTag:
        return u"mismatched-tag"_s;
    case StrayEndTag:
        return u"stray-end-tag"_s;
    case UnclosedTag:
        return u"unclosed-tag"_s;
    case TrailingContent:
        return u"trailing-content"_s;
    case NamespaceVariant:
        return u"namespace-variant"_s;
    case AtomWithoutNamespace:
        return u"atom-without-namespace"_s;
    case ItemsOutsideChannel:
        return u"items-outside-channel"_s;
    case ItemsInsideChannel:
        return u"items-inside-channel"_s;
    }
    return QString::number(int(kind));
}

namespace Recovery {

namespace {

// One entry per kind, in the order the kinds first occur.
class Recorder
{
public:
    // Picks up the entries already in the list, so a second Recorder on the same list adds to them
    // instead of starting duplicates. The list must exist, and nobody may reorder it while this
    // object still adds to it.
    explicit Recorder(Repairs *repairs) : m_repairs(repairs)
    {
        // -1 marks a kind without an entry; any other value is the entry's position in the list.
        // The array is sized by ItemsInsideChannel, so a kind with a higher value would index past
        // its end.
        m_index.fill(-1);
        for (qsizetype i = 0; i < repairs->size(); ++i)
            m_index[size_t(repairs->at(i).kind)] = int(i);
    }

    void add(Repair::Kind kind, int line, int count = 1)
    {
        int &index = m_index[size_t(kind)];
        if (index < 0) {
            index = int(m_repairs->size());
            Repair repair;
            repair.kind = kind;
            repair.line = line;
            m_repairs->append(repair);
        }
        (*m_repairs)[index].count += count;
    }

private:
    Repairs *m_repairs;
    std::array<int, size_t(Repair::ItemsInsideChannel) + 1> m_index;
};

// Prefixes feeds use, with the namespaces they stand for.
struct KnownNamespace
{
    const char16_t *prefix;
    const char16_t *uri;
};

// The table serves two lookups: by prefix, to bind one used without a declaration, and by
// namespaceKey(), to correct a misspelt declaration. The spelling here is what the repaired text
// receives. Two URIs with the same key would clash, the later replacing the earlier in
// namespaceKeys().
constexpr KnownNamespace knownNamespaces[] = {
    {u"atom", u"http://www.w3.org/2005/Atom"},
    {u"dc", u"http://purl.org/dc/elements/1.1/"},
    {u"dcterms", u"http://purl.org/dc/terms/"},
    {u"content", u"http://purl.org/rss/1.0/modules/content/"},
    {u"slash", u"http://purl.org/rss/1.0/modules/slash/"},
    {u"wfw", u"http://wellformedweb.org/CommentAPI/"},
    {u"sy", u"http://purl.org/rss/1.0/modules/syndication/"},
    {u"itunes", u"http://www.itunes.com/dtds/podcast-1.0.dtd"},
    {u"googleplay", u"http://www.google.com/schemas/play-podcasts/1.0"},
    {u"podcast", u"https://podcastindex.org/namespace/1.0"},
    {u"media", u"http://search.yahoo.com/mrss/"},
    {u"georss", u"http://www.georss.org/georss"},
    {u"geo", u"http://www.w3.org/2003/01/geo/wgs84_pos#"},
    {u"feedburner", u"http://rssnamespace.org/feedburner/ext/1.0"},
    {u"thr", u"http://purl.org/syndication/thread/1.0"},
    {u"xhtml", u"http://www.w3.org/1999/xhtml"},
    {u"rdf", u"http://www.w3.org/1999/02/22-rdf-syntax-ns#"},
};

// An undeclared prefix no module is known by gets a namespace of its own, so its elements
// stay apart from every real one.
const QString privateNamespacePrefix = u"urn:x-orvelle:undeclared:"_s;

// The part of a namespace name that its spellings share: no scheme, no final '/', lower case.
QString namespaceKey(QStringView uri)
{
    if (uri.startsWith(u"http://"))
        uri = uri.sliced(7);
    else if (uri.startsWith(u"https://"))
        uri = uri.sliced(8);
    // A loop, so that several final slashes go as well: behind a scheme, "Host/Path//" gives the
    // key "host/path".
    while (uri.endsWith(u'/'))
        uri.chop(1);
    return uri.toString().toLower();
}

const QHash<QString, QString> &namespaceKeys()
{
    // Built on first use and shared by later calls. C++ makes the initialisation of a local static
    // thread-safe, and the map does not change afterwards.
    static const QHash<QString, QString> keys = [] {
        QHash<QString, QString> out;
        for (const KnownNamespace &known : knownNamespaces) {
            const QString uri = QString::fromUtf16(known.uri);
            out.insert(namespaceKey(uri), uri);
        }
        return out;
    }();
    return keys;
}

QString knownNamespaceForPrefix(QStringView prefix)
{
    // The match is exact, case included. A null result means the prefix is unknown, which sends
    // run() to the private namespace.
    for (const KnownNamespace &known : knownNamespaces) {
        if (prefix == QStringView(known.prefix))
            return QString::fromUtf16(known.uri);
    }
    return QString();
}

// windows-1252 for 0x80 to 0x9F; the five bytes it leaves undefined read as U+FFFD.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

bool isXmlChar(char32_t c)
{
    // Surrogates, U+FFFE, U+FFFF and the controls below 0x20 other than tab, line feed and
    // carriage return are refused. So is 0x110000, the value at which reference() caps oversized
    // numbers.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Appends what the bytes of a UTF-8 (or unlabelled) document say: invalid sequences byte by
// byte as windows-1252, characters XML does not allow dropped.
QString decodeUtf8(const QByteArray &bytes, qsizetype from, Recorder &recorder)
{
    QString out;
    // Enough for the whole result: a four-byte sequence makes two UTF-16 units, and anything
    // shorter makes at most one.
    out.reserve(bytes.size() - from);
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    int line = 1;
    for (qsizetype i = from; i < size;) {
        const uchar b = data[i];
        if (b < 0x80) {
            if (b == '\n')
                ++line;
            if (isXmlChar(b))
                out.append(QLatin1Char(char(b)));
            else
                recorder.add(Repair::ControlCharacter, line);
            ++i;
            continue;
        }
        int length = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        // Bytes 0x80 to 0xC1 and 0xF5 to 0xFF match no branch, leave length at 0 and so are
        // invalid. `minimum` is the smallest character that needs this many bytes and exposes
        // overlong forms: 0xE0 0x80 0xAF would give 0x2F, which is below 0x800.
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2, c = b & 0x1F, minimum = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3, c = b & 0x0F, minimum = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4, c = b & 0x07, minimum = 0x10000;
        }
        bool valid = length > 0 && i + length <= size;
        // Each continuation byte adds six bits: 0xC2 0xA9 starts with c = 2 and gives (2 << 6) |
        // 0x29 = 0xA9, which is at least 0x80 and therefore valid.
        for (int k = 1; valid && k < length; ++k) {
            if ((data[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                c = (c << 6) | (data[i + k] & 0x3F);
        }
        valid = valid && c >= minimum && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        if (valid) {
            if (isXmlChar(c)) {
                if (QChar::requiresSurrogates(c)) {
                    out.append(QChar(QChar::highSurrogate(c)));
                    out.append(QChar(QChar::lowSurrogate(c)));
                } else {
                    out.append(QChar(char16_t(c)));
                }
            } else {
                recorder.add(Repair::ControlCharacter, line);
            }
            i += length;
            continue;
        }
        // Just this one byte is consumed, so what follows gets its own chance. In 0xE9 0x20 the
        // space is no continuation byte: 0xE9 is written as U+00E9, windows-1252 and Unicode
        // agreeing from 0xA0 up, and the space is then read as itself.
        recorder.add(Repair::InvalidBytes, line);
        out.append(QChar(b < 0xA0 ? windows1252High[b - 0x80] : char16_t(b)));
        ++i;
    }
    return out;
}

// Drops what XML does not allow from text a Qt decoder made; lone surrogates become U+FFFD.
QString filterDecoded(const QString &text, Recorder &recorder)
{
    QString out;
    out.reserve(text.size());
    int line = 1;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\n')
            ++line;
        // A proper pair is copied whole and ++i steps over its low half, so a surrogate that
        // reaches the next branch has no partner.
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            out.append(text.at(i));
            out.append(text.at(++i));
        } else if (QChar::isSurrogate(c)) {
            recorder.add(Repair::InvalidBytes, line);
            out.append(QChar(0xFFFD));
        } else if (c == 0xFFFD) {
            // Qt's decoders write U+FFFD for input they cannot decode. One that stood in the
            // source as a real character cannot be told apart here and is counted too.
            recorder.add(Repair::InvalidBytes, line);
            out.append(QChar(c));
        } else if (isXmlChar(c)) {
            out.append(QChar(c));
        } else {
            recorder.add(Repair::ControlCharacter, line);
        }
    }
    return out;
}

QString decode(const QByteArray &bytes, Recorder &recorder)
{
    const std::optional<QStringConverter::Encoding> detected
        = QStringConverter::encodingForData(bytes, u'<');
    // A byte order mark, or a '<' laid out as in a wide encoding, outranks the declared encoding.
    // Detected UTF-8 goes on below, because Qt's decoder would turn invalid bytes into U+FFFD
    // where decodeUtf8() can still read them as windows-1252.
    if (detected && *detected != QStringConverter::Utf8) {
        QStringDecoder decoder(*detected);
        return filterDecoded(decoder.decode(bytes), recorder);
    }
    const qsizetype from = bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    // Text before the declaration is dropped later: look for it in the first kilobyte.
    QByteArray name = xmlDeclaredEncoding(bytes, 1024);
    if (isLatin1Label(name))
        name = "windows-1252"; // as the tree reads it
    if (name.isEmpty() || name == "utf-8" || name == "utf8" || name == "us-ascii"
        || name == "ascii")
        return decodeUtf8(bytes, from, recorder);
    QStringDecoder decoder(name.constData());
    // A label Qt has no decoder for does not end the repair: decodeUtf8() has a reading for every
    // byte, valid or not.
    if (!decoder.isValid())
        return decodeUtf8(bytes, from, recorder);
    return filterDecoded(decoder.decode(QByteArrayView(bytes).sliced(from)), recorder);
}

// Names are written in ASCII: Qt's reader and newer XML editions disagree on which other
// characters names may hold, and every name the parsers read is ASCII.
bool isNameStart(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isNameChar(char16_t c)
{
    // The colon is missing on purpose of both tests: readName() admits it after the first
    // character, and cleanName() settles which one may stay.
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// HTML elements that never have content; an HTML reader closes them at once. Not link or
// source, which RSS uses with content.
bool isVoidElement(QStringView name)
{
    // Used at both ends of an element: startTag() closes such an element at once, and endTag()
    // then drops the end tag that turns up later without reporting it as stray.
    static const char16_t *const names[] = {u"area", u"br", u"col", u"embed", u"hr", u"img",
        u"input", u"meta", u"param", u"wbr"};
    for (const char16_t *n : names) {
        if (name.compare(QStringView(n), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// What is needed to undo a start tag: the name as it was written out, which the end tag must
// repeat, the line to report if no end tag comes, and the prefixes to unbind.
struct OpenElement
{
    QString name;
    int line;
    QList<QString> prefixes; // declared on this element
};

// Good for one run(); hasDoctype() and hasRoot() have an answer only after it. The text is held by
// reference and must outlive the object. The token methods get the position of the token's first
// character by reference and leave it past what they consumed. Each must move it by at least one
// character, or the loop in run() would not end.
class Repairer
{
public:
    Repairer(const QString &text, Recorder &recorder, Doctype doctype)
        : in(text), rec(recorder), keepDoctype(doctype == Doctype::Keep)
    {
        // Room for escapes and added end tags. It is an estimate, and QString grows further when
        // it falls short.
        out.reserve(text.size() + text.size() / 8);
    }

    QString run();
    bool hasDoctype() const { return doctypeSeen; }
    bool hasRoot() const { return rootSeen; }

private:
    // Forward-only line count for the position being read.
    int lineAt(qsizetype pos)
    {
        // Counting resumes where the last call stopped, so the input is walked once however many
        // repairs are reported. A position before that point gets the later line, which is why
        // tags take their line before anything inside them is read.
        for (; linePos < pos && linePos < in.size(); ++linePos) {
            if (in[linePos] == u'\n')
                ++line;
        }
        return line;
    }
    bool insideRoot() const { return !stack.empty(); }
    bool startsWith(qsizetype at, QStringView s) const
    {
        return QStringView(in).sliced(at).startsWith(s);
    }
    qsizetype find(QStringView needle, qsizetype from) const { return in.indexOf(needle, from); }
    qsizetype readName(qsizetype at) const
    {
        // Returning `at` unchanged means there is no name here, and callers test for just that.
        if (at >= in.size() || !isNameStart(in[at].unicode()))
            return at;
        qsizetype i = at + 1;
        while (i < in.size() && (isNameChar(in[i].unicode()) || in[i] == u':'))
            ++i;
        return i;
    }
    // A qualified name with at most one colon, neither first nor last; an element may not
    // take the prefix xmlns.
    static QString cleanName(QStringView name, bool element)
    {
        // "a:b:c" becomes "a:b_c", "dc:" becomes "dc_" and "dc:1x" becomes "dc_1x". Start and end
        // tags both pass through here, so a pair that matched in the input still matches after the
        // change.
        QString out = name.toString();
        const qsizetype colon = out.indexOf(u':');
        if (colon < 0)
            return out;
        for (qsizetype i = colon + 1; i < out.size(); ++i) {
            if (out[i] == u':')
                out[i] = u'_';
        }
        if (colon == out.size() - 1 || !isNameStart(out[colon + 1].unicode())
            || (element && out.startsWith(u"xmlns:")))
            out[colon] = u'_';
        return out;
    }
    static QStringView prefixOf(QStringView name)
    {
        const qsizetype colon = name.indexOf(u':');
        return colon < 0 ? QStringView() : name.first(colon);
    }

    void text(qsizetype from, qsizetype end);
    void reference(qsizetype &i, bool inAttribute);
    void appendEscaped(QStringView s, bool inAttribute);
    void markup(qsizetype &i);
    void comment(qsizetype &i);
    void cdata(qsizetype &i);
    void declaration(qsizetype &i);
    void instruction(qsizetype &i);
    void endTag(qsizetype &i);
    void startTag(qsizetype &i);
    void attributeValue(qsizetype from, qsizetype to);
    void checkPrefix(QStringView name, int line);
    void closeTop();
    void closeDownTo(size_t index, int line);
    void keepNewlines(qsizetype from, qsizetype to);
    bool isOpen(const QString &name) const { return openCount.value(name) > 0; }

    const QString &in;
    Recorder &rec;
    const bool keepDoctype;
    QString out;
    qsizetype linePos = 0;
    int line = 1;

    // The stack and the two name counts change together, in startTag() and closeTop(). The
    // searches down the stack rest on this: a count above zero promises a match, so those loops do
    // not check for the bottom. If the counts drifted, the index would run below zero.
    std::vector<OpenElement> stack;
    QHash<QString, int> openCount; // open elements by name
    QHash<QString, int> openCountFolded; // the same, lower-cased
    // The number of open elements that declare each prefix. A set would not do: an inner element
    // may declare a prefix again, and closing it must leave the outer declaration in force.
    QHash<QString, int> boundPrefixes;
    QHash<QString, QString> declaredAnywhere; // first namespace each prefix is declared to
    QHash<QString, int> unbound;              // prefix used without declaration: first line
    // The order of first use. QHash has no stable order, so without this list the added
    // declarations could come out differently from run to run.
    QList<QString> unboundOrder;
    QSet<QString> declaredEntities;
    bool rootSeen = false;
    bool rootClosed = false;
    bool doctypeSeen = false;
    // -1 until a root is seen, then the index in `out` just behind the root's name. Until run()
    // inserts there, output is only appended, so the index stays good.
    qsizetype rootInsert = -1; // where the root's start tag takes added declarations
    QString rootDeclarations;
    bool noMoreQuote[2] = {false, false}; // no further '"', '\'' in the input
};

void Repairer::keepNewlines(qsizetype from, qsizetype to)
{
    // Outside the root white space is free: keep the lines of dropped text so that later
    // line numbers still match the input's.
    for (qsizetype i = from; i < to; ++i) {
        if (in[i] == u'\n')
            out.append(u'\n');
    }
}

QString Repairer::run()
{
    qsizetype i = in.indexOf(u'<');
    if (i < 0)
        i = in.size();
    // The name must end after "xml". In "xml-stylesheet" it goes on, and that is an ordinary
    // instruction to be kept.
    const bool declaration = startsWith(i, u"<?xml") && i + 5 < in.size()
        && (isSpace(in[i + 5].unicode()) || in[i + 5] == u'?');
    for (qsizetype k = 0; k < i; ++k) {
        // White space may precede the root, not the declaration.
        if ((!isSpace(in[k].unicode()) || declaration) && in[k] != QChar(0xFEFF)) {
            rec.add(Repair::LeadingJunk, 1);
            break;
        }
    }
    keepNewlines(0, i);
    // The declaration is dropped: the repaired text is UTF-8, which needs none.
    if (declaration) {
        const qsizetype end = find(u"?>", i);
        i = end < 0 ? in.size() : end + 2;
    }
    while (i < in.size()) {
        const qsizetype lt = in.indexOf(u'<', i);
        const qsizetype end = lt < 0 ? in.size() : lt;
        if (end > i)
            text(i, end);
        i = end;
        if (lt < 0)
            break;
        markup(i);
    }
    if (!stack.empty()) {
        // One report covers all elements left open: it carries the line of the innermost one and
        // their number.
        rec.add(Repair::UnclosedTag, stack.back().line, int(stack.size()));
        while (!stack.empty())
            closeTop();
    }
    if (rootInsert >= 0) {
        QString declarations = rootDeclarations;
        // A prefix is listed if it was used where no open element declared it. The root therefore
        // does not declare it either, and the added declaration cannot be a duplicate. The first
        // plain declaration elsewhere in the text decides the namespace, so a prefix declared on
        // one item and used in the next keeps its meaning; the table and the private name come
        // after that.
        for (const QString &prefix : std::as_const(unboundOrder)) {
            QString uri = declaredAnywhere.value(prefix);
            if (uri.isEmpty())
                uri = knownNamespaceForPrefix(prefix);
            const bool known = !uri.isEmpty();
            if (!known)
                uri = privateNamespacePrefix + prefix;
            rec.add(known ? Repair::UndeclaredPrefix : Repair::UnknownPrefix, unbound.value(prefix));
            declarations += u" xmlns:"_s + prefix + u"=\""_s + uri.toHtmlEscaped() + u'"';
        }
        out.insert(rootInsert, declarations);
    }
    return out;
}

void Repairer::appendEscaped(QStringView s, bool inAttribute)
{
    // These characters come from a named entity and may be markup themselves, so they cannot be
    // copied raw. A double quote matters just inside attributes, whose values are written between
    // double quotes.
    for (const QChar c : s) {
        switch (c.unicode()) {
        case u'&':
            out.append(u"&amp;");
            break;
        case u'<':
            out.append(u"&lt;");
            break;
        case u'>':
            out.append(u"&gt;");
            break;
        case u'"':
            out.append(inAttribute ? u"&quot;"_s : u"\""_s);
            break;
        default:
            out.append(c);
        }
    }
}

// A reference at in[i] == '&'; leaves i past what it read.
void Repairer::reference(qsizetype &i, bool inAttribute)
{
    const qsizetype size = in.size();
    qsizetype j = i + 1;
    if (j < size && in[j] == u'#') {
        ++j;
        const bool hex = j < size && (in[j] == u'x' || in[j] == u'X');
        if (hex)
            ++j;
        const qsizetype digits = j;
        char32_t value = 0;
        for (; j < size && j - digits < 10; ++j) {
            const int d = in[j].isDigit() && in[j].unicode() < 0x80 ? in[j].unicode() - u'0'
                : hex && in[j].unicode() < 0x80 && QChar::isLetter(in[j].unicode())
                    && (in[j].toLower() >= u'a' && in[j].toLower() <= u'f')
                ? in[j].toLower().unicode() - u'a' + 10
                : -1;
            if (d < 0)
                break;
            // The cap prevents overflow: 0x110000 * 16 + 15 still fits 32 bits. As 0x110000 is no
            // XML character, an oversized number stays recognisable and is refused below.
            value = qMin<char32_t>(value * (hex ? 16 : 10) + char32_t(d), 0x110000);
        }
        if (j > digits && j < size && in[j] == u';') {
            // Writing a forbidden character as a number does not make it legal in XML 1.0, so a
            // reference to character 1 or to a surrogate is dropped whole.
            if (!isXmlChar(value)) {
                rec.add(Repair::ControlCharacter, lineAt(i));
            } else if (hex && in[i + 2] == u'X') {
                // XML knows only the lower-case x, as HTML readers take either.
                rec.add(Repair::MalformedMarkup, lineAt(i));
                out.append(u"&#x");
                out.append(QStringView(in).sliced(digits, j + 1 - digits));
            } else {
                out.append(QStringView(in).sliced(i, j + 1 - i));
            }
            i = j + 1;
            return;
        }
    } else {
        const qsizetype nameEnd = readName(j);
        if (nameEnd > j && nameEnd < size && in[nameEnd] == u';') {
            const QStringView name = QStringView(in).sliced(j, nameEnd - j);
            // The five names XML predefines and those declared in a kept document type declaration
            // mean something to the reader and stay references. Any other name has no declaration
            // in the output, so it must become the characters themselves.
            if (name == u"lt" || name == u"gt" || name == u"amp" || name == u"quot"
                || name == u"apos" || declaredEntities.contains(name.toString())) {
                out.append(QStringView(in).sliced(i, nameEnd + 1 - i));
                i = nameEnd + 1;
                return;
            }
            const QString characters = EntityCodec::characters(name);
            if (!characters.isNull()) {
                rec.add(Repair::UndeclaredEntity, lineAt(i));
                appendEscaped(characters, inAttribute);
                i = nameEnd + 1;
                return;
            }
        }
    }
    // No complete reference: the '&' alone is escaped and i moves by one, so the rest is read
    // again as plain text. In "AT&T" followed by a space, the name "T" is not ended by ';' and the
    // line stays readable as written.
    rec.add(Repair::BareAmpersand, lineAt(i));
    out.append(u"&amp;");
    ++i;
}

// Character data from `from` up to `end`, where the next '<' is.
void Repairer::text(qsizetype from, qsizetype end)
{
    if (!insideRoot()) {
        // One report for the whole stretch, at its first character that is neither white space nor
        // U+FEFF.
        for (qsizetype k = from; k < end; ++k) {
            if (!isSpace(in[k].unicode()) && in[k] != QChar(0xFEFF)) {
                rec.add(rootSeen ? Repair::TrailingContent : Repair::LeadingJunk, lineAt(k));
                break;
            }
        }
        keepNewlines(from, end);
        return;
    }
    qsizetype k = from;
    while (k < end) {
        // Everything up to the next '&' or '>' is copied in one piece. reference() looks as far as
        // the input's end, yet cannot carry k past `end`: it accepts just '#', name characters and
        // ';', and the character at `end` is '<'.
        qsizetype run = k;
        while (run < end && in[run] != u'&' && in[run] != u'>')
            ++run;
        out.append(QStringView(in).sliced(k, run - k));
        k = run;
        if (k >= end)
            break;
        if (in[k] == u'>') {
            // "]]>" may not stand in text; a lone '>' may, and is written escaped all the same.
            if (k >= from + 2 && in[k - 1] == u']' && in[k - 2] == u']')
                rec.add(Repair::MalformedMarkup, lineAt(k));
            out.append(u"&gt;");
            ++k;
        } else {
            reference(k, false);
        }
    }
}

void Repairer::markup(qsizetype &i)
{
    // The order of the tests matters: "<!" is also the start of a comment and of a CDATA section,
    // so it has to come after both.
    if (startsWith(i, u"<!--")) {
        comment(i);
    } else if (startsWith(i, u"<![CDATA[")) {
        cdata(i);
    } else if (startsWith(i, u"<!")) {
        declaration(i);
    } else if (startsWith(i, u"<?")) {
        instruction(i);
    } else if (startsWith(i, u"</")) {
        endTag(i);
    } else if (i + 1 < in.size() && isNameStart(in[i + 1].unicode())) {
        startTag(i);
    } else {
        // A '<' that opens nothing. Only this character is consumed, so "a < b" inside the root
        // keeps its "b" as text.
        if (insideRoot()) {
            rec.add(Repair::BareLessThan, lineAt(i));
            out.append(u"&lt;");
        } else {
            rec.add(rootSeen ? Repair::TrailingContent : Repair::LeadingJunk, lineAt(i));
        }
        ++i;
    }
}

void Repairer::comment(qsizetype &i)
{
    const qsizetype start = i + 4;
    qsizetype end = find(u"-->", start);
    if (end < 0) {
        rec.add(Repair::MalformedMarkup, lineAt(i));
        end = in.size();
    }
    // "--" may not stand inside a comment, nor '-' at its end.
    out.append(u"<!--");
    bool changed = false;
    for (qsizetype k = start; k < end; ++k) {
        // A '-' that is followed by another, or that ends the comment, gets a space behind it:
        // "a--b" becomes "a- -b".
        if (in[k] == u'-' && (k + 1 == end || in[k + 1] == u'-')) {
            out.append(u"- ");
            changed = true;
        } else {
            out.append(in[k]);
        }
    }
    if (changed)
        rec.add(Repair::MalformedMarkup, lineAt(i));
    out.append(u"-->");
    // With no end found, `end` is the size of the input and end + 3 would lie beyond it.
    i = qMin(in.size(), end + 3);
}

void Repairer::cdata(qsizetype &i)
{
    const qsizetype start = i + 9;
    qsizetype end = find(u"]]>", start);
    if (end < 0) {
        rec.add(Repair::MalformedMarkup, lineAt(i));
        end = in.size();
    }
    if (insideRoot()) {
        // CDATA content is literal and must not be escaped. The copy begins at i, so it brings the
        // opening along, and the closing is written separately because the input may lack it.
        out.append(QStringView(in).sliced(i, end - i));
        out.append(u"]]>");
    } else {
        rec.add(rootSeen ? Repair::TrailingContent : Repair::LeadingJunk, lineAt(i));
        keepNewlines(i, end);
    }
    i = qMin(in.size(), end + 3);
}

// <!DOCTYPE ...> and stray declarations.
void Repairer::declaration(qsizetype &i)
{
    // To the '>' that ends it: past quotes and an internal subset in a document type
    // declaration, the next '>' in anything else, or when the declaration never ends.
    const qsizetype size = in.size();
    const bool doctype = QStringView(in).sliced(i + 2).startsWith(u"DOCTYPE", Qt::CaseInsensitive);
    qsizetype j = doctype ? i + 2 : size;
    int bracket = 0;
    char16_t quote = 0;
    for (; j < size; ++j) {
        const char16_t c = in[j].unicode();
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'[') {
            ++bracket;
        } else if (c == u']') {
            --bracket;
        } else if (c == u'>' && bracket <= 0) {
            break;
        }
    }
    const bool ended = j < size;
    if (!ended) {
        // Settling for the next '>' means that an unbalanced quote or bracket costs one
        // declaration, not the rest of the document.
        j = in.indexOf(u'>', i + 2);
        if (j < 0)
            j = size;
    }
    const QStringView whole = QStringView(in).sliced(i, qMin(size, j + 1) - i);
    // Kept if the caller asked for it, it comes before the root and it is the first. A dropped one
    // adds nothing to declaredEntities, so references to its entities are later replaced by
    // characters or have their '&' escaped.
    if (doctype && ended && keepDoctype && !rootSeen && !doctypeSeen) {
        doctypeSeen = true;
        // The entities it declares stay references; the scan is generous (names inside
        // parameter entities count too), as the DOM reader expands whatever it declares.
        qsizetype at = whole.indexOf(u"<!ENTITY");
        while (at >= 0) {
            qsizetype k = at + 8;
            while (k < whole.size() && isSpace(whole[k].unicode()))
                ++k;
            // A '%' introduces a parameter entity, which an '&' reference in the content cannot
            // name. Otherwise the name runs to white space or a quote.
            if (k < whole.size() && whole[k] != u'%') {
                qsizetype e = k;
                while (e < whole.size() && !isSpace(whole[e].unicode()) && whole[e] != u'"'
                       && whole[e] != u'\'')
                    ++e;
                declaredEntities.insert(whole.sliced(k, e - k).toString());
            }
            at = whole.indexOf(u"<!ENTITY", at + 8);
        }
        // The keyword was matched without regard to case, but XML wants capitals, so its nine
        // characters are rewritten and the remainder is copied.
        out.append(u"<!DOCTYPE");
        out.append(whole.sliced(9));
    } else {
        rec.add(Repair::MalformedMarkup, lineAt(i));
        if (!insideRoot())
            keepNewlines(i, qMin(size, j));
    }
    i = qMin(size, j + 1);
}

void Repairer::instruction(qsizetype &i)
{
    qsizetype end = find(u"?>", i + 2);
    const qsizetype nameEnd = readName(i + 2);
    const QStringView target = QStringView(in).sliced(i + 2, nameEnd - i - 2);
    // An instruction with a target and no data has no white space: its name ends exactly where the
    // closing starts.
    const bool separated = nameEnd < in.size() && (isSpace(in[nameEnd].unicode()) || nameEnd == end);
    if (end < 0 || target.isEmpty() || !separated || target.contains(u':')
        || target.compare(u"xml", Qt::CaseInsensitive) == 0) {
        // A second XML declaration, or no processing instruction at all.
        rec.add(Repair::MalformedMarkup, lineAt(i));
        if (end < 0)
            end = in.size();
        if (!insideRoot())
            keepNewlines(i, end);
    } else {
        out.append(QStringView(in).sliced(i, end + 2 - i));
    }
    i = qMin(in.size(), end + 2);
}

void Repairer::closeTop()
{
    OpenElement &top = stack.back();
    out.append(u"</");
    out.append(top.name);
    out.append(u'>');
    if (--openCount[top.name] == 0)
        openCount.remove(top.name);
    const QString folded = top.name.toLower();
    if (--openCountFolded[folded] == 0)
        openCountFolded.remove(folded);
    // An entry is removed when it reaches zero, because checkPrefix() asks contains(), which would
    // find a zero count as well.
    for (const QString &prefix : std::as_const(top.prefixes)) {
        if (--boundPrefixes[prefix] == 0)
            boundPrefixes.remove(prefix);
    }
    stack.pop_back();
    // The stack cannot fill again after this: startTag() drops each later start tag as a second
    // root.
    if (stack.empty())
        rootClosed = true;
}

void Repairer::closeDownTo(size_t index, int line)
{
    // Elements above the index get an end tag the input did not have. With three open and the
    // target at index 0, that is 3 - 1 - 0 = 2 of them; the target itself has its own end tag.
    if (stack.size() - 1 > index)
        rec.add(Repair::MismatchedTag, line, int(stack.size() - 1 - index));
    while (stack.size() > index)
        closeTop();
}

void Repairer::endTag(qsizetype &i)
{
    const qsizetype nameEnd = readName(i + 2);
    const int tagLine = lineAt(i);
    if (nameEnd == i + 2) {
        // "</" and no name: text, not markup.
        if (insideRoot()) {
            rec.add(Repair::BareLessThan, tagLine);
            out.append(u"&lt;");
        } else {
            rec.add(rootSeen ? Repair::TrailingContent : Repair::LeadingJunk, tagLine);
        }
        ++i;
        return;
    }
    const QString name = cleanName(QStringView(in).sliced(i + 2, nameEnd - i - 2), true);
    // To its '>', or to the next '<' when the tag is cut short.
    qsizetype j = nameEnd;
    while (j < in.size() && in[j] != u'>' && in[j] != u'<')
        ++j;
    bool junk = false;
    for (qsizetype k = nameEnd; k < j; ++k)
        junk = junk || !isSpace(in[k].unicode());
    if (junk || j >= in.size() || in[j] == u'<')
        rec.add(Repair::MalformedMarkup, tagLine);
    // A tag cut short by '<' leaves that character in place, as the next token starts there.
    i = j < in.size() && in[j] == u'>' ? j + 1 : j;

    // The exact name is tried before the folded one, so with both "Title" and "title" open, an end
    // tag "title" closes the element spelled that way even if the other is nearer.
    if (isOpen(name)) {
        size_t index = stack.size() - 1;
        while (stack[index].name != name)
            --index;
        closeDownTo(index, tagLine);
        return;
    }
    const QString folded = name.toLower();
    if (openCountFolded.value(folded) > 0) {
        size_t index = stack.size() - 1;
        while (stack[index].name.toLower() != folded)
            --index;
        // The end tag is rewritten in its start tag's case: that is a repair too.
        rec.add(Repair::MismatchedTag, tagLine);
        closeDownTo(index, tagLine);
        return;
    }
    // Nothing open has this name, so the tag is left out of the output, and what remains is to
    // report it.
    if (rootClosed)
        rec.add(Repair::TrailingContent, tagLine);
    else if (!isVoidElement(name))
        rec.add(Repair::StrayEndTag, tagLine);
}

void Repairer::checkPrefix(QStringView name, int line)
{
    const QStringView prefix = prefixOf(name);
    if (prefix.isEmpty() || prefix == u"xml" || prefix == u"xmlns")
        return;
    const QString p = prefix.toString();
    // A prefix is noted once, with the line of its first use. Which namespace it gets is left to
    // run(), because a declaration further down may still supply one.
    if (boundPrefixes.contains(p) || unbound.contains(p))
        return;
    unbound.insert(p, line);
    unboundOrder.append(p);
}

// The value of an attribute from in[from] to in[to], escaped for double quotes.
void Repairer::attributeValue(qsizetype from, qsizetype to)
{
    for (qsizetype k = from; k < to;) {
        const QChar c = in[k];
        if (c == u'&') {
            reference(k, true);
            continue;
        }
        if (c == u'<') {
            rec.add(Repair::MalformedAttribute, lineAt(k));
            out.append(u"&lt;");
        } else if (c == u'"') {
            // Values are written between double quotes whichever quotes the input had, so a double
            // quote from a single-quoted value has to be escaped.
            out.append(u"&quot;");
        } else {
            out.append(c);
        }
        ++k;
    }
}

void Repairer::startTag(qsizetype &i)
{
    const int tagLine = lineAt(i);
    const qsizetype nameEnd = readName(i + 1);
    const QString name = cleanName(QStringView(in).sliced(i + 1, nameEnd - i - 1), true);
    const qsizetype size = in.size();
    if (rootClosed) {
        // A second root: dropped with everything up to its '>'.
        rec.add(Repair::TrailingContent, tagLine);
        // Just the tag is skipped here. With the stack empty, the text and end tags inside a
        // second root are dropped by text() and endTag() as they come.
        qsizetype j = nameEnd;
        while (j < size && in[j] != u'>' && in[j] != u'<')
            ++j;
        keepNewlines(i, j);
        i = j < size && in[j] == u'>' ? j + 1 : j;
        return;
    }
    // A new item or entry ends the one still open, as a new list item does in HTML.
    if ((name == u"item" || name == u"entry") && isOpen(name)) {
        size_t index = stack.size() - 1;
        while (stack[index].name != name)
            --index;
        if (index > 0) { // never the root
            // One report for the item itself; elements still open inside it are closed along with
            // it and not counted. The name has to match exactly, so an element with a prefix ends
            // nothing.
            rec.add(Repair::UnclosedTag, stack[index].line);
            while (stack.size() > index)
                closeTop();
        }
    }

    const bool isRoot = stack.empty();
    if (isRoot)
        rootSeen = true;
    out.append(u'<');
    out.append(name);
    if (isRoot)
        rootInsert = out.size();

    // The element is pushed at the end of the method, and not at all if it closes itself, so until
    // then the stack describes its ancestors alone.
    OpenElement element{name, tagLine, {}};
    QSet<QString> seen;
    QList<QString> attributePrefixed;
    bool hasDefaultNamespace = false;
    bool atom03 = false;
    bool selfClosing = false;
    bool ended = false; // by '>', "/>" or the '<' of the next tag
    qsizetype j = nameEnd;
    while (j < size) {
        const char16_t c = in[j].unicode();
        if (isSpace(c)) {
            ++j;
            continue;
        }
        if (c == u'>') {
            ++j;
            ended = true;
            break;
        }
        if (c == u'/' && j + 1 < size && in[j + 1] == u'>') {
            selfClosing = true;
            ended = true;
            j += 2;
            break;
        }
        if (c == u'<') {
            rec.add(Repair::MalformedMarkup, lineAt(j));
            ended = true;
            break; // the tag is cut short; the next one starts here
        }
        const qsizetype attrEnd = readName(j);
        if (attrEnd == j) {
            rec.add(Repair::MalformedAttribute, lineAt(j));
            ++j;
            continue;
        }
        const QString attr = cleanName(QStringView(in).sliced(j, attrEnd - j), false);
        j = attrEnd;
        while (j < size && isSpace(in[j].unicode()))
            ++j;
        qsizetype valueFrom = j;
        qsizetype valueTo = j;
        if (j < size && in[j] == u'=') {
            ++j;
            while (j < size && isSpace(in[j].unicode()))
                ++j;
            if (j < size && (in[j] == u'"' || in[j] == u'\'')) {
                const QChar quote = in[j];
                // When a search for this quote has failed once, no later one can succeed, since
                // positions only grow. Remembering that keeps a run of unclosed values from
                // scanning the rest of the input each time.
                bool &none = noMoreQuote[quote == u'"' ? 0 : 1];
                const qsizetype close = none ? -1 : in.indexOf(quote, j + 1);
                if (close < 0) {
                    none = true;
                    rec.add(Repair::MalformedAttribute, lineAt(j));
                    // Without a closing quote the value runs to the next '>', or to the end of the
                    // input, and takes in whatever attributes stand between.
                    valueFrom = j + 1;
                    valueTo = valueFrom;
                    while (valueTo < size && in[valueTo] != u'>')
                        ++valueTo;
                    j = valueTo;
                } else {
                    valueFrom = j + 1;
                    valueTo = close;
                    j = close + 1;
                }
            } else {
                rec.add(Repair::MalformedAttribute, lineAt(j));
                valueFrom = j;
                // As in HTML, '/' belongs to an unquoted value: for href=x/ directly before '>'
                // the value is "x/" and the tag does not close itself.
                while (j < size && !isSpace(in[j].unicode()) && in[j] != u'>')
                    ++j;
                valueTo = j;
            }
        } else {
            // A name alone, as HTML writes flags: an empty value.
            rec.add(Repair::MalformedAttribute, lineAt(j));
        }
        // "xmlns_" is what cleanName() makes of "xmlns:" with nothing behind the colon. Of
        // attributes with the same name the first stays. The value has already been read past, so
        // moving on drops the attribute whole.
        if (attr == u"xmlns_" || seen.contains(attr)) {
            rec.add(Repair::MalformedAttribute, tagLine);
            continue;
        }
        seen.insert(attr);
        const QStringView value = QStringView(in).sliced(valueFrom, valueTo - valueFrom);
        if (attr == u"xmlns" || attr.startsWith(u"xmlns:")) {
            QString uri = value.toString();
            // A name with references or markup in it is no known one: written as it stands.
            const bool plain = !uri.contains(u'&') && !uri.contains(u'<') && !uri.contains(u'"');
            if (plain) {
                // Null means there is nothing to correct: the name is unknown or already spelled
                // as the table has it.
                const QString canonical = canonicalNamespace(value.trimmed());
                if (!canonical.isNull()) {
                    rec.add(Repair::NamespaceVariant, tagLine);
                    uri = canonical;
                }
            }
            if (attr == u"xmlns") {
                hasDefaultNamespace = true;
            } else {
                const QStringView declared = QStringView(attr).sliced(6);
                if (value.trimmed().isEmpty() || declared == u"xml" || declared == u"xmlns") {
                    rec.add(Repair::MalformedAttribute, tagLine);
                    continue; // undeclaring or rebinding these is not allowed
                }
                const QString prefix = attr.sliced(6);
                element.prefixes.append(prefix);
                // Only a plain URI is remembered for reuse. run() escapes what it takes from here,
                // and a reference inside the URI would be escaped a second time.
                if (plain && !declaredAnywhere.contains(prefix))
                    declaredAnywhere.insert(prefix, uri);
            }
            out.append(u' ');
            out.append(attr);
            out.append(u"=\"");
            if (plain)
                out.append(uri);
            else
                attributeValue(valueFrom, valueTo);
            out.append(u'"');
            continue;
        }
        if (isRoot && attr == u"version" && value.trimmed() == u"0.3")
            atom03 = true;
        // The check has to wait: a declaration for this prefix may stand later in the same tag.
        if (attr.contains(u':'))
            attributePrefixed.append(attr);
        out.append(u' ');
        out.append(attr);
        out.append(u"=\"");
        attributeValue(valueFrom, valueTo);
        out.append(u'"');
    }
    if (!ended)
        rec.add(Repair::MalformedMarkup, tagLine);
    i = j;

    // The tag's own declarations come into force before its names are checked, as they apply to
    // the element and its attributes wherever in the tag they stand.
    for (const QString &prefix : std::as_const(element.prefixes))
        ++boundPrefixes[prefix];
    checkPrefix(name, tagLine);
    for (const QString &attr : std::as_const(attributePrefixed))
        checkPrefix(attr, tagLine);

    if (isRoot && name == u"feed" && !hasDefaultNamespace) {
        rec.add(Repair::AtomWithoutNamespace, tagLine);
        // The root's attributes are already written, so this declaration waits for run() to insert
        // it ahead of them. Version "0.3" on the root selects the older Atom namespace.
        rootDeclarations += u" xmlns=\""_s
            + (atom03 ? Atom::atom0_3Namespace() : Atom::atom1Namespace()) + u'"';
    }

    // A void element is closed at once, unless its end tag follows right away.
    if (!selfClosing && !name.contains(u':') && isVoidElement(name)
        && !(startsWith(j, u"</")
             && QStringView(in).sliced(j + 2).startsWith(name, Qt::CaseInsensitive))) {
        rec.add(Repair::UnclosedTag, tagLine);
        selfClosing = true;
    }
    if (selfClosing) {
        out.append(u"/>");
        // This element never reaches the stack, so closeTop() will not undo its prefixes; leaving
        // them counted would make them look bound for the rest of the document.
        for (const QString &prefix : std::as_const(element.prefixes)) {
            if (--boundPrefixes[prefix] == 0)
                boundPrefixes.remove(prefix);
        }
        if (isRoot)
            rootClosed = true;
        return;
    }
    out.append(u'>');
    ++openCount[name];
    ++openCountFolded[name.toLower()];
    stack.push_back(std::move(element));
}

} // namespace

QString canonicalNamespace(QStringView uri)
{
    if (uri.isEmpty())
        return QString();
    // The shared key leads from a variant to the table's spelling: a known URI with the other
    // scheme or a missing final slash returns the table's form, while that form itself returns
    // null.
    const QString canonical = namespaceKeys().value(namespaceKey(uri));
    if (canonical.isNull() || canonical == uri)
        return QString();
    return canonical;
}

bool needsNamespaceRepair(const QByteArray &bytes, const QDomDocument &dom)
{
    const QDomElement root = dom.documentElement();
    if (root.localName() == u"feed" && root.namespaceURI().isEmpty())
        return true;
    // Namespace declarations in the bytes as written; a wide encoding would need decoding
    // first, and no feed of that kind has been seen with a misspelt namespace.
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    static const QByteArrayMatcher matcher("xmlns");
    // Each hit is followed through an optional prefix, '=' and a quote to its value; a hit that
    // does not continue like that is skipped. One correctable declaration is enough to answer
    // true.
    for (qsizetype at = matcher.indexIn(bytes); at >= 0; at = matcher.indexIn(bytes, at + 5)) {
        qsizetype j = at + 5;
        if (j < size && data[j] == ':') {
            while (j < size && data[j] != '=' && data[j] != '>' && data[j] != '<')
                ++j;
        }
        while (j < size && (data[j] == ' ' || data[j] == '\t' || data[j] == '\n' || data[j] == '\r'))
            ++j;
        if (j >= size || data[j] != '=')
            continue;
        ++j;
        while (j < size && (data[j] == ' ' || data[j] == '\t' || data[j] == '\n' || data[j] == '\r'))
            ++j;
        if (j >= size || (data[j] != '"' && data[j] != '\''))
            continue;
        const char quote = data[j];
        const qsizetype from = j + 1;
        // The search for the closing quote is limited to 512 bytes, so many unclosed quotes cannot
        // each scan the rest of the document. A longer value is passed over.
        const char *close = static_cast<const char *>(
            std::memchr(data + from, quote, size_t(qMin<qsizetype>(size - from, 512))));
        if (!close)
            continue;
        const QString uri = QString::fromUtf8(data + from, close - data - from).trimmed();
        if (!canonicalNamespace(uri).isNull())
            return true;
    }
    return false;
}

void repairStructure(QDomDocument &dom, Repairs *repairs, const ElementLines &lines)
{
    Recorder recorder(repairs);
    QDomElement root = dom.documentElement();
    if (root.localName() == u"rss" || (root.localName().isEmpty() && root.tagName() == u"rss")) {
        const QString ns = root.namespaceURI();
        QList<QDomElement> items;
        qsizetype first = -1;
        qsizetype index = 0;
        // Items are gathered first and moved afterwards, because moving a node changes the sibling
        // links this loop follows. `index` counts every child element, not just items, and its
        // value at the first item is what the line lookup is given.
        for (QDomElement e = root.firstChildElement(); !e.isNull();
             e = e.nextSiblingElement(), ++index) {
            if (e.localName() == u"item" && e.namespaceURI() == ns) {
                if (items.isEmpty())
                    first = index;
                items.append(e);
            }
        }
        if (items.isEmpty())
            return;
        QDomElement channel = root.firstChildElement(u"channel"_s);
        while (!channel.isNull() && channel.namespaceURI() != ns)
            channel = channel.nextSiblingElement(u"channel"_s);
        // With no channel in the root's namespace, an empty one is made and appended, so the items
        // have somewhere to go.
        if (channel.isNull())
            channel = root.appendChild(dom.createElementNS(ns, u"channel"_s)).toElement();
        recorder.add(Repair::ItemsOutsideChannel, lines.line(first),
                     int(items.size()));
        // QDomElement is a handle to a shared node, so appending moves the item out of the root.
        // The items land behind what the channel already holds, in document order.
        for (QDomElement &item : items)
            channel.appendChild(item);
        return;
    }
    if (root.localName() == u"RDF"
        && root.namespaceURI() == u"http://www.w3.org/1999/02/22-rdf-syntax-ns#") {
        // Numbered before any item moves in among them.
        QList<QPair<QDomElement, qsizetype>> channels;
        qsizetype number = 0;
        for (QDomElement e = root.firstChildElement(); !e.isNull();
             e = e.nextSiblingElement(), ++number) {
            if (e.localName() == u"channel")
                channels.append({ e, number });
        }
        for (const auto &[channel, channelIndex] : std::as_const(channels)) {
            QList<QDomElement> items;
            qsizetype first = -1;
            qsizetype index = 0;
            for (QDomElement e = channel.firstChildElement(); !e.isNull();
                 e = e.nextSiblingElement(), ++index) {
                // The item must share its channel's namespace; an element merely called "item" in
                // another one stays where it is.
                if (e.localName() == u"item" && e.namespaceURI() == channel.namespaceURI()) {
                    if (items.isEmpty())
                        first = index;
                    items.append(e);
                }
            }
            if (items.isEmpty())
                continue;
            recorder.add(Repair::ItemsInsideChannel, lines.line(channelIndex, first),
                         int(items.size()));
            // `after` advances to the item just moved. Inserting each directly behind the channel
            // would reverse them; this way channel, first, second keep their order.
            QDomNode after = channel;
            for (QDomElement &item : items)
                after = root.insertAfter(item, after);
        }
    }
}

QByteArray repair(const QByteArray &bytes, Repairs *repairs, Doctype doctype, bool *keptDoctype)
{
    // Sharing one recorder lets both stages add to the same entry of a kind. Its stored positions
    // no longer fit once the list is sorted below, so nothing may be recorded through it after
    // that.
    Recorder recorder(repairs);
    const QString text = decode(bytes, recorder);
    Repairer repairer(text, recorder, doctype);
    const QByteArray out = repairer.run().toUtf8();
    if (keptDoctype)
        *keptDoctype = repairer.hasDoctype();
    // Decoding reports before the tokens do: list by where each kind first occurs.
    std::stable_sort(repairs->begin(), repairs->end(),
                     [](const Repair &a, const Repair &b) { return a.line < b.line; });
    // An empty result means that no root element was found or that the output outgrew its bound.
    // The repairs and *keptDoctype are filled in even then.
    if (!repairer.hasRoot() || out.size() > outputBound(bytes.size()))
        return QByteArray();
    return out;
}

} // namespace Recovery

} // namespace Orvelle
