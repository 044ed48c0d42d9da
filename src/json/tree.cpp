#include "json/tree_p.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtAlgorithms>

#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvelle::JSON {

namespace {

// Qt's reader refuses deeper nesting with "too deeply nested".
constexpr int NestingLimit = 1024;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The first quote, backslash or byte above 0x7F from p on, or end.
const char *plainAsciiEnd(const char *p, const char *end)
{
#if defined(__SSE2__)
    // Sixteen bytes a test: a feed's strings are most of its bytes.
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    while (end - p >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // A byte above 0x7F has its top bit set already.
        const __m128i hits = _mm_or_si128(
            block, _mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_cmpeq_epi8(block, backslash)));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0)
            return p + qCountTrailingZeroBits(quint32(mask));
        p += 16;
    }
#endif
    while (p < end && uchar(*p) < 0x80 && *p != '"' && *p != '\\')
        ++p;
    return p;
}

bool isContinuation(uchar c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at p (a lead byte above 0x7F), or 0: no
// overlong forms, no surrogates, nothing beyond U+10FFFF, as Qt's decoder holds.
int utf8Length(const uchar *p, const uchar *end)
{
    const uchar b = p[0];
    const qsizetype left = end - p;
    if (b >= 0xC2 && b <= 0xDF)
        return left >= 2 && isContinuation(p[1]) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (left < 3 || !isContinuation(p[1]) || !isContinuation(p[2]))
            return 0;
        if (b == 0xE0 && p[1] < 0xA0)
            return 0;
        if (b == 0xED && p[1] > 0x9F)
            return 0;
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (left < 4 || !isContinuation(p[1]) || !isContinuation(p[2]) || !isContinuation(p[3]))
            return 0;
        if (b == 0xF0 && p[1] < 0x90)
            return 0;
        if (b == 0xF4 && p[1] > 0x8F)
            return 0;
        return 4;
    }
    return 0;
}

} // namespace

// The grammar and its leniencies are Qt's: any character after a backslash stands for itself,
// each \u escape gives one UTF-16 unit (a lone surrogate too), control characters pass.
class TreeReader
{
public:
    TreeReader(Tree &tree)
        : m_tree(tree)
        , m_begin(tree.m_bytes.constData())
        , m_p(m_begin)
        , m_end(m_begin + tree.m_bytes.size())
    {
    }

    bool read()
    {
        if (m_end - m_p > 3 && uchar(m_p[0]) == 0xEF && uchar(m_p[1]) == 0xBB
            && uchar(m_p[2]) == 0xBF)
            m_p += 3;
        const char token = nextToken();
        bool ok = false;
        if (token == '[')
            ok = readArray();
        else if (token == '{')
            ok = readObject();
        if (!ok)
            return false;
        eatSpace();
        return m_p == m_end;
    }

private:
    bool eatSpace()
    {
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
        return m_p < m_end;
    }

    char nextToken()
    {
        if (!eatSpace())
            return 0;
        const char token = *m_p++;
        switch (token) {
        case '[': case '{': case ':': case ',': case ']': case '}': case '"':
            return token;
        default:
            return 0;
        }
    }

    // A node at the end, its fields a and b for the caller to set.
    Tree::Node &push(Tree::Type type)
    {
        const quint32 index = m_tree.m_size++;
        if (index == m_room)
            grow(index);
        Tree::Node &node = m_block[index & (Tree::BlockSize - 1)];
        node.type = type;
        node.form = Tree::Ascii;
        node.tag = 0;
        return node;
    }

    // Room for the node `index`. Nothing reads a node before it is written: blocks are left
    // uninitialized. A small document does not pay for a whole block: the first one starts at
    // the size the bytes suggest and doubles up to a block's, a copy of at most 48 KB.
    void grow(quint32 index)
    {
        auto &blocks = m_tree.m_blocks;
        if (index >= Tree::BlockSize) {
            blocks.emplace_back(new Tree::Node[Tree::BlockSize]);
            m_room = index + Tree::BlockSize;
        } else {
            const quint32 room = index == 0
                ? qBound(quint32(16), quint32(m_tree.m_bytes.size() / 40 + 16), Tree::BlockSize)
                : qMin(index * 2, Tree::BlockSize);
            std::unique_ptr<Tree::Node[]> first(new Tree::Node[room]);
            if (index > 0)
                std::memcpy(first.get(), blocks[0].get(), index * sizeof(Tree::Node));
            if (blocks.empty())
                blocks.push_back(std::move(first));
            else
                blocks[0] = std::move(first);
            m_room = room;
        }
        m_block = blocks.back().get();
    }

