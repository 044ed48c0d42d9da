#include "json/tree_p.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <cstring>
#include <limits>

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

// QString::fromUtf8() drops a byte order mark that opens the text; between escapes it is a
// character like any other.
void appendUtf8(QString &text, const char *p, qsizetype length)
{
    while (length >= 3 && uchar(p[0]) == 0xEF && uchar(p[1]) == 0xBB && uchar(p[2]) == 0xBF) {
        text += QChar(u'\uFEFF');
        p += 3;
        length -= 3;
    }
    text += QString::fromUtf8(p, length);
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
            ok = readArray(Tree::NoNode, 0);
        else if (token == '{')
            ok = readObject(Tree::NoNode, 0);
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

    quint32 push(Tree::Type type, quint32 parent, quint32 slot)
    {
        Tree::Node node;
        node.type = type;
        node.form = Tree::Ascii;
        node.parent = parent;
        node.slot = slot;
        node.length = 0;
        node.integer = 0;
        const auto index = quint32(m_tree.m_nodes.size());
        node.end = index + 1;
        m_tree.m_nodes.push_back(node);
        return index;
    }

    bool readObject(quint32 parent, quint32 slot)
    {
        if (++m_depth > NestingLimit)
            return false;
        const quint32 index = push(Tree::Object, parent, slot);
        quint32 members = 0;
        char token = nextToken();
        while (token == '"') {
            if (!readString(index, members) || nextToken() != ':' || !eatSpace()
                || !readValue(index, members))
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
        Tree::Node &node = m_tree.m_nodes[index];
        node.length = members;
        node.end = quint32(m_tree.m_nodes.size());
        return true;
    }

    bool readArray(quint32 parent, quint32 slot)
    {
        if (++m_depth > NestingLimit)
            return false;
        const quint32 index = push(Tree::Array, parent, slot);
        quint32 entries = 0;
        if (!eatSpace())
            return false;
        if (*m_p == ']') {
            ++m_p;
        } else {
            for (;;) {
                if (!eatSpace() || !readValue(index, entries))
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
        Tree::Node &node = m_tree.m_nodes[index];
        node.length = entries;
        node.end = quint32(m_tree.m_nodes.size());
        return true;
    }

    bool literal(const char *rest, Tree::Type type, quint32 parent, quint32 slot)
    {
        const size_t length = std::strlen(rest);
        if (size_t(m_end - m_p) < length || std::memcmp(m_p, rest, length) != 0)
            return false;
        m_p += length;
        push(type, parent, slot);
        return true;
    }

    bool readValue(quint32 parent, quint32 slot)
    {
        switch (*m_p++) {
        case 'n':
            return literal("ull", Tree::Null, parent, slot);
        case 't':
            return literal("rue", Tree::True, parent, slot);
        case 'f':
            return literal("alse", Tree::False, parent, slot);
        case '"':
            return readString(parent, slot);
        case '[':
            return readArray(parent, slot);
        case '{':
            return readObject(parent, slot);
        case ',':
        case ']':
            return false;
        default:
            --m_p;
            return readNumber(parent, slot);
        }
    }

    bool readNumber(quint32 parent, quint32 slot)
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
            m_tree.m_nodes[push(Tree::Integer, parent, slot)].integer = negative ? -value : value;
            return true;
        }
        // Otherwise Qt's own conversions, on the same text, decide.
        const QByteArray text = QByteArray::fromRawData(start, length);
        bool ok = false;
        if (isInt) {
            const qlonglong value = text.toLongLong(&ok);
            if (ok) {
                m_tree.m_nodes[push(Tree::Integer, parent, slot)].integer = value;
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
            m_tree.m_nodes[push(Tree::Integer, parent, slot)].integer = qint64(value);
            return true;
        }
        m_tree.m_nodes[push(Tree::Double, parent, slot)].number = value;
        return true;
    }

    bool readString(quint32 parent, quint32 slot)
    {
        const char *start = m_p;
        Tree::StringForm form = Tree::Ascii;
        for (;;) {
            // Runs of plain ASCII are the bulk of a feed.
            while (m_p < m_end && uchar(*m_p) < 0x80 && *m_p != '"' && *m_p != '\\')
                ++m_p;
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
        const quint32 index = push(Tree::String, parent, slot);
        Tree::Node &node = m_tree.m_nodes[index];
        node.form = form;
        node.offset = quint32(start - m_begin);
        node.length = quint32(m_p - start);
        ++m_p;
        return true;
    }

    Tree &m_tree;
    const char *m_begin;
    const char *m_p;
    const char *m_end;
    int m_depth = 0;
};

QSharedPointer<const Tree> Tree::read(const QByteArray &bytes, const QJsonDocument *document)
{
    if (quint64(bytes.size()) >= quint64(std::numeric_limits<quint32>::max()))
        return {};
    auto tree = QSharedPointer<Tree>::create();
    tree->m_bytes = bytes;
    // Feeds hold about one node for every 50 bytes: one allocation mostly, a second for dense
    // documents, and no copy to trim it afterwards.
    tree->m_nodes.reserve(size_t(bytes.size() / 48 + 16));
    TreeReader reader(*tree);
    if (!reader.read())
        return {};
    if (document)
        std::call_once(tree->m_documentOnce, [&] { tree->m_document = *document; });
    return tree;
}

bool Tree::keyIs(quint32 node, QLatin1String key) const
{
    const Node &n = m_nodes[node];
    if (n.form == Escaped)
        return string(node) == key;
    return n.length == quint32(key.size())
        && std::memcmp(m_bytes.constData() + n.offset, key.data(), n.length) == 0;
}

bool Tree::sameKey(quint32 node, quint32 other) const
{
    const Node &a = m_nodes[node];
    const Node &b = m_nodes[other];
    if (a.form == Escaped || b.form == Escaped)
        return string(node) == string(other);
    return a.length == b.length
        && std::memcmp(m_bytes.constData() + a.offset, m_bytes.constData() + b.offset, a.length)
        == 0;
}

quint32 Tree::find(quint32 object, QLatin1String key) const
{
    if (m_nodes[object].type != Object)
        return NoNode;
    quint32 found = NoNode;
    const quint32 last = m_nodes[object].end;
    for (quint32 member = object + 1; member < last; member = m_nodes[member + 1].end) {
        if (keyIs(member, key))
            found = member + 1;
    }
    return found;
}

QString Tree::string(quint32 node) const
{
    const Node &n = m_nodes[node];
    const char *p = m_bytes.constData() + n.offset;
    if (n.form == Ascii)
        return QString::fromLatin1(p, n.length);
    // Qt decodes a string without escapes whole, and one with escapes character by character:
    // only the first drops a byte order mark that opens it.
    if (n.form == Utf8)
        return QString::fromUtf8(p, n.length);
    QString text;
    text.reserve(n.length);
    const char *end = p + n.length;
    while (p < end) {
        const char *run = p;
        while (p < end && *p != '\\')
            ++p;
        if (p > run)
            appendUtf8(text, run, p - run);
        if (p >= end)
            break;
        const uchar escaped = uchar(p[1]);
        p += 2;
        switch (escaped) {
        case 'b': text += QChar(u'\b'); break;
        case 'f': text += QChar(u'\f'); break;
        case 'n': text += QChar(u'\n'); break;
        case 'r': text += QChar(u'\r'); break;
        case 't': text += QChar(u'\t'); break;
        case 'u': {
            char16_t unit = 0;
            for (int i = 0; i < 4; ++i)
                unit = char16_t(unit << 4 | hexValue(p[i]));
            p += 4;
            text += QChar(unit);
            break;
        }
        default:
            text += QChar(char16_t(escaped)); // '"', '\\', '/' and any other stand for themselves
            break;
        }
    }
    return text;
}

QJsonValue Tree::scalar(quint32 node) const
{
    const Node &n = m_nodes[node];
    switch (n.type) {
    case Null:
        return QJsonValue(QJsonValue::Null);
    case False:
        return QJsonValue(false);
    case True:
        return QJsonValue(true);
    case Integer:
        return QJsonValue(n.integer);
    case Double:
        return QJsonValue(n.number);
    default:
        return QJsonValue(QJsonValue::Undefined);
    }
}

QJsonValue Tree::value(quint32 node) const
{
    const Node &n = m_nodes[node];
    switch (n.type) {
    case String:
        return QJsonValue(string(node));
    case Array: {
        QJsonArray array;
        for (quint32 entry = node + 1; entry < n.end; entry = m_nodes[entry].end)
            array.append(value(entry));
        return array;
    }
    case Object: {
        // Qt tells keys apart by their bytes but hands them out decoded, without a byte order
        // mark that opens them: only its own object holds two keys that read the same.
        for (quint32 member = node + 1; member < n.end; member = m_nodes[member + 1].end) {
            const Node &key = m_nodes[member];
            if (key.form == Utf8 && key.length >= 3
                && std::memcmp(m_bytes.constData() + key.offset, "\xEF\xBB\xBF", 3) == 0)
                return located(node);
        }
        // insert() replaces: the last of several members of one name stays, as Qt reads it.
        QJsonObject object;
        for (quint32 member = node + 1; member < n.end; member = m_nodes[member + 1].end)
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

QJsonValue Tree::located(quint32 node) const
{
    const QJsonDocument whole = document();
    if (node == Root)
        return whole.isObject() ? QJsonValue(whole.object()) : QJsonValue(whole.array());
    const Node &n = m_nodes[node];
    const QJsonValue container = located(n.parent);
    if (m_nodes[n.parent].type == Array)
        return container.toArray().at(n.slot);
    return container.toObject().value(string(node - 1));
}

} // namespace Orvelle::JSON
