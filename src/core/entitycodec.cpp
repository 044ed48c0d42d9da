/*
 * Decoding makes one forward pass: each ampersand is offered to a reader that either consumes a
 * whole reference or leaves it alone, and the plain stretches between are copied in bulk. Numeric
 * references are computed, while named ones are found by binary search, so the table must stay
 * sorted by the same comparison the search uses. Replacement characters are never scanned again,
 * so "&amp;lt;" becomes "&lt;" and not "<".
 */
#include "core/entitycodec_p.h"

#include <QStringView>

#include <algorithm>

namespace Orvelle {

namespace {

constexpr char32_t maxCodePoint = 0x10FFFF;

bool isAsciiAlpha(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Returns -1 for a character that is no digit in the chosen base, which is what ends the digit
// loop in readReference.
int digitValue(char16_t c, bool hex)
{
    if (isAsciiDigit(c))
        return c - u'0';
    if (!hex)
        return -1;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Zero and the surrogate range D800 to DFFF are refused, so "&#0;" and "&#xD800;" stay in the text
// as written.
bool isScalarValue(char32_t c)
{
    return c != 0 && c <= maxCodePoint && (c < 0xD800 || c > 0xDFFF);
}

// Byte order on ASCII names, the order the generator sorts the table in.
int compareName(QStringView name, const char *entry)
{
    for (const QChar c : name) {
        const auto e = static_cast<unsigned char>(*entry++);
        if (e == 0)
            return 1;
        if (c.unicode() != e)
            return c.unicode() < e ? -1 : 1;
    }
    return *entry == 0 ? 0 : -1;
}

const EntityTable::Entry *findEntity(QStringView name)
{
    const EntityTable::Entry *begin = EntityTable::entries;
    const EntityTable::Entry *end = begin + EntityTable::entryCount;
    // lower_bound asks whether the entry sorts before the name; compareName takes the name first,
    // hence the test for a positive result.
    const auto before
        = [](const EntityTable::Entry &e, QStringView n) { return compareName(n, e.name) > 0; };
    const EntityTable::Entry *it = std::lower_bound(begin, end, name, before);
    if (it != end && compareName(name, it->name) == 0)
        return it;
    return nullptr;
}

void appendCodePoint(QString &out, char32_t c)
{
    // Code points above FFFF need two UTF-16 units: U+1F600 is appended as D83D DE00.
    if (QChar::requiresSurrogates(c)) {
        out.append(QChar(QChar::highSurrogate(c)));
        out.append(QChar(QChar::lowSurrogate(c)));
    } else {
        out.append(QChar(char16_t(c)));
    }
}

// Reads the reference starting at text[pos] == '&'. Returns the index just past its ';' and
// sets the code points, or returns pos when there is nothing to replace there.
qsizetype readReference(QStringView text, qsizetype pos, char32_t *first, char32_t *second)
{
    const qsizetype size = text.size();
    qsizetype i = pos + 1;
    *second = 0;
    if (i < size && text[i] == u'#') {
        ++i;
        const bool hex = i < size && (text[i] == u'x' || text[i] == u'X');
        if (hex)
            ++i;
        const qsizetype digitsStart = i;
        // Saturates above the Unicode range, so any digit string is read without overflow.
        char32_t value = 0;
        for (; i < size; ++i) {
            const int digit = digitValue(text[i].unicode(), hex);
            if (digit < 0)
                break;
            // Once past the maximum the value stops growing but digits are still consumed. The
            // largest value reachable is 0x10FFFF * 16 + 15, which fits in 32 bits and is then
            // refused as out of range.
            if (value <= maxCodePoint)
                value = value * (hex ? 16 : 10) + char32_t(digit);
        }
        if (i == digitsStart || i >= size || text[i] != u';' || !isScalarValue(value))
            return pos;
        *first = value;
        return i + 1;
    }

    if (i >= size || !isAsciiAlpha(text[i].unicode()))
        return pos;
    const qsizetype nameStart = i;
    // The cap bounds the scan after a stray ampersand in long text. A longer run of letters stops
    // on a character other than ';' and is rejected without a search.
    const qsizetype limit = std::min(size, nameStart + qsizetype(EntityTable::longestName));
    while (i < limit && (isAsciiAlpha(text[i].unicode()) || isAsciiDigit(text[i].unicode())))
        ++i;
    if (i >= size || text[i] != u';')
        return pos;
    const EntityTable::Entry *entry = findEntity(text.sliced(nameStart, i - nameStart));
    if (!entry)
        return pos;
    *first = entry->first;
    *second = entry->second;
    return i + 1;
}

} // namespace

QString EntityCodec::characters(QStringView name)
{
    if (name.isEmpty() || name.size() > qsizetype(EntityTable::longestName))
        return QString();
    const EntityTable::Entry *entry = findEntity(name);
    if (!entry)
        return QString();
    QString out;
    appendCodePoint(out, entry->first);
    if (entry->second)
        appendCodePoint(out, entry->second);
    return out;
}

QString EntityCodec::resolveEntities(const QString &text)
{
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0)
        return text;

    const QStringView view(text);
    QString out;
    bool replaced = false;
    qsizetype copied = 0; // text before this index is in out already
    while (amp >= 0) {
        char32_t first = 0;
        char32_t second = 0;
        const qsizetype next = readReference(view, amp, &first, &second);
        if (next == amp) {
            // Resuming one character later lets "&&lt;" still yield "&<". `copied` stays put, so
            // the skipped ampersand goes out with the next plain stretch.
            amp = text.indexOf(u'&', amp + 1);
            continue;
        }
        if (!replaced) {
            out.reserve(text.size()); // a reference is never shorter than what it stands for
            replaced = true;
        }
        out.append(view.sliced(copied, amp - copied));
        appendCodePoint(out, first);
        if (second)
            appendCodePoint(out, second);
        copied = next;
        amp = text.indexOf(u'&', next);
    }
    // With nothing replaced, `out` is still empty, so the input itself is the result.
    if (!replaced)
        return text;
    out.append(view.sliced(copied));
    return out;
}

} // namespace Orvelle
