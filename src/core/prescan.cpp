#include "core/prescan_p.h"

#include "core/xmldeclaration_p.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <optional>

namespace Orvelle::PreScan {

namespace {

// Upper bound of the characters one reference to each declared entity stands for.
using EntityCosts = QHash<QByteArray, qsizetype>;

struct ScanResult
{
    Refusal refusal = Refusal::None;
    EntityCosts entities;           // general entities of the internal DTD subset
    QHash<QByteArray, QByteArray> parameters; // internal parameter entities, as replaced
    QSet<QByteArray> externalParameters;     // which Qt does not load
    bool declaresEntities = false;
    // A parameter reference the scan could not follow may have declared any general entity.
    bool unresolvedParameters = false;
    qsizetype subsetEnd = 0;        // index just past the document type declaration
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Bytes that end an entity name in a reference; anything else is taken as part of it.
bool endsName(char c)
{
    return isSpace(c) || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'' || c == '%';
}

// Qt's reader refuses a reference that expands past this many characters, nested ones
// included, so no reference costs more.
constexpr qsizetype EntityLimit = 4096;

// Parameter entities expanded inside parameter entities, and the bytes they may add to the
// subset, before the scan gives up and assumes the worst.
constexpr int MaximumParameterNesting = 8;
constexpr qsizetype ParameterBudget = qsizetype(1) << 20;

bool startsWith(const char *data, qsizetype size, qsizetype from, const char *prefix);
qsizetype skipPast(const char *data, qsizetype size, qsizetype from, const char *needle);

bool isPredefined(const QByteArray &name)
{
    return name == "lt" || name == "gt" || name == "amp" || name == "quot" || name == "apos";
}

// Reads the character reference whose "&#" is at `at`; returns the index past its ';' and
// the code point (0 when malformed), or `at` when there is no ';' nearby.
qsizetype readCharacterReference(const char *data, qsizetype size, qsizetype at, uint *value)
{
    const bool hex = at + 2 < size && data[at + 2] == 'x';
    *value = 0;
    qsizetype j = at + (hex ? 3 : 2);
    for (; j < size && j - at < 16; ++j) {
        const char c = char(data[j] | 0x20);
        if (data[j] >= '0' && data[j] <= '9')
            *value = qMin<uint>(*value * (hex ? 16 : 10) + uint(data[j] - '0'), 0x110000);
        else if (hex && c >= 'a' && c <= 'f')
            *value = qMin<uint>(*value * 16 + uint(c - 'a' + 10), 0x110000);
        else
            break;
    }
    if (j >= size || data[j] != ';')
        return at;
    return j + 1;
}

// The entity value as the reader stores it at declaration time: character references are
// replaced (so "&#38;b;" becomes a reference to b when the entity is used), general
// references stay. Null when the value holds a parameter reference, which the scan does not
// follow inside declarations.
QByteArray replacementText(const char *data, qsizetype size)
{
    QByteArray out;
    out.reserve(size);
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] == '%')
            return QByteArray();
        if (data[i] == '&' && i + 1 < size && data[i + 1] == '#') {
            uint value = 0;
            const qsizetype end = readCharacterReference(data, size, i, &value);
            if (end > i) {
                // Only '&' and '%' matter to what the value expands into; any other character
                // counts as one.
                out.append(value == '&' || value == '%' ? char(value) : 'x');
                i = end - 1;
                continue;
            }
        }
        out.append(data[i]);
    }
    return out;
}

// What one reference to an entity with this replacement text costs, from the entities
// declared so far: a reference to one declared later (or never) may expand up to the limit.
qsizetype expansionCost(const QByteArray &text, const ScanResult &result)
{
    const char *data = text.constData();
    const qsizetype size = text.size();
    qsizetype cost = 0;
    for (qsizetype i = 0; i < size && cost < EntityLimit; ++i) {
        if (data[i] != '&') {
            ++cost;
            continue;
        }
        if (i + 1 < size && data[i + 1] == '#') {
            uint value = 0;
            const qsizetype end = readCharacterReference(data, size, i, &value);
            cost += 1;
            if (end > i)
                i = end - 1;
            continue;
        }
        qsizetype j = i + 1;
        while (j < size && data[j] != ';' && !endsName(data[j]))
            ++j;
        if (j >= size || data[j] != ';') {
            ++cost;
            continue;
        }
        const QByteArray name(data + i + 1, j - i - 1);
        cost += isPredefined(name) ? 1 : result.entities.value(name, EntityLimit);
        i = j;
    }
    return qMin(cost, EntityLimit);
}

