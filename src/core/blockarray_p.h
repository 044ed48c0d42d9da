#ifndef ORVELLE_CORE_BLOCKARRAY_P_H
#define ORVELLE_CORE_BLOCKARRAY_P_H

#include <QtGlobal>

#include <new>
#include <utility>
#include <vector>

namespace Orvelle {

// An array that grows by blocks of 2^Bits entries that never move: growing copies nothing that
// is there, a large document never holds an old and a new array at once, and an entry's
// address holds while the array lives. Entries are made as they are appended, and destroyed
// front to back, in the order they were made.
template<typename T, quint32 Bits = 12>
class BlockArray
{
public:
    static constexpr quint32 BlockSize = 1u << Bits;

    BlockArray() = default;
    BlockArray(const BlockArray &) = delete;
    BlockArray &operator=(const BlockArray &) = delete;
    ~BlockArray() { clear(); }

    quint32 size() const { return m_size; }
    T &operator[](quint32 i) { return m_blocks[i >> Bits][i & (BlockSize - 1)]; }
    const T &operator[](quint32 i) const { return m_blocks[i >> Bits][i & (BlockSize - 1)]; }

    // The new entry's number.
    quint32 append(T value)
    {
        if ((m_size & (BlockSize - 1)) == 0)
            m_blocks.push_back(static_cast<T *>(::operator new(sizeof(T) << Bits)));
        new (m_blocks.back() + (m_size & (BlockSize - 1))) T(std::move(value));
        return m_size++;
    }

    void clear()
    {
        for (quint32 i = 0; i < m_size; ++i)
            (*this)[i].~T();
        for (T *block : m_blocks)
            ::operator delete(block);
        m_blocks.clear();
        m_size = 0;
    }

    qsizetype memoryUse() const { return qsizetype(m_blocks.size() * sizeof(T)) << Bits; }

    // The entries `first` to `first + count - 1`, where they stand in one block (most runs);
    // null where they cross from one block to the next.
    const T *run(quint32 first, quint32 count) const
    {
        if (((first ^ (first + count - 1)) >> Bits) != 0)
            return nullptr;
        return m_blocks[first >> Bits] + (first & (BlockSize - 1));
    }

private:
    std::vector<T *> m_blocks;
    quint32 m_size = 0;
};

} // namespace Orvelle

#endif
