#ifndef ORVELLE_RDF_VOCABINSTANCE_P_H
#define ORVELLE_RDF_VOCABINSTANCE_P_H

#include "rdf/resource_p.h"

#include <QCoreApplication>
#include <QSharedPointer>
#include <QString>

#include <atomic>
#include <mutex>

namespace Orvelle::RDF {

// The one instance of `Vocab`, made on first use and deleted with the application object.
// Parses on several threads may ask for it first at the same time: one of them builds it, the
// others wait for it; afterwards a lookup is one atomic load. A call after the clean-up
// builds a fresh instance.
template <typename Vocab> Vocab *vocabInstance()
{
    static std::atomic<Vocab *> instance { nullptr };
    static std::mutex creation;
    if (Vocab *existing = instance.load(std::memory_order_acquire))
        return existing;
    const std::lock_guard<std::mutex> lock(creation);
    if (Vocab *existing = instance.load(std::memory_order_relaxed))
        return existing;
    auto *created = new Vocab;
    instance.store(created, std::memory_order_release);
    qAddPostRoutine([] { delete instance.exchange(nullptr); });
    return created;
}

// A term node of a vocabulary: made before the vocabulary is published, never written after.
template <typename Node> QSharedPointer<Node> vocabTerm(const QString &uri)
{
    const auto node = QSharedPointer<Node>::create(uri);
    node->freeze();
    return node;
}

} // namespace Orvelle::RDF

#endif
