// The compact tree beside what it stands in for, on the generated feeds: Qt's bare token pass
// (the floor), the compact tree, the DOM builder and setContent over a QBuffer, each built and
// torn down. Per case the fastest of several runs in CPU time, and the peak memory of a fresh
// process that builds it once.
//
//   tree_bench --feeds DIR [--sizes 1000,10000,50000] [--formats rss2,atom,rdf] [--reps N]
//   tree_bench --peak FILE MODE       (child: peak RSS in kB before and after)
//   tree_bench --time FILE MODE SECONDS   (child: CPU ms and minor faults per run, after one
//                                          warm-up; orvelle_bench times its tree mode so)
//   tree_bench --markup FILE [REPS]   (Atom XHTML content written from the tree and the DOM)
//   tree_bench --domfrom FILE [REPS]  (the first domDocument() of a tree read beforehand, against
//                                      the DOM builder reading the same bytes)

#include "core/dombuilder_p.h"
#include "core/markupwriter_p.h"
#include "core/xmltree_p.h"

#include <QBuffer>
#include <QFile>
#include <QDomDocument>
#include <QStringList>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const char *const Modes[] = { "stream", "tree", "builder", "dombuf" };

double cpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

long statusKb(const char *field)
{
    FILE *status = std::fopen("/proc/self/status", "r");
    char line[256];
    long value = -1;
    const size_t length = std::strlen(field);
    while (status && std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            value = std::atol(line + length + 1);
    }
    if (status)
        std::fclose(status);
    return value;
}

// Builds one case and tears it down; the sum keeps the work from being optimised away.
quint64 run(const char *mode, const QByteArray &bytes, long *peakKb = nullptr)
{
    quint64 sum = 0;
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    if (!std::strcmp(mode, "stream")) {
        QXmlStreamReader xml(&device);
        while (!xml.atEnd()) {
            xml.readNext();
            sum += quint64(xml.tokenType()) + quint64(xml.name().size())
                + quint64(xml.text().size());
        }
    } else if (!std::strcmp(mode, "tree")) {
        const std::shared_ptr<const Orvelle::XmlTree> tree = Orvelle::XmlTree::read(bytes);
        sum = tree ? tree->elementCount() : 0;
        if (peakKb)
            *peakKb = statusKb("VmHWM");
    } else {
        QDomDocument dom;
        if (!std::strcmp(mode, "builder")) {
            Orvelle::DomBuildError error;
            sum = Orvelle::buildDomDocument(&device, &dom, &error);
        } else {
            sum = dom.setContent(&device, true);
        }
        if (peakKb)
            *peakKb = statusKb("VmHWM");
    }
    return sum;
}

int peakChild(const char *path, const char *mode)
{
    const QByteArray bytes = readFile(QString::fromLocal8Bit(path));
    const long baseline = statusKb("VmHWM");
    long peak = -1;
    run(mode, bytes, &peak);
    if (peak < 0)
        peak = statusKb("VmHWM");
    std::printf("%ld %ld\n", baseline, peak);
    return 0;
}

// The method of orvelle_bench's children: one untimed run, then runs until minSeconds of CPU
// time have passed.
int timeChild(const char *path, const char *mode, double minSeconds)
{
    const QByteArray bytes = readFile(QString::fromLocal8Bit(path));
    if (bytes.isEmpty() || run(mode, bytes) == 0)
        return 1;
    rusage before {};
    getrusage(RUSAGE_SELF, &before);
    const double start = cpuMs();
    long runs = 0;
    quint64 sum = 0;
    double elapsed = 0;
    do {
        sum += run(mode, bytes);
        ++runs;
        elapsed = cpuMs() - start;
    } while (elapsed < minSeconds * 1000.0);
    rusage after {};
    getrusage(RUSAGE_SELF, &after);
    std::printf("%.6f %.3f\n", elapsed / double(runs),
                double(after.ru_minflt - before.ru_minflt) / double(runs));
    return sum == 0;
}

