#ifndef ORVELLE_NETWORK_FILERETRIEVER_H
#define ORVELLE_NETWORK_FILERETRIEVER_H
#include <Orvelle/loader/dataretriever.h>
#include <Orvelle/network/orvellenetworkglobal.h>

#include <memory>

namespace Orvelle {
/// Reads a local file, given as a file: URL (QUrl::fromLocalFile()). Reports from the event
/// loop, never from inside retrieveData(); errorCode() is a RetrieverError.
class ORVELLE_NETWORK_EXPORT FileRetriever : public DataRetriever
{
    Q_OBJECT
public:
    FileRetriever();
    ~FileRetriever() override;

    /// Starts reading the file of \a url; a URL that is not file: fails with UnsupportedScheme.
    void retrieveData(const QUrl &url) override;
    int errorCode() const override;
    /// Stops the read: nothing is reported afterwards.
    void abort() override;

    /// Larger files are refused with SizeLimitExceeded; 50 MiB unless set.
    void setMaximumSize(qint64 bytes);
    /// The limit set with setMaximumSize().
    qint64 maximumSize() const;

private:
    class FileRetrieverPrivate;
    std::unique_ptr<FileRetrieverPrivate> d;
};
} // namespace Orvelle
#endif
