#include "core/prescan_p.h"

#include <QHash>
#include <QList>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <optional>

namespace Orvelle::PreScan {

namespace {

// Qt's reader checks each attribute of a tag against all earlier ones: a tag with a million
// attributes would take hours.

// Upper bound of the characters one reference to each declared entity stands for.
using EntityCosts = QHash<QByteArray, qsizetype>;

struct ScanResult
{
    Refusal refusal = Refusal::None;
    EntityCosts entities;           // general entities of the internal DTD subset
    bool parameterEntities = false; // which can declare more general entities, unseen here
    qsizetype subsetEnd = 0;        // index just past the document type declaration
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Qt's reader refuses a reference that expands past this many characters, nested ones
// included, so no reference costs more.
constexpr qsizetype EntityLimit = 4096;

// Reads "<!ENTITY name 'value'>" at `from` (just past "<!ENTITY") into `result`.
void readEntityDeclaration(const char *data, qsizetype size, qsizetype from, ScanResult &result)
{
    qsizetype i = from;
    while (i < size && isSpace(data[i]))
        ++i;
    if (i >= size)
        return;
    if (data[i] == '%') {
        result.parameterEntities = true;
        return;
    }
    const qsizetype nameStart = i;
    while (i < size && !isSpace(data[i]) && data[i] != '"' && data[i] != '\'' && data[i] != '>')
        ++i;
    const QByteArray name(data + nameStart, i - nameStart);
    while (i < size && isSpace(data[i]))
        ++i;
    if (i >= size || (data[i] != '"' && data[i] != '\''))
        return; // external entities are not loaded
    const char quote = data[i];
    const qsizetype valueStart = ++i;
    bool refers = false;
    for (; i < size && data[i] != quote; ++i) {
        if (data[i] == '%' || (data[i] == '&' && (i + 1 >= size || data[i + 1] != '#'))) {
            refers = true;
        } else if (data[i] == '&') {
            // A character reference stands for one character, unless that is '&' or '%' and
            // so starts another reference when the entity is used.
            const bool hex = i + 2 < size && data[i + 2] == 'x';
            uint value = 0;
            for (qsizetype j = i + (hex ? 3 : 2); j < size && value < 0x110000; ++j) {
                const int digit = QChar::fromLatin1(data[j]).digitValue();
                const char c = char(data[j] | 0x20);
                if (digit >= 0)
                    value = value * (hex ? 16 : 10) + uint(digit);
                else if (hex && c >= 'a' && c <= 'f')
                    value = value * 16 + uint(c - 'a' + 10);
                else
                    break;
            }
            refers = refers || value == '&' || value == '%';
        }
    }
    // The first declaration of a name is the binding one.
    if (!result.entities.contains(name))
        result.entities.insert(name, refers ? EntityLimit : qMin(EntityLimit, i - valueStart));
}

// What the references after the document type declaration expand into, at most.
qsizetype expansion(const QByteArray &bytes, const ScanResult &scan)
{
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    // Entities declared through parameter entities are not in the table: any name may be one.
    const qsizetype unknownCost = scan.parameterEntities ? EntityLimit : 0;
    static const QByteArray predefined[] = {"lt", "gt", "amp", "quot", "apos"};
    qsizetype total = 0;
    for (qsizetype i = scan.subsetEnd; i < size; ++i) {
        const char *amp = static_cast<const char *>(std::memchr(data + i, '&', size_t(size - i)));
        if (!amp)
            break;
        i = amp - data + 1;
        const char *semicolon = static_cast<const char *>(
                std::memchr(data + i, ';', size_t(qMin<qsizetype>(size - i, 256))));
        if (!semicolon)
            continue;
        const QByteArray name(data + i, semicolon - data - i);
        if (!name.startsWith('#')
            && std::find(std::begin(predefined), std::end(predefined), name)
                    == std::end(predefined))
            total += scan.entities.value(name, unknownCost);
        i = semicolon - data;
    }
    return total;
}

bool startsWith(const char *data, qsizetype size, qsizetype from, const char *prefix)
{
    const qsizetype n = qsizetype(std::strlen(prefix));
    return size - from >= n && std::memcmp(data + from, prefix, size_t(n)) == 0;
}

// Finds `needle` at or after `from`; returns the index just past it, or `size` when absent.
qsizetype skipPast(const char *data, qsizetype size, qsizetype from, const char *needle)
{
    const qsizetype n = qsizetype(std::strlen(needle));
    for (qsizetype i = from; i + n <= size; ++i) {
        if (data[i] == needle[0] && std::memcmp(data + i, needle, size_t(n)) == 0)
            return i + n;
    }
    return size;
}

// A byte-level pass over an ASCII-compatible text that counts element nesting and attributes.
// It is far cheaper than tokenising: it only has to be right about '<' and '>' outside
// comments, CDATA sections, processing instructions, the document type declaration and quoted
// attribute values.
ScanResult byteScan(const QByteArray &bytes)
{
    ScanResult result;
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    int depth = 0;
    qsizetype i = 0;
    while (i < size) {
        const char *lt = static_cast<const char *>(std::memchr(data + i, '<', size_t(size - i)));
        if (!lt)
            break;
        i = lt - data + 1;
        if (i >= size)
            break;
        const char c = data[i];
        if (c == '!') {
            if (startsWith(data, size, i, "!--")) {
                i = skipPast(data, size, i + 3, "-->");
            } else if (startsWith(data, size, i, "![CDATA[")) {
                i = skipPast(data, size, i + 8, "]]>");
            } else {
                // Declarations; an internal DTD subset ends at "]" followed by ">". Comments and
                // processing instructions inside it may hold quotes and brackets of their own.
                int bracket = 0;
                char quote = 0;
                for (; i < size; ++i) {
                    const char b = data[i];
                    if (quote) {
                        if (b == quote)
                            quote = 0;
                    } else if (b == '"' || b == '\'') {
                        quote = b;
                    } else if (b == '[') {
                        ++bracket;
                    } else if (b == ']') {
                        --bracket;
                    } else if (b == '>' && bracket <= 0) {
                        ++i;
                        result.subsetEnd = i;
                        break;
                    } else if (b == '<' && bracket > 0) {
                        if (startsWith(data, size, i, "<!--"))
                            i = skipPast(data, size, i + 4, "-->") - 1;
                        else if (startsWith(data, size, i, "<?"))
                            i = skipPast(data, size, i + 2, "?>") - 1;
                        else if (startsWith(data, size, i, "<!ENTITY"))
                            readEntityDeclaration(data, size, i + 8, result);
                    }
                }
            }
        } else if (c == '?') {
            i = skipPast(data, size, i + 1, "?>");
        } else if (c == '/') {
            const char *gt = static_cast<const char *>(std::memchr(data + i, '>', size_t(size - i)));
            i = gt ? gt - data + 1 : size;
            if (depth > 0)
                --depth;
        } else {
            char quote = 0;
            char previous = 0;
            int attributes = 0;
            for (; i < size; ++i) {
                const char b = data[i];
                if (quote) {
                    if (b == quote)
                        quote = 0;
                } else if (b == '"' || b == '\'') {
                    quote = b;
                } else if (b == '=') {
                    if (++attributes > MaximumAttributes) {
                        result.refusal = Refusal::Attributes;
                        return result;
                    }
                } else if (b == '>') {
                    break;
                }
                previous = b;
            }
            ++i;
            if (previous != '/' && ++depth > MaximumDepth) {
                result.refusal = Refusal::Depth;
                return result;
            }
        }
    }
    return result;
}

// The encoding named in the XML declaration, lower-cased; empty when there is none.
QByteArray declaredEncoding(const QByteArray &bytes)
{
    qsizetype start = bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    if (!startsWith(bytes.constData(), bytes.size(), start, "<?xml"))
        return QByteArray();
    const qsizetype end = bytes.indexOf("?>", start);
    if (end < 0)
        return QByteArray();
    const QByteArray declaration = bytes.sliced(start, end - start);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return QByteArray();
    at = declaration.indexOf('=', at);
    while (at >= 0 && ++at < declaration.size() && declaration[at] == ' ') { }
    if (at < 0 || at >= declaration.size())
        return QByteArray();
    const char quote = declaration[at];
    const qsizetype close = declaration.indexOf(quote, at + 1);
    if ((quote != '"' && quote != '\'') || close < 0)
        return QByteArray();
    return declaration.sliced(at + 1, close - at - 1).toLower();
}

// Encodings in which every byte below 0x80 stands for its ASCII character, so that the byte
// scan sees what Qt's reader sees. Others (EBCDIC, UTF-7, ISO-2022, ...) spell '<' differently.
bool isAsciiCompatible(const QByteArray &name)
{
    static const char *const exact[] = {"utf-8", "utf8", "us-ascii", "ascii", "shift_jis",
        "shift-jis", "sjis", "windows-31j", "cp932", "cp936", "cp949", "cp950", "gb2312", "gbk",
        "gb18030", "tis-620", "macintosh", "ks_c_5601-1987"};
    static const char *const prefixes[] = {"iso-8859-", "iso8859-", "iso_8859-", "latin",
        "windows-125", "cp125", "koi8-", "euc-", "big5"};
    if (name.isEmpty())
        return true;
    for (const char *e : exact) {
        if (name == e)
            return true;
    }
    for (const char *p : prefixes) {
        if (name.startsWith(p))
            return true;
    }
    return false;
}

// The document as Qt's reader decodes it, re-encoded as UTF-8 for the byte scan; null when
// the raw bytes already are what the reader sees.
QByteArray decodedView(const QByteArray &bytes,
                       const std::optional<QStringConverter::Encoding> &detected)
{
    if (detected && *detected != QStringConverter::Utf8) {
        QStringDecoder decoder(*detected);
        return QString(decoder.decode(bytes)).toUtf8();
    }
    const QByteArray name = declaredEncoding(bytes);
    if (isAsciiCompatible(name))
        return QByteArray();
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        return QByteArray(); // Qt's reader refuses the declaration as well
    // The reader switches decoders right after the declaration.
    const qsizetype end = bytes.indexOf("?>") + 2;
    return bytes.first(end) + QString(decoder.decode(bytes.sliced(end))).toUtf8();
}

} // namespace

qsizetype expansionAllowance(qsizetype size)
{
    return 4 * size + (qsizetype(1) << 20);
}

Refusal scan(const QByteArray &bytes)
{
    const std::optional<QStringConverter::Encoding> detected
            = QStringConverter::encodingForData(bytes, u'<');
    const bool wide = detected && *detected != QStringConverter::Utf8;
    // Raw UTF-16 or UTF-32 would read as one tag per '<': scan what the reader decodes instead.
    // Both views are scanned where the reader might see either.
    QList<QByteArray> views;
    if (!wide)
        views.append(bytes);
    const QByteArray decoded = decodedView(bytes, detected);
    if (!decoded.isNull())
        views.append(decoded);
    for (const QByteArray &view : std::as_const(views)) {
        const ScanResult result = byteScan(view);
        if (result.refusal != Refusal::None)
            return result.refusal;
        if ((!result.entities.isEmpty() || result.parameterEntities)
            && expansion(view, result) > expansionAllowance(bytes.size()))
            return Refusal::Expansion;
    }
    return Refusal::None;
}

} // namespace Orvelle::PreScan