double peakMb(const std::string &self, const std::string &path, const char *mode)
{
    const std::string command = "'" + self + "' --peak '" + path + "' " + mode;
    FILE *pipe = popen(command.c_str(), "r");
    long baseline = 0;
    long peak = 0;
    if (!pipe || std::fscanf(pipe, "%ld %ld", &baseline, &peak) != 2)
        peak = baseline = 0;
    if (pipe)
        pclose(pipe);
    return double(peak - baseline) / 1024.0;
}

// Every Atom content element's children written as the Atom reader writes them, from the
// tree and from its DOM, both built before the clock starts.
int markupRun(const char *path, int reps)
{
    const QByteArray bytes = readFile(QString::fromLocal8Bit(path));
    const std::shared_ptr<const Orvelle::XmlTree> tree
        = Orvelle::XmlTree::read(bytes, u"http://example.com/feed.xml"_s);
    if (!tree) {
        std::fprintf(stderr, "%s: not read\n", path);
        return 1;
    }
    const QString atom = u"http://www.w3.org/2005/Atom"_s;
    const QString base = u"http://example.com/entry/"_s;
    std::vector<Orvelle::XmlElement> contents;
    for (Orvelle::XmlElement entry = tree->documentElement().firstChildElement(atom, u"entry");
         !entry.isNull(); entry = entry.nextSiblingElement()) {
        const Orvelle::XmlElement content = entry.firstChildElement(atom, u"content");
        if (!content.isNull() && content.attribute({}, u"type") == u"xhtml"_s)
            contents.push_back(content);
    }
    std::vector<QDomElement> domContents;
    for (const Orvelle::XmlElement &content : contents)
        domContents.push_back(content.domElement());
    double bestTree = 1e18;
    double bestDom = 1e18;
    qsizetype written = 0;
    for (int rep = 0; rep < reps; ++rep) {
        double start = cpuMs();
        qsizetype sum = 0;
        for (const Orvelle::XmlElement &content : contents) {
            QString markup;
            Orvelle::appendChildMarkup(markup, content, Orvelle::NamespaceDeclarations::Written,
                                       base);
            sum += markup.size();
        }
        bestTree = std::min(bestTree, cpuMs() - start);
        start = cpuMs();
        qsizetype domSum = 0;
        for (const QDomElement &content : domContents) {
            QString markup;
            Orvelle::appendChildMarkup(markup, content, Orvelle::NamespaceDeclarations::Written,
                                       base);
            domSum += markup.size();
        }
        bestDom = std::min(bestDom, cpuMs() - start);
        if (sum != domSum)
            std::printf("(the two wrote apart: %lld against %lld)\n", qlonglong(sum),
                        qlonglong(domSum));
        written = sum;
    }
    std::printf("%-40s %7zu contents %9.1f MB written | tree %8.2f ms | dom %8.2f ms | "
                "tree/dom %.2f\n",
                path, contents.size(), double(written) * 2 / (1024.0 * 1024.0), bestTree,
                bestDom, bestTree / bestDom);
    return 0;
}

