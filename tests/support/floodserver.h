#ifndef ORVELLE_TESTS_SUPPORT_FLOODSERVER_H
#define ORVELLE_TESTS_SUPPORT_FLOODSERVER_H

// The hostile peers of the HTTP tests and the network benchmark, in one place. Header-only, so
// that only what uses it needs sockets and zlib.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <thread>

namespace TestSupport {

// Sends a preamble, then filler for as long as the peer reads: the endless answers of a
// hostile server. Runs in a thread of its own so that it writes as fast as the link takes.
class FloodServer
{
public:
    FloodServer(const QByteArray &preamble, const QByteArray &filler)
        : preamble(preamble)
        , filler(filler.repeated(qMax<qsizetype>(1, 16384 / filler.size())))
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(listener, 4) != 0
            || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        port = ntohs(address.sin_port);
        thread = std::thread([this] { serve(); });
    }
    ~FloodServer()
    {
        stopping = true;
        ::shutdown(listener, SHUT_RDWR);
        if (thread.joinable())
            thread.join();
        ::close(listener);
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/flood").arg(port)); }

    std::atomic<qint64> sent { 0 };
    std::atomic<bool> peerGone { false }; // the client closed the connection

private:
    void serve()
    {
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0)
            return;
        char request[4096];
        if (::recv(client, request, sizeof request, 0) > 0 && write(client, preamble)) {
            while (!stopping && write(client, filler)) { }
        }
        peerGone = !stopping;
        ::close(client);
    }
    bool write(int client, const QByteArray &bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size() && !stopping) {
            const ssize_t n = ::send(client, bytes.constData() + done, size_t(bytes.size() - done),
                MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += n;
            sent += n;
        }
        return !stopping;
    }

    QByteArray preamble;
    QByteArray filler;
    int listener = -1;
    quint16 port = 0;
    std::atomic<bool> stopping { false };
    std::thread thread;
};

/// A field of /proc/self/status in bytes (VmRSS:, VmHWM:); -1 where there is none.
inline qint64 statusField(const char *name)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(qstrlen(name)).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// A deflate block of 1 MiB of zeros that refers to nothing before it and does not end the
// stream: repeated, it is a gzip body without end.
inline QByteArray zeroBlock()
{
    z_stream stream {};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray zeros(1024 * 1024, '\0');
    QByteArray out(int(deflateBound(&stream, uLong(zeros.size()))) + 64, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(zeros.data());
    stream.avail_in = uInt(zeros.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FULL_FLUSH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace TestSupport

#endif