    void pushInteger(qint64 value)
    {
        Tree::Node &node = push(Tree::Integer);
        node.a = quint32(quint64(value));
        node.b = quint32(quint64(value) >> 32);
    }

    bool readObject()
    {
        if (++m_depth > NestingLimit)
            return false;
        const quint32 index = m_tree.m_size;
        push(Tree::Object);
        quint32 members = 0;
        char token = nextToken();
        while (token == '"') {
            if (!readString())
                return false;
            Tree::Node &key = m_tree.at(m_tree.m_size - 1);
            key.tag = Tree::tagOf(m_begin + key.a, key.b);
            if (nextToken() != ':' || !eatSpace() || !readValue())
                return false;
            ++members;
            token = nextToken();
            if (token != ',')
                break;
            token = nextToken();
            if (token == '}')
                return false;
        }
        if (token != '}')
            return false;
        --m_depth;
        Tree::Node &node = m_tree.at(index);
        node.a = m_tree.m_size;
        node.b = members;
        return true;
    }

    bool readArray()
    {
        if (++m_depth > NestingLimit)
            return false;
        const quint32 index = m_tree.m_size;
        push(Tree::Array);
        quint32 entries = 0;
        if (!eatSpace())
            return false;
        if (*m_p == ']') {
            ++m_p;
        } else {
            for (;;) {
                if (!eatSpace() || !readValue())
                    return false;
                ++entries;
                const char token = nextToken();
                if (token == ']')
                    break;
                if (token != ',')
                    return false;
            }
        }
        --m_depth;
        Tree::Node &node = m_tree.at(index);
        node.a = m_tree.m_size;
        node.b = entries;
        return true;
    }

    bool literal(const char *rest, Tree::Type type)
    {
        const size_t length = std::strlen(rest);
        if (size_t(m_end - m_p) < length || std::memcmp(m_p, rest, length) != 0)
            return false;
        m_p += length;
        Tree::Node &node = push(type);
        node.a = 0;
        node.b = 0;
        return true;
    }

    bool readValue()
    {
        switch (*m_p++) {
        case 'n':
            return literal("ull", Tree::Null);
        case 't':
            return literal("rue", Tree::True);
        case 'f':
            return literal("alse", Tree::False);
        case '"':
            return readString();
        case '[':
            return readArray();
        case '{':
            return readObject();
        case ',':
        case ']':
            return false;
        default:
            --m_p;
            return readNumber();
        }
    }

    bool readNumber()
    {
        const char *start = m_p;
        bool isInt = true;
        bool plain = true; // an optional minus and digits only
        if (m_p < m_end && *m_p == '-')
            ++m_p;
        if (m_p < m_end && *m_p == '0') {
            ++m_p;
        } else {
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        }
        if (m_p < m_end && *m_p == '.') {
            plain = false;
            ++m_p;
            while (m_p < m_end && isDigit(*m_p)) {
                isInt = isInt && *m_p == '0';
                ++m_p;
            }
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            isInt = false;
            plain = false;
            ++m_p;
            if (m_p < m_end && (*m_p == '-' || *m_p == '+'))
                ++m_p;
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        }
        const qsizetype length = m_p - start;
        const bool negative = length > 0 && *start == '-';
        const qsizetype digits = length - (negative ? 1 : 0);
        // Up to 18 digits always fit in 64 bits: the common case costs no conversion call.
        if (plain && digits > 0 && digits <= 18) {
            qint64 value = 0;
            for (const char *d = start + (negative ? 1 : 0); d < m_p; ++d)
                value = value * 10 + (*d - '0');
            pushInteger(negative ? -value : value);
            return true;
        }
        // Otherwise Qt's own conversions, on the same text, decide.
        const QByteArray text = QByteArray::fromRawData(start, length);
        bool ok = false;
        if (isInt) {
            const qlonglong value = text.toLongLong(&ok);
            if (ok) {
                pushInteger(value);
                return true;
            }
        }
        const double value = text.toDouble(&ok);
        if (!ok)
            return false;
        // Qt keeps a whole number within 64 bits as an integer however it is written (1e2,
        // 1.0), but not -0.
        if (value >= -9223372036854775808.0 && value < 9223372036854775808.0
            && std::trunc(value) == value && !(value == 0 && std::signbit(value))) {
            pushInteger(qint64(value));
            return true;
        }
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        Tree::Node &node = push(Tree::Double);
        node.a = quint32(bits);
        node.b = quint32(bits >> 32);
        return true;
    }

