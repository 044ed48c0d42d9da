#ifndef ORVELLE_JSON_TREE_P_H
#define ORVELLE_JSON_TREE_P_H

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLatin1String>
#include <QSharedPointer>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace Orvelle::JSON {

// A read-only tree of one JSON text, built in one pass over its bytes: the nodes are numbered in
// document order (a container is followed by its entries, an object's members as key then
// value), and strings stay in the bytes until read. It takes and refuses exactly what
// QJsonDocument::fromJson() takes and refuses and reads the same values, so the QJsonDocument
// built from the same bytes when a caller asks for one agrees with it.
class Tree
{
public:
    enum Type : quint8 { Null, False, True, Integer, Double, String, Array, Object };
    static constexpr quint32 Root = 0;
    static constexpr quint32 NoNode = 0xFFFFFFFFu;

    // Null when QJsonDocument refuses the bytes, or when they are too large for the tree's
    // 32-bit offsets (then the caller reads Qt's document instead).
    // `document`, when given, is Qt's document of the same bytes, for document() to hand out.
    static QSharedPointer<const Tree> read(const QByteArray &bytes,
                                           const QJsonDocument *document = nullptr);

    Type type(quint32 node) const { return Type(at(node).type); }
    // One past the node's last descendant: the next entry of its container.
    quint32 end(quint32 node) const
    {
        const Node &n = at(node);
        return n.type >= Array ? n.a : node + 1;
    }
    // The entries of an array, the members of an object.
    quint32 count(quint32 node) const { return at(node).b; }
    // The value of the member `key` of an object node; QJsonObject keeps the last of several
    // members of one name, and so does this. NoNode when absent or not an object.
    quint32 find(quint32 object, QLatin1String key) const;
    QString string(quint32 node) const;
    // A number, boolean or null as Qt's reader gives it; undefined for other nodes.
    QJsonValue scalar(quint32 node) const;
    // The node as a value of its own, built from the tree.
    QJsonValue value(quint32 node) const;
    // Whether the key node of a member is `key`, or the same as another key node.
    bool keyIs(quint32 node, QLatin1String key) const;
    bool sameKey(quint32 node, quint32 other) const;
    // The whole document as Qt reads it, built from the same bytes on first use.
    QJsonDocument document() const;
    // The node's value within document(): what Qt's reader gives for it.
    QJsonValue located(quint32 node) const;

private:
    friend class TreeReader;
    enum StringForm : quint8 { Ascii, Utf8, Escaped };
    // Three words: a feed item's members share a few cache lines.
    struct Node
    {
        quint8 type;
        quint8 form; // strings: StringForm
        // Keys: their first and last byte, so that a lookup reads the bytes of a key only when
        // its length and both ends match.
        quint16 tag;
        // Containers: one past the last descendant. Strings: the first byte after the opening
        // quote. Numbers: the low half of the value's bits.
        quint32 a;
        // Containers: entries. Strings: bytes between the quotes. Numbers: the high half.
        quint32 b;
    };
    static_assert(sizeof(Node) == 12, "a node is three words");

    // The nodes in blocks of a fixed size that never move: no copy while the tree grows, and
    // blocks small enough to come from the heap that the last document left rather than from
    // fresh pages the kernel maps and faults in for each large document.
    static constexpr quint32 BlockBits = 12;
    static constexpr quint32 BlockSize = 1u << BlockBits;
    const Node &at(quint32 node) const
    {
        return m_blocks[node >> BlockBits][node & (BlockSize - 1)];
    }
    Node &at(quint32 node) { return m_blocks[node >> BlockBits][node & (BlockSize - 1)]; }
    static quint16 tagOf(const char *key, quint32 length)
    {
        return length == 0 ? 0 : quint16(uchar(key[0]) | uchar(key[length - 1]) << 8);
    }
    qint64 integer(const Node &n) const { return qint64(quint64(n.b) << 32 | n.a); }
    double number(const Node &n) const;

    // For located(): each node's container and its index there (for array entries), built on
    // first use; the readers of the feed never need them.
    void index() const;

    QByteArray m_bytes; // shared with the source, never copied
    std::vector<std::unique_ptr<Node[]>> m_blocks;
    quint32 m_size = 0;
    mutable std::once_flag m_indexOnce;
    mutable std::vector<quint32> m_parents;
    mutable std::vector<quint32> m_slots;
    mutable std::once_flag m_documentOnce;
    mutable QJsonDocument m_document;
};

} // namespace Orvelle::JSON

#endif
