#ifndef ORVELLE_LOADER_DATARETRIEVER_H
#define ORVELLE_LOADER_DATARETRIEVER_H
#include <Orvelle/core/orvelleglobal.h>
#include <Orvelle/loader/fetchinfo.h>

#include <QObject>

class QByteArray;
class QUrl;

namespace Orvelle {
/// Fetches the bytes of one address for a Loader, by whatever means the host has.
/// After retrieveData() it emits dataRetrieved() exactly once; errorCode() is read right after
/// that signal. The loader deletes the retriever from inside the slot connected to the signal,
/// so an implementation must not touch itself after emitting.
class ORVELLE_EXPORT DataRetriever : public QObject
{
    Q_OBJECT
public:
    DataRetriever();
    ~DataRetriever() override;

    /// Starts fetching \a url; called once per retriever. Reports with dataRetrieved(), also on
    /// failure.
    virtual void retrieveData(const QUrl &url) = 0;
    virtual int errorCode() const = 0; ///< the retriever's own code; 0 means none
    /// Stops the fetch; the loader deletes the retriever right after and reports Aborted itself.
    virtual void abort() = 0;
    /// What the fetch learnt besides the bytes (final address, validators, caching hints),
    /// read with errorCode(). The default is an empty record; the loader then takes the
    /// requested address as the final one.
    virtual FetchInfo fetchInfo() const;

Q_SIGNALS:
    /// The fetch is over: \a data holds the bytes when \a success is true; on failure errorCode()
    /// says why.
    void dataRetrieved(const QByteArray &data, bool success);

private:
    Q_DISABLE_COPY(DataRetriever)
};
} // namespace Orvelle
#endif
