// What the HTTP retriever costs against hostile servers and under many fetches at once.
//   network_bench [--reps N]
// Hostile answers: a server on 127.0.0.1 that sends a preamble, then filler for as long as the
// client reads; each case runs in a child process of its own (network_bench --case NAME MODE),
// which prints the time from retrieveData() to the report and the growth of its peak RSS.
// Many fetches: 200 retrievers started at once against one server in this process, over the
// retriever's own connection (with its connection limit) and through a QNetworkAccessManager:
// wall time and the connections the server accepted.
#include <Orvelle/network/httpretriever.h>
#include <Orvelle/network/retrievererror.h>
#include "support/floodserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using TestSupport::FloodServer;
using TestSupport::statusField;
using TestSupport::zeroBlock;

namespace {

// Passed to setMaximumSize() in each child: 8 * 1024 * 1024 = 8388608 bytes. The heading prints
// cap >> 20, here 8, so keep this a whole number of MiB or the heading rounds it down.
constexpr qint64 cap = 8 * 1024 * 1024;

// The name crosses to the child as one word of a shell command and runCase() takes the first
// match, so names must be unique and free of spaces and shell characters.
struct HostileCase
{
    const char *name;
    QByteArray preamble;
    QByteArray filler;
    bool manager; // also through a host manager (not for endless heads: Qt reads those)
};

// Parent and child each build this list, and just the name passes between them. Lengths inside the
// data must agree: the chunk header 1000 is hexadecimal for the 4096 bytes that follow it. The
// gzip header gives its length of 10 explicitly because it holds zero bytes, at which a plain C
// string would end.
std::vector<HostileCase> hostileCases()
{
    return {
        { "endless-header-line", "HTTP/1.1 200 OK\r\nX-Long: ", "a", false },
        { "endless-header-list", "HTTP/1.1 200 OK\r\n", "X-Some: thing\r\n", false },
        { "endless-200-body", "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n\r\n<rss>", "<x/>",
            true },
        { "endless-chunked-body", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
            "1000\r\n" + QByteArray(4096, 'x') + "\r\n", true },
        { "endless-500-body", "HTTP/1.1 500 Broken\r\n\r\n", "error ", true },
        { "endless-redirect-body", "HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1/\r\n\r\n",
            "moved ", true },
        { "endless-gzip-body",
            "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n"
                + QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10),
            zeroBlock(), true },
    };
}

// The child: one hostile case, "milliseconds peak-growth-KiB code".
int runCase(int argc, char **argv, const char *name, bool manager)
{
    QCoreApplication app(argc, argv);
    // Keeps the loopback connection direct, so the timing has no proxy in it.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    for (const HostileCase &c : hostileCases()) {
        if (std::strcmp(c.name, name) != 0)
            continue;
        // Made in both modes and before the memory reading, so constructing it does not count as
        // growth. It also outlives the retriever that may use it, being declared first.
        QNetworkAccessManager host;
        QFile clear(u"/proc/self/clear_refs"_s);
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        // QFile buffers the write, so the kernel resets the peak to the current RSS at this close.
        // Without it the reset could come after the measurement and the peak would still include
        // start-up.
        clear.close();
        // The baseline is current RSS, while the reading at the end is the high-water mark. The
        // flood server starts after this line, so what it allocates in this process counts as
        // growth too.
        const qint64 before = statusField("VmRSS:");
        FloodServer flood(c.preamble, c.filler);
        Orvelle::HttpRetriever retriever;
        retriever.setMaximumSize(cap);
        if (manager)
            retriever.setNetworkAccessManager(&host);
        QElapsedTimer clock;
        // Stays -1 when the timeout below ends the loop before the retriever reports, and is
        // printed as such.
        qint64 elapsed = -1;
        QObject::connect(&retriever, &Orvelle::DataRetriever::dataRetrieved, &app, [&] {
            elapsed = clock.elapsed();
            app.quit();
        });
        QTimer::singleShot(60000, &app, &QCoreApplication::quit);
        clock.start();
        retriever.retrieveData(flood.url());
        app.exec();
        const qint64 peak = statusField("VmHWM:");
        // The parent scans exactly these three numbers in this order, so nothing else may go to
        // standard output in the child.
        std::printf("%lld %lld %d\n", static_cast<long long>(elapsed),
            static_cast<long long>((peak - before) / 1024), retriever.errorCode());
        return 0;
    }
    // An unknown name prints nothing, which the parent sees as a failed scan.
    return 2;
}

