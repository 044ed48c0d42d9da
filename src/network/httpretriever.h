#ifndef ORVELLE_NETWORK_HTTPRETRIEVER_H
#define ORVELLE_NETWORK_HTTPRETRIEVER_H
#include <Orvelle/loader/dataretriever.h>
#include <Orvelle/network/orvellenetworkglobal.h>

#include <QByteArray>

#include <memory>

namespace Orvelle {
/// Fetches an http: or https: URL. Follows up to five redirects, never from https to http
/// nor to another scheme. errorCode() is the HTTP status for a status of 400 or more, a
/// RetrieverError otherwise, 0 on success. Reports from the event loop, never from inside
/// retrieveData(), and never after abort() has returned.
class ORVELLE_NETWORK_EXPORT HttpRetriever : public DataRetriever
{
    Q_OBJECT
public:
    HttpRetriever();
    ~HttpRetriever() override;

    void retrieveData(const QUrl &url) override;
    int errorCode() const override;
    void abort() override;

    /// Time allowed for the whole fetch, redirects included; 30000 ms unless set, none when
    /// 0 or less.
    void setTimeout(int msecs);
    int timeout() const;

    /// Larger bodies (after decompression) are refused with SizeLimitExceeded; 50 MiB unless set.
    void setMaximumSize(qint64 bytes);
    qint64 maximumSize() const;

    static QByteArray userAgent(); ///< "Orvelle/" and the library version

private:
    class HttpRetrieverPrivate;
    std::unique_ptr<HttpRetrieverPrivate> d;
};
} // namespace Orvelle
#endif
