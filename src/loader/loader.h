#ifndef ORVELLE_LOADER_LOADER_H
#define ORVELLE_LOADER_LOADER_H
#include <Orvelle/core/parse.h>
#include <Orvelle/core/orvelleglobal.h>
#include <Orvelle/loader/fetchinfo.h>
#include <Orvelle/model/feed.h> // the signal carries a FeedPtr: connecting needs the complete type

#include <QObject>

#include <memory>

class QByteArray;
class QUrl;

namespace Orvelle {
class DataRetriever;

/// Fetches an address through a DataRetriever, parses the bytes and reports the outcome once
/// with loadingComplete(); it deletes itself right after that signal. Call the accessors from a
/// slot directly connected to the signal: afterwards the loader is gone.
/// Like any QObject it belongs to the thread that created it: call it from that thread, whose
/// event loop delivers the retriever's signal; loaders in different threads are independent.
class ORVELLE_EXPORT Loader : public QObject
{
    Q_OBJECT
public:
    static Loader *create();
    /// create(), then connects loadingComplete() to \a slot (made with SLOT()) of \a object.
    static Loader *create(QObject *object, const char *slot);
    ~Loader() override;

    /// Takes ownership of \a retriever and starts fetching \a url. Ignored while a load is in
    /// progress and for a null retriever; the retriever then stays the caller's.
    void loadFrom(const QUrl &url, DataRetriever *retriever);

    ErrorCode errorCode() const; ///< the reported outcome, Success before the report
    int retrieverError() const; ///< the retriever's own code, 0 before it reported
    /// A feed address found in bytes that did not parse as a feed; empty otherwise.
    QUrl discoveredFeedURL() const;
    /// What the retriever learnt about the fetch (final address, permanent redirect,
    /// validators, caching hints), read when it reported; the final address is the requested
    /// one unless the retriever tells another. Empty before the retriever reported.
    FetchInfo fetchInfo() const;

    /// Stops the load, if any, and reports Aborted; the loader is deleted on return.
    void abort();

Q_SIGNALS:
    void loadingComplete(Orvelle::Loader *loader, Orvelle::FeedPtr feed, Orvelle::ErrorCode error);

private Q_SLOTS:
    void slotRetrieverDone(const QByteArray &data, bool success);

private:
    Loader();
    Q_DISABLE_COPY(Loader)
    void report(const FeedPtr &feed, ErrorCode outcome);

    class LoaderPrivate;
    std::unique_ptr<LoaderPrivate> d;
};
} // namespace Orvelle
#endif
