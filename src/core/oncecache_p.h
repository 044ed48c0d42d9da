#ifndef ORVELLE_CORE_ONCECACHE_P_H
#define ORVELLE_CORE_ONCECACHE_P_H

#include <atomic>
#include <utility>

namespace Orvelle {

// A value computed on first use and kept in a record that several threads may read at once
// (one Feed read from a thread pool). The computations cached this way are pure functions of
// the document, so a thread that finds another one filling the cache computes the value
// itself instead of waiting, and no lock is needed.
template<typename T>
class OnceCache
{
public:
    OnceCache() = default;
    /// A cache that is filled already.
    explicit OnceCache(T value)
        : m_value(std::move(value))
        , m_state(Ready)
    {
    }
    OnceCache(const OnceCache &other)
    {
        if (other.m_state.load(std::memory_order_acquire) == Ready) {
            m_value = other.m_value;
            m_state.store(Ready, std::memory_order_relaxed);
        }
    }
    OnceCache &operator=(const OnceCache &other)
    {
        if (this != &other) {
            const bool ready = other.m_state.load(std::memory_order_acquire) == Ready;
            m_value = ready ? other.m_value : T();
            m_state.store(ready ? Ready : Empty, std::memory_order_release);
        }
        return *this;
    }

    template<typename Compute>
    T get(Compute &&compute)
    {
        if (m_state.load(std::memory_order_acquire) == Ready)
            return m_value;
        int expected = Empty;
        if (!m_state.compare_exchange_strong(expected, Busy, std::memory_order_acquire)) {
            if (expected == Ready)
                return m_value;
            return compute(); // another thread is filling it
        }
        m_value = compute();
        m_state.store(Ready, std::memory_order_release);
        return m_value;
    }

private:
    enum State { Empty, Busy, Ready };
    T m_value = T();
    std::atomic<int> m_state { Empty };
};

// A larger value built on first use and then only read, handed out by reference: copying it
// out on every use, as OnceCache does, would cost more than building it. Threads that race
// each build one; the first to publish wins and the others drop theirs.
template<typename T>
class OncePointer
{
public:
    OncePointer() = default;
    OncePointer(const OncePointer &) = delete;
    OncePointer &operator=(const OncePointer &) = delete;
    ~OncePointer() { delete m_value.load(std::memory_order_acquire); }

    template<typename Build>
    const T &get(Build &&build) const
    {
        if (const T *value = m_value.load(std::memory_order_acquire))
            return *value;
        T *built = new T(build());
        T *expected = nullptr;
        if (m_value.compare_exchange_strong(expected, built, std::memory_order_acq_rel,
                                            std::memory_order_acquire))
            return *built;
        delete built;
        return *expected;
    }

private:
    mutable std::atomic<T *> m_value { nullptr };
};

} // namespace Orvelle

#endif