// The DOM a tree hands out on its first domDocument(), built from the tree, against the DOM
// builder's pass over the bytes (what the tree rebuilt from before), the address applied to
// both. The tree is read, and each DOM torn down, off the clock.
int domFromRun(const char *path, int reps)
{
    const QByteArray bytes = readFile(QString::fromLocal8Bit(path));
    const QString address = u"http://example.com/feed.xml"_s;
    double bestTree = 1e18;
    double bestFromTree = 1e18;
    double bestFromBytes = 1e18;
    for (int rep = 0; rep < reps; ++rep) {
        double start = cpuMs();
        std::shared_ptr<const Orvelle::XmlTree> tree = Orvelle::XmlTree::read(bytes, address);
        bestTree = std::min(bestTree, cpuMs() - start);
        if (!tree) {
            std::fprintf(stderr, "%s: not read\n", path);
            return 1;
        }
        start = cpuMs();
        QDomDocument fromTree = tree->domDocument();
        bestFromTree = std::min(bestFromTree, cpuMs() - start);
        fromTree = QDomDocument();
        tree.reset();

        start = cpuMs();
        QBuffer device;
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        QDomDocument fromBytes;
        Orvelle::DomBuildError error;
        Orvelle::buildDomDocument(&device, &fromBytes, &error);
        Orvelle::applyDocumentAddress(fromBytes, address);
        bestFromBytes = std::min(bestFromBytes, cpuMs() - start);
    }
    std::printf("%-40s | tree %8.2f ms | DOM from tree %8.2f ms | from bytes %8.2f ms | "
                "tree/bytes %.2f\n",
                path, bestTree, bestFromTree, bestFromBytes, bestFromTree / bestFromBytes);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && !std::strcmp(argv[1], "--peak"))
        return peakChild(argv[2], argv[3]);
    if (argc == 5 && !std::strcmp(argv[1], "--time"))
        return timeChild(argv[2], argv[3], std::atof(argv[4]));
    if ((argc == 3 || argc == 4) && !std::strcmp(argv[1], "--markup"))
        return markupRun(argv[2], argc == 4 ? std::atoi(argv[3]) : 5);
    if ((argc == 3 || argc == 4) && !std::strcmp(argv[1], "--domfrom"))
        return domFromRun(argv[2], argc == 4 ? std::atoi(argv[3]) : 5);
    QString feeds;
    QStringList sizes { u"1000"_s, u"10000"_s, u"50000"_s };
    QStringList formats { u"rss2"_s, u"atom"_s, u"rdf"_s };
    int reps = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        if (!std::strcmp(argv[i], "--feeds"))
            feeds = value;
        else if (!std::strcmp(argv[i], "--sizes"))
            sizes = value.split(u',');
        else if (!std::strcmp(argv[i], "--formats"))
            formats = value.split(u',');
        else if (!std::strcmp(argv[i], "--reps"))
            reps = value.toInt();
    }
    if (feeds.isEmpty()) {
        std::fprintf(stderr, "usage: %s --feeds DIR [--sizes ...] [--formats ...] [--reps N]\n",
                     argv[0]);
        return 2;
    }
    std::printf("%-6s %6s %8s | %8s %8s %8s %8s | %6s %6s %6s | %7s %7s %7s\n", "format",
                "items", "MB", "stream", "tree", "builder", "dombuf", "tree/s", "bld/s",
                "buf/s", "treeMB", "bldMB", "bufMB");
    for (const QString &format : std::as_const(formats)) {
        for (const QString &size : std::as_const(sizes)) {
            const std::string path
                = (feeds + u'/' + format + u'-' + size + u".xml"_s).toStdString();
            const QByteArray bytes = readFile(QString::fromStdString(path));
            if (bytes.isNull())
                continue;
            std::vector<double> best(std::size(Modes), 1e18);
            quint64 sum = 0;
            for (int rep = 0; rep < reps; ++rep) {
                for (size_t m = 0; m < std::size(Modes); ++m) {
                    const double start = cpuMs();
                    sum += run(Modes[m], bytes);
                    best[m] = std::min(best[m], cpuMs() - start);
                }
            }
            const double mb = double(bytes.size()) / (1024.0 * 1024.0);
            std::printf("%-6s %6s %8.1f | %8.1f %8.1f %8.1f %8.1f | %6.2f %6.2f %6.2f |"
                        " %7.1f %7.1f %7.1f\n",
                        qPrintable(format), qPrintable(size), mb, best[0], best[1], best[2],
                        best[3], best[1] / best[0], best[2] / best[0], best[3] / best[0],
                        peakMb(argv[0], path, "tree") / mb, peakMb(argv[0], path, "builder") / mb,
                        peakMb(argv[0], path, "dombuf") / mb);
            if (sum == 0)
                std::printf("(nothing read)\n");
        }
    }
    return 0;
}