void scanSubset(const char *data, qsizetype size, ScanResult &result, int nesting,
                qsizetype &budget);

// Reads "<!ENTITY name 'value'>" at `from` (just past "<!ENTITY") into `result`.
void readEntityDeclaration(const char *data, qsizetype size, qsizetype from, ScanResult &result)
{
    qsizetype i = from;
    while (i < size && isSpace(data[i]))
        ++i;
    if (i >= size)
        return;
    const bool parameter = data[i] == '%';
    if (parameter) {
        ++i;
        while (i < size && isSpace(data[i]))
            ++i;
    }
    const qsizetype nameStart = i;
    while (i < size && !isSpace(data[i]) && data[i] != '"' && data[i] != '\'' && data[i] != '>')
        ++i;
    const QByteArray name(data + nameStart, i - nameStart);
    while (i < size && isSpace(data[i]))
        ++i;
    result.declaresEntities = true;
    if (i >= size || (data[i] != '"' && data[i] != '\'')) {
        // External entities are not loaded.
        if (parameter && !result.parameters.contains(name))
            result.externalParameters.insert(name);
        return;
    }
    const char quote = data[i];
    const qsizetype valueStart = ++i;
    while (i < size && data[i] != quote)
        ++i;
    const QByteArray text = replacementText(data + valueStart, i - valueStart);
    // The first declaration of a name is the binding one.
    if (parameter) {
        if (!result.parameters.contains(name) && !result.externalParameters.contains(name))
            result.parameters.insert(name, text);
    } else if (!result.entities.contains(name)) {
        result.entities.insert(name, text.isNull() ? EntityLimit : expansionCost(text, result));
    }
}

// A reference to the parameter entity whose '%' is at `at`: its text is read as more of the
// subset. Returns the index past the reference.
qsizetype readParameterReference(const char *data, qsizetype size, qsizetype at,
                                 ScanResult &result, int nesting, qsizetype &budget)
{
    qsizetype j = at + 1;
    while (j < size && data[j] != ';' && !endsName(data[j]))
        ++j;
    if (j >= size || data[j] != ';')
        return at + 1;
    const QByteArray name(data + at + 1, j - at - 1);
    const auto found = result.parameters.constFind(name);
    if (found == result.parameters.cend()) {
        // Qt reads no external entity; a name declared later is not expanded either, but
        // the scan does not rely on that.
        if (!result.externalParameters.contains(name))
            result.unresolvedParameters = true;
    } else if (found->isNull() || nesting >= MaximumParameterNesting
               || found->size() > budget) {
        result.unresolvedParameters = true;
    } else {
        budget -= found->size();
        const QByteArray text = *found; // the table may grow while it is read
        scanSubset(text.constData(), text.size(), result, nesting + 1, budget);
    }
    return j + 1;
}

// One step through the markup declarations of a subset at `i`, which holds '<' or '%': past a
// comment or processing instruction, through an entity declaration, or into the text of a
// parameter entity. Returns the index of the last byte it took.
qsizetype subsetStep(const char *data, qsizetype size, qsizetype i, ScanResult &result,
                     int nesting, qsizetype &budget)
{
    if (data[i] == '%')
        return readParameterReference(data, size, i, result, nesting, budget) - 1;
    if (startsWith(data, size, i, "<!--"))
        return skipPast(data, size, i + 4, "-->") - 1;
    if (startsWith(data, size, i, "<?"))
        return skipPast(data, size, i + 2, "?>") - 1;
    if (startsWith(data, size, i, "<!ENTITY"))
        readEntityDeclaration(data, size, i + 8, result);
    return i;
}

// The markup declarations of an internal subset (or of a parameter entity's text): entity
// declarations and parameter references, past comments, processing instructions and quotes.
void scanSubset(const char *data, qsizetype size, ScanResult &result, int nesting,
                qsizetype &budget)
{
    char quote = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char b = data[i];
        if (quote) {
            if (b == quote)
                quote = 0;
        } else if (b == '"' || b == '\'') {
            quote = b;
        } else if (b == '%' || b == '<') {
            i = subsetStep(data, size, i, result, nesting, budget);
        }
    }
}

