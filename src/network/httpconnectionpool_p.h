#ifndef ORVELLE_NETWORK_HTTPCONNECTIONPOOL_P_H
#define ORVELLE_NETWORK_HTTPCONNECTIONPOOL_P_H
//
//  W A R N I N G: not API. Internal to the OrvelleNetwork library.
//
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAbstractSocket;
class QUrl;

namespace Orvelle {

/// The connections of the retrievers' own HTTP client in one thread: at most
/// maximumPerHost() open to one origin (scheme, host and port), idle ones kept for the next
/// request to the same origin, requests beyond the limit queued in order. Each thread has
/// its own pool, so nothing here is shared between threads.
class HttpConnectionPool : public QObject
{
    Q_OBJECT
public:
    /// Gets \a socket (owned by the pool) and whether it carried an exchange before. A new
    /// socket is not connected yet: the receiver connects it to the origin.
    using Ready = std::function<void(QAbstractSocket *socket, bool reused)>;

    /// How long an idle connection is kept open.
    static constexpr int idleTimeoutMsecs = 30000;

    /// The pool of the calling thread, made on first use and deleted when the thread ends.
    static HttpConnectionPool *current();

    static int maximumPerHost();
    /// Less than 1 restores the default, 6.
    static void setMaximumPerHost(int connections);

    /// Asks for a connection to the origin of \a url; \a ready runs from the event loop once
    /// one is free. \a fresh: never an idle one (after a reused one failed). Returns a ticket
    /// for cancel().
    quint64 request(const QUrl &url, bool fresh, Ready ready);
    void cancel(quint64 ticket);

    /// \a socket carried a complete exchange and may carry the next one.
    void giveBack(QAbstractSocket *socket);
    /// \a socket is closed and forgotten: broken, or an exchange on it was cut short.
    void discard(QAbstractSocket *socket);

    ~HttpConnectionPool() override;

private:
    struct Waiter
    {
        quint64 ticket;
        bool fresh;
        bool tls;
        Ready ready;
    };
    struct Origin
    {
        QList<QAbstractSocket *> idle;
        QList<Waiter> waiting;
        int open = 0;
        bool dispatchQueued = false;
    };

    HttpConnectionPool() = default;
    void scheduleDispatch(const QString &key);
    void dispatch(const QString &key);
    void forget(QAbstractSocket *socket);
    void tidy(const QString &key);

    QHash<QString, Origin> origins;
    QHash<QAbstractSocket *, QString> originOf;
    quint64 nextTicket = 1;
};

} // namespace Orvelle
#endif