// A keep-alive HTTP/1.1 server that answers every request with the same body.
class FeedServer : public QObject
{
public:
    explicit FeedServer(bool keepAlive)
        : keepAlive(keepAlive)
    {
        body = "<rss version=\"2.0\"><channel><title>Bench</title>"
            + QByteArray("<item><title>An item</title><link>http://example.org/a</link></item>")
                  .repeated(100)
            + "</channel></rss>";
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
        // Has to precede listen() to take effect. With 200 clients starting at once, a queue this
        // short makes the number of simultaneous connects matter.
        server.setListenBacklogSize(8);
        // Port 0 lets the system pick a free one; url() reads it back through serverPort().
        server.listen(QHostAddress::LocalHost, 0);
    }
    QUrl url() const { return QUrl(u"http://127.0.0.1:%1/feed.xml"_s.arg(server.serverPort())); }
    // Counts accepted TCP connections, not requests, so reuse under keep-alive shows as a number
    // below the fetch count.
    int connections = 0;
    QByteArray body;

private:
    // A request may arrive in pieces or several may arrive together, so bytes collect per socket
    // until a blank line completes a head.
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = buffers[socket];
        buffer += socket->readAll();
        qsizetype end;
        // A blank line is taken as the end of a request, which holds for requests without a body.
        // For "GET / HTTP/1.1" and a blank line, end is 14 and 18 bytes are removed; the rest
        // stays for the next round.
        while ((end = buffer.indexOf("\r\n\r\n")) >= 0) {
            buffer.remove(0, end + 4);
            const QByteArray close = keepAlive ? "" : "Connection: close\r\n";
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\nContent-Length: "
                + QByteArray::number(body.size()) + "\r\n" + close + "\r\n" + body);
            if (!keepAlive) {
                // Removing the entry leaves the reference buffer dangling, so the function must
                // return without touching it again. disconnectFromHost() still sends the pending
                // answer before closing.
                buffers.remove(socket);
                socket->disconnectFromHost();
                return;
            }
        }
    }

    QTcpServer server;
    QHash<QTcpSocket *, QByteArray> buffers;
    bool keepAlive;
};

struct ManyResult
{
    qint64 msecs = 0;
    int succeeded = 0;
    int connections = 0;
};

