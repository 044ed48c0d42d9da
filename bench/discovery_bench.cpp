// Cost of feed discovery (Orvelle::feedLinks) on pages of growing size, ordinary and hostile.
//   discovery_bench [--sizes 1,10,50] [--reps N]     sizes in MB of page text
// Each case runs in a child process of its own, so its peak memory is its own: CPU time of the
// fastest repetition, and the peak RSS (VmHWM) over the process with the page already built.
#include <Orvelle/loader/feedlink.h>

#include <QByteArray>
#include <QStringEncoder>
#include <QUrl>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QByteArray feedLink(
    "<link rel=\"alternate\" type=\"application/rss+xml\" title=\"Posts\" href=\"/feed/\">");

QByteArray fill(const QByteArray &unit, qsizetype bytes)
{
    return unit.repeated(std::max<qsizetype>(1, bytes / unit.size()));
}

// A blog page: a head of links and an inline script, then posts with anchors; the feed link
// stands last, so the whole page is read.
QByteArray blogPage(qsizetype bytes)
{
    const QByteArray head
        = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Notes</title>"
        + QByteArray("<link rel=\"preload\" href=\"/f.woff2\" as=\"font\" crossorigin>")
              .repeated(20)
        + "<script>var a = 1 < 2 && '<link rel=alternate>';</script>";
    const QByteArray post = "<article><h2><a href=\"/2024/05/a-post.html\" title=\"A post\">A post"
                            "</a></h2><p>Some text &amp; more text, <em>emphasis</em> and a "
                            "<a href='https://example.org/x?a=1&amp;b=2'>link</a>.</p>"
                            "<!-- a comment --></article>\n";
    return head + fill(post, bytes) + feedLink + "</body></html>";
}

struct Case
{
    const char *name;
    QByteArray (*make)(qsizetype bytes);
};

const Case cases[] = {
    { "blog page", blogPage },
    { "blog page, UTF-16",
        [](qsizetype bytes) {
            QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
            return QByteArray(encoder.encode(QString::fromUtf8(blogPage(bytes / 2))));
        } },
    { "REL=ALTERNATE spam",
        [](qsizetype bytes) { return fill("REL=ALTERNATE ", bytes) + feedLink; } },
    { "unclosed anchors", [](qsizetype bytes) { return fill("<A x", bytes) + feedLink; } },
    { "feed-like anchors",
        [](qsizetype bytes) { return fill("<a href=\"/f.rss\">f</a>", bytes); } },
    { "one tag, many attributes",
        [](qsizetype bytes) { return "<link " + fill("rel=alternate ", bytes) + ">" + feedLink; } },
    { "dashes in a comment",
        [](qsizetype bytes) { return "<!--" + fill("-", bytes) + "-->" + feedLink; } },
    { "script of end-tag starts",
        [](qsizetype bytes) {
            return "<script>" + fill("</scrip", bytes) + "</script>" + feedLink;
        } },
};

double cpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

long peakKb()
{
    std::FILE *status = std::fopen("/proc/self/status", "r");
    char line[256];
    long kb = 0;
    while (status && std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
            break;
    }
    if (status)
        std::fclose(status);
    return kb;
}

// Building the page peaks higher than reading it: start the count afresh.
void resetPeak()
{
    if (std::FILE *refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

// Runs one case in a child; prints one table row.
void runCase(const Case &c, int megabytes, int repetitions)
{
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (pid > 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        return;
    }
    const QByteArray page = c.make(qsizetype(megabytes) * 1024 * 1024);
    resetPeak();
    const long before = peakKb();
    const QUrl url(u"https://example.com/blog/"_s);
    double best = 1e30;
    qsizetype found = 0;
    for (int i = 0; i < repetitions; ++i) {
        const double start = cpuSeconds();
        found = Orvelle::feedLinks(page, url).size();
        best = std::min(best, cpuSeconds() - start);
    }
    const long after = peakKb();
    std::printf("%-26s %6.1f %10.1f %9.1f %10.1f %8lld\n", c.name, page.size() / 1048576.0,
        best * 1000.0, page.size() / 1048576.0 / best, (after - before) / 1024.0,
        static_cast<long long>(found));
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<int> sizes = { 1, 10, 50 };
    int repetitions = 3;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--sizes") && i + 1 < argc) {
            sizes.clear();
            for (char *s = std::strtok(argv[++i], ","); s; s = std::strtok(nullptr, ","))
                sizes.push_back(std::max(1, std::atoi(s)));
        } else if (!std::strcmp(argv[i], "--reps") && i + 1 < argc) {
            repetitions = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--sizes 1,10,50] [--reps N]\n", argv[0]);
            return 2;
        }
    }
    std::printf(
        "%-26s %6s %10s %9s %10s %8s\n", "page", "MB", "CPU ms", "MB/s", "peak+ MB", "feeds");
    for (const Case &c : cases) {
        for (const int mb : sizes)
            runCase(c, mb, repetitions);
    }
    return 0;
}
