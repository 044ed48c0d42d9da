// Throughput of parsing the feed corpus on 1, 2, 4 and 8 threads of one process, against the
// same number of separate processes, in one run. Every parse is followed by the feed's dump and
// its format document's dump, so the reading side is measured too.
//
//   orvelle_threads [--corpus DIR] [--passes N] [--counts 1,2,4,8] [--format rss|atom10|atom03|rdf]
//
// Each worker (thread or process) parses the whole corpus N times (default 3) from bytes held
// in memory; the table gives feeds per second over all workers, wall clock.
#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/core/specificdocument.h>
#include <Orvelle/model/feed.h>
#include "support/corpus.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The files of the manifest, or of one of its formats when `format` is not empty.
QList<QByteArray> readCorpus(const QString &dir, const QByteArray &format)
{
    QList<QByteArray> files;
    for (const TestSupport::CorpusFile &listed :
         TestSupport::corpusFiles(dir, QString::fromLatin1(format))) {
        QFile file(listed.filePath);
        if (file.open(QIODevice::ReadOnly))
            files.append(file.readAll());
    }
    return files;
}

// One worker's share: every file, `passes` times. The result keeps the work from being dropped.
qsizetype work(const QList<QByteArray> &files, int passes)
{
    qsizetype characters = 0;
    for (int pass = 0; pass < passes; ++pass) {
        for (const QByteArray &bytes : files) {
            Orvelle::ErrorCode error = Orvelle::Success;
            const Orvelle::FeedPtr feed = Orvelle::parse(
                Orvelle::DocumentSource(bytes, u"http://example.org/feed"_s), QString(), &error);
            if (!feed)
                continue;
            characters += feed->debugInfo().size();
            if (const Orvelle::SpecificDocumentPtr document = feed->specificDocument())
                characters += document->debugInfo().size();
        }
    }
    return characters;
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double onThreads(const QList<QByteArray> &files, int passes, int count)
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    std::vector<qsizetype> results(static_cast<size_t>(count));
    for (int t = 0; t < count; ++t)
        threads.emplace_back([&, t] { results[size_t(t)] = work(files, passes); });
    for (std::thread &thread : threads)
        thread.join();
    return seconds(start);
}

// Forked after the corpus is read, before any thread exists; each child does one share.
double onProcesses(const QList<QByteArray> &files, int passes, int count)
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> children;
    for (int p = 0; p < count; ++p) {
        const pid_t pid = fork();
        if (pid == 0) {
            work(files, passes);
            _exit(0);
        }
        if (pid < 0) {
            std::perror("fork");
            return -1;
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    return seconds(start);
}

// The parse warnings of the corpus's broken files would swamp the table.
void dropMessages(QtMsgType, const QMessageLogContext &, const QString &) { }

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(dropMessages);
    QString dir = qEnvironmentVariable("ORVELLE_CORPUS_DIR", QStringLiteral(ORVELLE_CORPUS_DIR));
    int passes = 3;
    QList<int> counts = { 1, 2, 4, 8 };
    QByteArray format;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--corpus")) {
            dir = QString::fromLocal8Bit(argv[i + 1]);
        } else if (!std::strcmp(argv[i], "--passes")) {
            passes = std::atoi(argv[i + 1]);
        } else if (!std::strcmp(argv[i], "--format")) {
            format = argv[i + 1];
        } else if (!std::strcmp(argv[i], "--counts")) {
            counts.clear();
            for (const QString &n : QString::fromLatin1(argv[i + 1]).split(u','))
                counts.append(n.toInt());
        }
    }
    const QList<QByteArray> files = readCorpus(dir, format);
    if (files.isEmpty()) {
        std::fprintf(stderr, "no corpus in %s (set ORVELLE_CORPUS_DIR or --corpus)\n",
            qPrintable(dir));
        return 1;
    }
    qint64 bytes = 0;
    for (const QByteArray &file : files)
        bytes += file.size();
    std::printf("corpus: %lld files, %.1f MB; %d passes per worker\n\n", qint64(files.size()),
        double(bytes) / 1e6, passes);

    // The processes run first, so that no thread of this process exists when they fork.
    std::vector<double> processTimes;
    for (const int n : counts)
        processTimes.push_back(onProcesses(files, passes, n));
    double single = 0;
    std::printf("| workers | threads: feeds/s | speed-up | processes: feeds/s | threads / processes |\n");
    std::printf("|---|---|---|---|---|\n");
    for (qsizetype i = 0; i < counts.size(); ++i) {
        const int n = counts.at(i);
        const double feeds = double(files.size()) * passes * n;
        const double threadRate = feeds / onThreads(files, passes, n);
        const double processRate = feeds / processTimes[size_t(i)];
        if (i == 0)
            single = threadRate / n;
        std::printf("| %d | %.0f | %.2f | %.0f | %.2f |\n", n, threadRate, threadRate / single,
            processRate, threadRate / processRate);
    }
    return 0;
}