// What the references after the document type declaration expand into, at most. Comments,
// CDATA sections and processing instructions hold no references.
qsizetype expansion(const QByteArray &bytes, const ScanResult &scan)
{
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    // Qt leaves a name declared nowhere it can see unexpanded (or refuses the document).
    const qsizetype unknownCost = scan.unresolvedParameters ? EntityLimit : 1;
    qsizetype total = 0;
    qsizetype nextTag = scan.subsetEnd;
    for (qsizetype i = scan.subsetEnd; i < size; ++i) {
        const char *amp = static_cast<const char *>(std::memchr(data + i, '&', size_t(size - i)));
        if (!amp)
            break;
        i = amp - data;
        // Markup before the reference that may hide it: skip comments and the like whole.
        bool skipped = false;
        while (nextTag < i) {
            const char *lt = static_cast<const char *>(
                    std::memchr(data + nextTag, '<', size_t(i - nextTag)));
            if (!lt) {
                nextTag = i;
                break;
            }
            const qsizetype at = lt - data;
            if (startsWith(data, size, at, "<!--"))
                nextTag = skipPast(data, size, at + 4, "-->");
            else if (startsWith(data, size, at, "<![CDATA["))
                nextTag = skipPast(data, size, at + 9, "]]>");
            else if (startsWith(data, size, at, "<?"))
                nextTag = skipPast(data, size, at + 2, "?>");
            else {
                nextTag = at + 1;
                continue;
            }
            if (nextTag > i) {
                i = nextTag - 1;
                skipped = true;
            }
        }
        if (skipped)
            continue;
        if (i + 1 < size && data[i + 1] == '#') {
            ++total;
            continue;
        }
        qsizetype j = i + 1;
        const qsizetype limit = qMin(size, j + 256);
        while (j < limit && data[j] != ';' && !endsName(data[j]))
            ++j;
        if (j >= limit || data[j] != ';')
            continue; // not a reference; the reader refuses a bare '&'
        const QByteArray name(data + i + 1, j - i - 1);
        total += isPredefined(name) ? 1 : scan.entities.value(name, unknownCost);
        i = j;
    }
    return total;
}

bool startsWith(const char *data, qsizetype size, qsizetype from, const char *prefix)
{
    const qsizetype n = qsizetype(std::strlen(prefix));
    return size - from >= n && std::memcmp(data + from, prefix, size_t(n)) == 0;
}

// Finds `needle` at or after `from`; returns the index just past it, or `size` when absent.
// CDATA sections and comments make up much of many feeds: skipped with memchr, not bytewise.
qsizetype skipPast(const char *data, qsizetype size, qsizetype from, const char *needle)
{
    const qsizetype n = qsizetype(std::strlen(needle));
    qsizetype i = from;
    while (i + n <= size) {
        const char *found = static_cast<const char *>(
                std::memchr(data + i, needle[0], size_t(size - n + 1 - i)));
        if (!found)
            break;
        i = found - data;
        if (std::memcmp(data + i, needle, size_t(n)) == 0)
            return i + n;
        ++i;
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
    qsizetype budget = ParameterBudget;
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
                    } else if ((b == '<' || b == '%') && bracket > 0) {
                        i = subsetStep(data, size, i, result, 0, budget);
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
            char previous = 0;
            int attributes = 0;
            for (; i < size; ++i) {
                const char b = data[i];
                if (b == '"' || b == '\'') {
                    // An attribute value: nothing in it counts up to its closing quote.
                    const char *end = static_cast<const char *>(
                            std::memchr(data + i + 1, b, size_t(size - i - 1)));
                    i = end ? end - data : size - 1;
                    previous = data[i];
                    continue;
                }
                if (b == '=') {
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
    const QByteArray name = xmlDeclaredEncoding(bytes);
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
        if (result.declaresEntities && expansion(view, result) > expansionAllowance(bytes.size()))
            return Refusal::Expansion;
    }
    return Refusal::None;
}

} // namespace Orvelle::PreScan