    bool readString()
    {
        const char *start = m_p;
        Tree::StringForm form = Tree::Ascii;
        for (;;) {
            // Runs of plain ASCII are the bulk of a feed.
            m_p = plainAsciiEnd(m_p, m_end);
            if (m_p >= m_end)
                return false;
            const uchar c = uchar(*m_p);
            if (c == '"')
                break;
            if (c == '\\') {
                form = Tree::Escaped;
                if (++m_p >= m_end)
                    return false;
                if (*m_p++ == 'u') {
                    if (m_end - m_p < 4)
                        return false;
                    for (int i = 0; i < 4; ++i) {
                        if (hexValue(m_p[i]) < 0)
                            return false;
                    }
                    m_p += 4;
                }
                continue;
            }
            const int length = utf8Length(reinterpret_cast<const uchar *>(m_p),
                                          reinterpret_cast<const uchar *>(m_end));
            if (length == 0)
                return false;
            if (form == Tree::Ascii)
                form = Tree::Utf8;
            m_p += length;
        }
        Tree::Node &node = push(Tree::String);
        node.form = form;
        node.a = quint32(start - m_begin);
        node.b = quint32(m_p - start);
        ++m_p;
        return true;
    }

    Tree &m_tree;
    const char *m_begin;
    const char *m_p;
    const char *m_end;
    Tree::Node *m_block = nullptr; // the last block
    quint32 m_room = 0; // the first node that the blocks have no room for
    int m_depth = 0;
};

QSharedPointer<const Tree> Tree::read(const QByteArray &bytes, const QJsonDocument *document)
{
    if (quint64(bytes.size()) >= quint64(std::numeric_limits<quint32>::max()))
        return {};
    auto tree = QSharedPointer<Tree>::create();
    tree->m_bytes = bytes;
    // Feeds hold about one node for every 45 bytes.
    tree->m_blocks.reserve(size_t(bytes.size() / 40 / BlockSize + 1));
    TreeReader reader(*tree);
    if (!reader.read())
        return {};
    if (document)
        std::call_once(tree->m_documentOnce, [&] { tree->m_document = *document; });
    return tree;
}

bool Tree::keyIs(quint32 node, QLatin1String key) const
{
    const Node &n = at(node);
    if (n.form == Escaped)
        return string(node) == key;
    const auto length = quint32(key.size());
    return n.b == length && n.tag == tagOf(key.data(), length)
        && std::memcmp(m_bytes.constData() + n.a, key.data(), length) == 0;
}

bool Tree::sameKey(quint32 node, quint32 other) const
{
    const Node &x = at(node);
    const Node &y = at(other);
    if (x.form == Escaped || y.form == Escaped)
        return string(node) == string(other);
    return x.b == y.b && x.tag == y.tag
        && std::memcmp(m_bytes.constData() + x.a, m_bytes.constData() + y.a, x.b) == 0;
}

quint32 Tree::find(quint32 object, QLatin1String key) const
{
    const Node &o = at(object);
    if (o.type != Object)
        return NoNode;
    quint32 found = NoNode;
    const quint32 last = o.a;
    for (quint32 member = object + 1; member < last; member = end(member + 1)) {
        if (keyIs(member, key))
            found = member + 1;
    }
    return found;
}

