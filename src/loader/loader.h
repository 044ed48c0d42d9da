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
/// with loadingComplete(); it deletes itself with deleteLater(), when its thread's event loop
/// next runs deferred deletions. So a slot may read the accessors or delete the loader itself,
/// and a queued connection within the thread delivers a live loader. A receiver in another
/// thread finds it alive only while the loader's thread has not returned to its event loop.
/// Like any QObject it belongs to the thread that created it: call it from that thread, whose
/// event loop delivers the retriever's signal; loaders in different threads are independent.
class ORVELLE_EXPORT Loader : public QObject
{
    Q_OBJECT
public:
    /// A new loader, owned by nobody: it deletes itself after reporting (see the class text).
    static Loader *create();
    /// create(), then connects loadingComplete() to \a slot (made with SLOT()) of \a object.
    static Loader *create(QObject *object, const char *slot);
    ~Loader() override;

    /// Takes ownership of \a retriever and starts fetching \a url. Ignored while a load is in
    /// progress or after the loader has reported; the retriever then stays the caller's. A
    /// null \a retriever is reported at once as RetrieverFailed, with retrieverError() 0.
    void loadFrom(const QUrl &url, DataRetriever *retriever);

    ErrorCode errorCode() const; ///< the reported outcome, Success before the report
    int retrieverError() const; ///< the retriever's own code, 0 before it reported
    /// A feed address found in bytes that did not parse as a feed; empty otherwise.
    QUrl discoveredFeedURL() const;
    /// What the retriever learnt about the fetch (final address, permanent redirect,
    /// validators, caching hints), read when it reported; the final address is the requested
    /// one unless the retriever tells another. Empty before the retriever reported.
    FetchInfo fetchInfo() const;
    /// For a load that ended in NotWellFormedXml, why and where the bytes could not be read:
    /// DocumentSource::errorString(), errorLine() and errorColumn() of this load's own parse.
    /// A null string and 0 for any other outcome.
    QString parseErrorString() const;
    int parseErrorLine() const; ///< see parseErrorString()
    int parseErrorColumn() const; ///< see parseErrorString()

    /// Stops the load, if any, and reports Aborted; the loader then deletes itself later.
    void abort();

Q_SIGNALS:
    /// Emitted once with the outcome: \a feed is null unless \a error is Success. \a loader is the
    /// sender.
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