// Server and clients share this thread and its event loop, so the wall time includes the server's
// own work.
ManyResult manyFetches(int count, bool keepAlive, int limit, bool manager)
{
    FeedServer server(keepAlive);
    QNetworkAccessManager host;
    Orvelle::HttpRetriever::setMaximumConnectionsPerHost(limit);
    // Holds the retrievers until the function ends. Declared after the server and the manager,
    // they are destroyed before both.
    std::vector<std::unique_ptr<Orvelle::HttpRetriever>> retrievers;
    ManyResult result;
    int reported = 0;
    // Context object of the callbacks and the timeout. Being destroyed before the counters, it
    // disconnects them before the locals they capture go away, and a leftover timer cannot fire
    // into a later run.
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        retrievers.push_back(std::make_unique<Orvelle::HttpRetriever>());
        Orvelle::HttpRetriever *retriever = retrievers.back().get();
        if (manager)
            retriever->setNetworkAccessManager(&host);
        QObject::connect(retriever, &Orvelle::DataRetriever::dataRetrieved, &loop,
            [&](const QByteArray &data, bool success) {
                // A fetch succeeds when it reports success and its bytes equal the served body.
                // Failures still advance reported, so they do not hold up the loop until the
                // timeout.
                result.succeeded += success && data == server.body;
                if (++reported == count)
                    loop.quit();
            });
        retriever->retrieveData(server.url());
    }
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    result.msecs = clock.elapsed();
    result.connections = server.connections;
    // The limit is a static setting shared by the whole process; putting it back to 0 keeps this
    // run's value from leaking past it.
    Orvelle::HttpRetriever::setMaximumConnectionsPerHost(0);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before any output, since the child's standard output is its result. A mode other
    // than "manager" means the retriever's own connection.
    if (argc == 4 && std::strcmp(argv[1], "--case") == 0)
        return runCase(argc, argv, argv[2], std::strcmp(argv[3], "manager") == 0);
    int reps = 3;
    if (argc == 3 && std::strcmp(argv[1], "--reps") == 0)
        reps = std::max(1, std::atoi(argv[2]));

    std::printf("Hostile answers, cap %lld MiB, slowest of %d runs:\n\n", cap >> 20, reps);
    std::printf("| case | connection | decided in (ms) | peak RSS growth (MiB) | code |\n");
    std::printf("|---|---|---:|---:|---:|\n");
    for (const HostileCase &c : hostileCases()) {
        for (const bool manager : { false, true }) {
            if (manager && !c.manager)
                continue;
            // Remains -1 if no run reported a time, whether the child failed or timed out.
            long long slowest = -1;
            long long peak = -1;
            int code = 0;
            for (int rep = 0; rep < reps; ++rep) {
                const QByteArray command = QByteArray(argv[0]) + " --case " + c.name
                    + (manager ? " manager" : " own");
                FILE *child = ::popen(command.constData(), "r");
                long long ms = -1;
                long long kib = -1;
                if (child) {
                    if (std::fscanf(child, "%lld %lld %d", &ms, &kib, &code) != 3)
                        ms = -1;
                    ::pclose(child);
                }
                // Time and memory are maximised separately, so one row can combine two different
                // runs. The code is the last one scanned.
                slowest = std::max(slowest, ms);
                peak = std::max(peak, kib);
            }
            std::printf("| %s | %s | %lld | %.1f | %d |\n", c.name,
                manager ? "host manager" : "own", slowest, double(peak) / 1024.0, code);
        }
    }

    // Created here because the parent needs an event loop from this point on; the children above
    // made their own.
    QCoreApplication app(argc, argv);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    constexpr int count = 200;
    std::printf("\n%d fetches started at once against one server (listen backlog 8), "
                "best of %d runs:\n\n", count, reps);
    std::printf("| server | client | wall time (ms) | succeeded | connections |\n");
    std::printf("|---|---|---:|---:|---:|\n");
    struct Run
    {
        const char *server;
        const char *client;
        bool keepAlive;
        int limit;
        bool manager;
    };
    const Run runs[] = {
        { "keep-alive", "own, 6 per host", true, 6, false },
        { "keep-alive", "own, 1 per host", true, 1, false },
        { "keep-alive", "host manager", true, 0, true },
        { "closes each", "own, 6 per host", false, 6, false },
        { "closes each", "host manager", false, 0, true },
    };
    for (const Run &run : runs) {
        ManyResult best;
        // Marks that no run is stored yet, so the first result is taken whatever its time.
        best.msecs = -1;
        for (int rep = 0; rep < reps; ++rep) {
            const ManyResult r = manyFetches(count, run.keepAlive, run.limit, run.manager);
            // Copies the whole result, so the succeeded and connections columns belong to the same
            // run as the printed time.
            if (best.msecs < 0 || r.msecs < best.msecs)
                best = r;
        }
        std::printf("| %s | %s | %lld | %d | %d |\n", run.server, run.client,
            static_cast<long long>(best.msecs), best.succeeded, best.connections);
    }
    return 0;
}