QString Tree::string(quint32 node) const
{
    const Node &n = at(node);
    const char *p = m_bytes.constData() + n.a;
    if (n.form == Ascii)
        return QString::fromLatin1(p, n.b);
    // Qt decodes a string without escapes whole, and one with escapes character by character:
    // only the first drops a byte order mark that opens it.
    if (n.form == Utf8)
        return QString::fromUtf8(p, n.b);
    // With escapes: decoded straight into the text, which is never longer than the bytes.
    QString text(qsizetype(n.b), Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(text.data());
    char16_t *out = begin;
    const uchar *q = reinterpret_cast<const uchar *>(p);
    const uchar *const end = q + n.b;
    while (q < end) {
#if defined(__SSE2__)
        // Sixteen plain ASCII bytes at a time, widened to UTF-16. The text has room for all
        // sixteen: it is as long as the bytes, and never ahead of them.
        if (end - q >= 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
            const int mask = _mm_movemask_epi8(
                _mm_or_si128(block, _mm_cmpeq_epi8(block, _mm_set1_epi8('\\'))));
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(block, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(block, zero));
            const int plain = mask == 0 ? 16 : qCountTrailingZeroBits(quint32(mask));
            q += plain;
            out += plain;
            if (plain == 16)
                continue;
        }
#endif
        const uchar c = *q;
        if (c != '\\') {
            if (c < 0x80) {
                *out++ = c;
                ++q;
            } else if (c < 0xE0) {
                // Well-formed sequences only: the reader took no others. A byte order mark is
                // a character like any other between escapes, as Qt reads it.
                *out++ = char16_t((c & 0x1F) << 6 | (q[1] & 0x3F));
                q += 2;
            } else if (c < 0xF0) {
                *out++ = char16_t((c & 0x0F) << 12 | (q[1] & 0x3F) << 6 | (q[2] & 0x3F));
                q += 3;
            } else {
                const char32_t code = char32_t(c & 0x07) << 18 | char32_t(q[1] & 0x3F) << 12
                    | char32_t(q[2] & 0x3F) << 6 | char32_t(q[3] & 0x3F);
                *out++ = QChar::highSurrogate(code);
                *out++ = QChar::lowSurrogate(code);
                q += 4;
            }
            continue;
        }
        const uchar escaped = q[1];
        q += 2;
        switch (escaped) {
        case 'b': *out++ = u'\b'; break;
        case 'f': *out++ = u'\f'; break;
        case 'n': *out++ = u'\n'; break;
        case 'r': *out++ = u'\r'; break;
        case 't': *out++ = u'\t'; break;
        case 'u': {
            char16_t unit = 0;
            for (int i = 0; i < 4; ++i)
                unit = char16_t(unit << 4 | hexValue(char(q[i])));
            q += 4;
            *out++ = unit;
            break;
        }
        default:
            *out++ = char16_t(escaped); // '"', '\\', '/' and any other stand for themselves
            break;
        }
    }
    text.truncate(out - begin);
    return text;
}

double Tree::number(const Node &n) const
{
    const quint64 bits = quint64(n.b) << 32 | n.a;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QJsonValue Tree::scalar(quint32 node) const
{
    const Node &n = at(node);
    switch (n.type) {
    case Null:
        return QJsonValue(QJsonValue::Null);
    case False:
        return QJsonValue(false);
    case True:
        return QJsonValue(true);
    case Integer:
        return QJsonValue(integer(n));
    case Double:
        return QJsonValue(number(n));
    default:
        return QJsonValue(QJsonValue::Undefined);
    }
}

QJsonValue Tree::value(quint32 node) const
{
    const Node &n = at(node);
    switch (n.type) {
    case String:
        return QJsonValue(string(node));
    case Array: {
        QJsonArray array;
        for (quint32 entry = node + 1; entry < n.a; entry = end(entry))
            array.append(value(entry));
        return array;
    }
    case Object: {
        // Qt tells keys apart by their bytes but hands them out decoded, without a byte order
        // mark that opens them: only its own object holds two keys that read the same.
        for (quint32 member = node + 1; member < n.a; member = end(member + 1)) {
            const Node &key = at(member);
            if (key.form == Utf8 && key.b >= 3
                && std::memcmp(m_bytes.constData() + key.a, "\xEF\xBB\xBF", 3) == 0)
                return located(node);
        }
        // insert() replaces: the last of several members of one name stays, as Qt reads it.
        QJsonObject object;
        for (quint32 member = node + 1; member < n.a; member = end(member + 1))
            object.insert(string(member), value(member + 1));
        return object;
    }
    default:
        return scalar(node);
    }
}

QJsonDocument Tree::document() const
{
    std::call_once(m_documentOnce, [this] { m_document = QJsonDocument::fromJson(m_bytes); });
    return m_document;
}

void Tree::index() const
{
    std::call_once(m_indexOnce, [this] {
        m_parents.assign(m_size, NoNode);
        m_slots.assign(m_size, 0);
        // Each container hands its number and index to its direct entries; keys are skipped.
        for (quint32 node = 0; node < m_size; ++node) {
            const Node &n = at(node);
            if (n.type == Array) {
                quint32 slot = 0;
                for (quint32 entry = node + 1; entry < n.a; entry = end(entry)) {
                    m_parents[entry] = node;
                    m_slots[entry] = slot++;
                }
            } else if (n.type == Object) {
                for (quint32 member = node + 1; member < n.a; member = end(member + 1))
                    m_parents[member + 1] = node;
            }
        }
    });
}

QJsonValue Tree::located(quint32 node) const
{
    const QJsonDocument whole = document();
    if (node == Root)
        return whole.isObject() ? QJsonValue(whole.object()) : QJsonValue(whole.array());
    index();
    const quint32 parent = m_parents[node];
    const QJsonValue container = located(parent);
    if (type(parent) == Array)
        return container.toArray().at(m_slots[node]);
    return container.toObject().value(string(node - 1));
}

} // namespace Orvelle::JSON
