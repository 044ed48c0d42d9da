#include "network/httpconnectionpool_p.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>
#if QT_CONFIG(ssl)
#include <QSslSocket>
#endif

#include <atomic>

using namespace Qt::StringLiterals;

namespace Orvelle {

namespace {

constexpr int defaultMaximumPerHost = 6;
std::atomic<int> maximumConnections { defaultMaximumPerHost };

QString originKey(const QUrl &url)
{
    const bool tls = url.scheme() == "https"_L1;
    return url.scheme() + "://"_L1 + url.host(QUrl::FullyEncoded) + u':'
        + QString::number(url.port(tls ? 443 : 80));
}

// Owns the pool of one thread; also deletes it at the end of a thread that Qt did not start.
struct PoolHolder
{
    HttpConnectionPool *pool = nullptr;
    ~PoolHolder() { delete pool; }
};
thread_local PoolHolder threadPool;

void dropThreadPool()
{
    delete threadPool.pool;
    threadPool.pool = nullptr;
}

} // namespace

HttpConnectionPool *HttpConnectionPool::current()
{
    if (!threadPool.pool) {
        threadPool.pool = new HttpConnectionPool;
        // Sockets must go while their thread still has its event dispatcher: before the
        // application object of the main thread, at finished() of any other.
        QThread *thread = QThread::currentThread();
        const QCoreApplication *app = QCoreApplication::instance();
        if (app && app->thread() == thread)
            qAddPostRoutine(dropThreadPool);
        else
            connect(thread, &QThread::finished, threadPool.pool, dropThreadPool,
                Qt::DirectConnection);
    }
    return threadPool.pool;
}

HttpConnectionPool::~HttpConnectionPool()
{
    // The sockets are children of the pool; their exchanges learn of it through destroyed().
    for (QAbstractSocket *socket : originOf.keys())
        disconnect(socket, nullptr, this, nullptr);
}

int HttpConnectionPool::maximumPerHost()
{
    return maximumConnections.load(std::memory_order_relaxed);
}

void HttpConnectionPool::setMaximumPerHost(int connections)
{
    maximumConnections.store(connections < 1 ? defaultMaximumPerHost : connections,
        std::memory_order_relaxed);
}

quint64 HttpConnectionPool::request(const QUrl &url, bool fresh, Ready ready)
{
    const QString key = originKey(url);
    const quint64 ticket = nextTicket++;
    origins[key].waiting.append({ ticket, fresh, url.scheme() == "https"_L1, std::move(ready) });
    scheduleDispatch(key);
    return ticket;
}

void HttpConnectionPool::cancel(quint64 ticket)
{
    for (auto it = origins.begin(); it != origins.end(); ++it) {
        if (it->waiting.removeIf([ticket](const Waiter &w) { return w.ticket == ticket; })) {
            tidy(QString(it.key())); // a copy: tidy() may erase the key it names
            return;
        }
    }
}

void HttpConnectionPool::giveBack(QAbstractSocket *socket)
{
    const auto it = originOf.constFind(socket);
    if (it == originOf.constEnd())
        return;
    if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesAvailable() > 0) {
        discard(socket);
        return;
    }
    const QString key = *it;
    // An idle connection that the server closes, or talks on unasked, is of no more use.
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { discard(socket); });
    connect(socket, &QIODevice::readyRead, this, [this, socket] { discard(socket); });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket] { discard(socket); });
    auto *timer = new QTimer(socket);
    timer->setObjectName(u"idle"_s);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, socket] { discard(socket); });
    timer->start(idleTimeoutMsecs);
    origins[key].idle.append(socket);
    scheduleDispatch(key);
}

void HttpConnectionPool::discard(QAbstractSocket *socket)
{
    const auto it = originOf.constFind(socket);
    if (it == originOf.constEnd())
        return;
    const QString key = *it;
    forget(socket);
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
    scheduleDispatch(key);
}

void HttpConnectionPool::forget(QAbstractSocket *socket)
{
    const QString key = originOf.take(socket);
    const auto it = origins.find(key);
    if (it == origins.end())
        return;
    it->idle.removeOne(socket);
    --it->open;
    tidy(key);
}

// A reader visits thousands of hosts: an origin with nothing open or waiting is forgotten.
void HttpConnectionPool::tidy(const QString &key)
{
    const auto it = origins.find(key);
    if (it != origins.end() && it->open == 0 && it->waiting.isEmpty() && !it->dispatchQueued)
        origins.erase(it);
}

void HttpConnectionPool::scheduleDispatch(const QString &key)
{
    const auto it = origins.find(key);
    if (it == origins.end() || it->dispatchQueued || it->waiting.isEmpty())
        return;
    it->dispatchQueued = true;
    // From the event loop: a receiver is never called back from inside its own request.
    QMetaObject::invokeMethod(this, [this, key] { dispatch(key); }, Qt::QueuedConnection);
}

void HttpConnectionPool::dispatch(const QString &key)
{
    if (const auto it = origins.find(key); it != origins.end())
        it->dispatchQueued = false;
    for (;;) {
        // Looked up again each turn: ready() may ask for more and rehash the table.
        const auto it = origins.find(key);
        if (it == origins.end())
            return;
        Origin &origin = *it;
        if (origin.waiting.isEmpty()) {
            tidy(key);
            return;
        }
        const bool fresh = origin.waiting.constFirst().fresh;
        QAbstractSocket *socket = nullptr;
        bool reused = false;
        if (!fresh && !origin.idle.isEmpty()) {
            socket = origin.idle.constFirst();
            if (socket->state() != QAbstractSocket::ConnectedState) {
                discard(socket);
                continue;
            }
            origin.idle.removeFirst();
            disconnect(socket, nullptr, this, nullptr);
            delete socket->findChild<QTimer *>(u"idle"_s, Qt::FindDirectChildrenOnly);
            reused = true;
        } else if (origin.open < maximumPerHost()) {
#if QT_CONFIG(ssl)
            if (origin.waiting.constFirst().tls)
                socket = new QSslSocket(this);
#endif
            if (!socket)
                socket = new QTcpSocket(this);
            ++origin.open;
            originOf.insert(socket, key);
        } else if (fresh && !origin.idle.isEmpty()) {
            // At the limit: close an idle connection to make room for the fresh one.
            discard(origin.idle.constFirst());
            continue;
        } else {
            return; // at the limit: the next giveBack() or discard() dispatches again
        }
        const Waiter waiter = origin.waiting.takeFirst();
        waiter.ready(socket, reused);
    }
}

} // namespace Orvelle
