// Parse cost of generated feeds, side by side with the bare DOM build they rest on.
//
//   orvelle_bench --feeds DIR [--sizes 1000,10000] [--formats rss2,atom] [--modes dom,read]
//                 [--reps N] [--min-time SECONDS] [--no-warmup] [--no-peak] [--no-recovery]
//   orvelle_bench --time FILE MODE SECONDS warm|cold   (child: CPU ms and page faults per run)
//   orvelle_bench --peak FILE MODE                     (child: peak RSS)
//   orvelle_bench --dates [benchmark flags]   (the date readers alone, on the shapes feeds write)
//
// Modes per feed: dom (QDomDocument::setContent(QByteArray) with namespace processing, the
// yardstick; for JSON feeds QJsonDocument::fromJson), dombuf (the same over a QBuffer), stream
// (QXmlStreamReader over a QBuffer reading every token: the floor of any reader built on Qt),
// source (DocumentSource::asDomDocument, which adds the hostile-input pre-scan; asJsonDocument
// for JSON), parse (parse() to a Feed) and read (parse() plus every abstract field of the feed
// and of each item; not the additional properties). After read, specific calls the one
// DOM-handing getter of the specific document (ElementWrapper::element(); JSON::Object::object()
// for JSON Feed) and props additionalProperties() of the feed and of every item: the DOM, or
// Qt's JSON object, built on request. tree (where tree_bench stands beside this program) is the
// library's compact tree alone, timed by tree_bench in a child of its own. Recovery modes
// (left out with --no-recovery): recover (parse() in recovery mode of the same well-formed
// feed), and on a broken copy of it (an undeclared &nbsp; in every title, every item or entry
// left unclosed) broken-strict (the strict read that fails) and broken-recover (parse() in
// recovery mode).

#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/elementwrapper.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/core/parsercollection.h>
#include <Orvelle/core/specificdocument.h>
#include <Orvelle/core/tools.h>
#include <Orvelle/json/object.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/item.h>
#include "support/feedwalk.h"
#include "support/fixtures.h"

#include <QBuffer>
#include <QByteArray>
#include <QDomDocument>
#include <QJsonDocument>
#include <QString>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const char *const Modes[] = {"dom", "dombuf", "stream", "tree", "source", "parse", "read",
                             "specific", "props"};
const char *const JsonModes[] = {"dom", "source", "parse", "read", "specific", "props"};
const char *const RecoveryModes[] = {"recover", "broken-strict", "broken-recover"};

// The feed with the breakage recovery most often meets in real feeds.
QByteArray broken(QByteArray bytes)
{
    bytes.replace("<title>", "<title>&nbsp;");
    bytes.replace("</item>", "");
    bytes.replace("</entry>", "");
    return bytes;
}

QByteArray readFile(const std::string &path)
{
    const QByteArray bytes = TestSupport::readFile(QString::fromStdString(path));
    if (bytes.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return bytes;
}

// Runs one mode once. The result stays alive in `keep` so that a peak measurement sees it.
struct Kept
{
    QDomDocument dom;
    QJsonDocument json;
    Orvelle::FeedPtr feed;
    quint64 sum = 0;
};

bool isJson(const std::string &path)
{
    return path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0;
}

bool runMode(const std::string &mode, const QByteArray &bytes, Kept &keep, bool json)
{
    if (json && mode == "dom") {
        keep.json = QJsonDocument::fromJson(bytes);
        return !keep.json.isNull();
    } else if (json && mode == "source") {
        keep.json = Orvelle::DocumentSource(bytes, QString()).asJsonDocument();
        return !keep.json.isNull();
    } else if (mode == "dom") {
        return keep.dom.setContent(bytes, true);
    } else if (mode == "dombuf") {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        return keep.dom.setContent(&buffer, true);
    } else if (mode == "stream") {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QXmlStreamReader reader(&buffer);
        reader.setNamespaceProcessing(true);
        while (!reader.atEnd()) {
            reader.readNext();
            keep.sum += quint64(reader.tokenType()) + quint64(reader.name().size())
                    + quint64(reader.text().size());
        }
        return !reader.hasError();
    } else if (mode == "source") {
        keep.dom = Orvelle::DocumentSource(bytes, QString()).asDomDocument();
        return !keep.dom.isNull();
    } else if (mode == "broken-strict") {
        keep.dom = Orvelle::DocumentSource(bytes, QString()).asDomDocument();
        return keep.dom.isNull();
    } else if (mode == "recover" || mode == "broken-recover") {
        keep.feed = Orvelle::parse(
            Orvelle::DocumentSource(bytes, QString(), Orvelle::DocumentSource::Recover));
        return bool(keep.feed);
    }
    keep.feed = Orvelle::parse(Orvelle::DocumentSource(bytes, QString()));
    if (!keep.feed)
        return false;
    if (mode == "parse")
        return true;
    keep.sum = TestSupport::walkFeed(keep.feed, TestSupport::Reach::Fields).characters;
    if (mode == "specific") {
        // What a host reaching past the abstract model pays: the first DOM node handed out.
        const Orvelle::SpecificDocumentPtr document = keep.feed->specificDocument();
        if (const auto *wrapper = dynamic_cast<const Orvelle::ElementWrapper *>(document.data()))
            keep.sum += quint64(wrapper->element().tagName().size());
        else if (const auto *object = dynamic_cast<const Orvelle::JSON::Object *>(document.data()))
            keep.sum += quint64(object->object().size());
    } else if (mode == "props") {
        keep.sum += quint64(keep.feed->additionalProperties().size());
        for (const Orvelle::ItemPtr &item : keep.feed->items())
            keep.sum += quint64(item->additionalProperties().size());
    }
    return true;
}

long minorFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double cpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Child mode: one case in a process of its own, so that the heap it runs on is its own and not
// what the cases before it left. One untimed warm-up run, then runs until minTime has passed;
// prints CPU ms per run and minor page faults per run.
int timeChild(const std::string &path, const std::string &mode, double minTime, bool warmUp)
{
    const QByteArray bytes
        = mode.rfind("broken", 0) == 0 ? broken(readFile(path)) : readFile(path);
    if (warmUp) {
        Kept keep;
        if (!runMode(mode, bytes, keep, isJson(path)))
            return 1;
    }
    const long faultsBefore = minorFaults();
    const double start = cpuSeconds();
    long runs = 0;
    double elapsed = 0;
    do {
        Kept keep;
        if (!runMode(mode, bytes, keep, isJson(path)))
            return 1;
        benchmark::DoNotOptimize(keep.sum);
        benchmark::ClobberMemory();
        ++runs;
        elapsed = cpuSeconds() - start;
    } while (elapsed < minTime);
    std::printf("%.6f %.3f\n", elapsed * 1000.0 / double(runs),
                double(minorFaults() - faultsBefore) / double(runs));
    return 0;
}

struct Timing
{
    double ms = NAN;
    double faults = NAN;
};

// tree_bench, built beside this program; empty when it is not there.
std::string treeBench(const std::string &self)
{
    const std::string path = self.substr(0, self.rfind('/') + 1) + "tree_bench";
    return access(path.c_str(), X_OK) == 0 ? path : std::string();
}

Timing measureTime(const std::string &self, const std::string &path, const std::string &mode,
                   double minTime, bool warmUp)
{
    Timing result;
    // The fastest repetition is kept: on a shared machine other work only ever adds time.
    std::string command = "'" + self + "' --time '" + path + "' " + mode + " "
            + std::to_string(minTime) + (warmUp ? " warm" : " cold");
    if (mode == "tree") { // an internal class: tree_bench times it (always warmed up)
        if (treeBench(self).empty() || isJson(path))
            return result;
        command = "'" + treeBench(self) + "' --time '" + path + "' tree " + std::to_string(minTime);
    }
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    if (std::fscanf(pipe, "%lf %lf", &result.ms, &result.faults) != 2)
        result = Timing();
    pclose(pipe);
    return result;
}

long statusKb(const char *field)
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long value = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            value = std::atol(line + n + 1);
            break;
        }
    }
    std::fclose(f);
    return value;
}

// User-space instructions retired, a cost that other load on the machine does not change.
// -1 where the kernel refuses hardware counters.
int openInstructionCounter()
{
    perf_event_attr attr {};
    attr.type = PERF_TYPE_HARDWARE;
    attr.size = sizeof attr;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.disabled = 1;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    return int(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
}

int peakChild(const std::string &path, const std::string &mode)
{
    const QByteArray bytes = readFile(path);
    const long baseline = statusKb("VmHWM");
    const int counter = openInstructionCounter();
    if (counter >= 0) {
        ioctl(counter, PERF_EVENT_IOC_RESET, 0);
        ioctl(counter, PERF_EVENT_IOC_ENABLE, 0);
    }
    long peak = -1;
    bool ok = false;
    {
        Kept keep;
        ok = runMode(mode, bytes, keep, isJson(path));
        peak = statusKb("VmHWM");
    } // teardown counts, as it does in the timed loop
    long long instructions = -1;
    if (counter >= 0) {
        ioctl(counter, PERF_EVENT_IOC_DISABLE, 0);
        if (read(counter, &instructions, sizeof instructions) != sizeof instructions)
            instructions = -1;
        close(counter);
    }
    std::printf("%ld %ld %d %lld\n", baseline, peak, ok ? 1 : 0, instructions);
    return 0;
}

struct Peak
{
    long baselineKb = -1;
    long peakKb = -1;
    bool ok = false;
    long long instructions = -1;
};

// A fresh process per case: VmHWM only ever grows, so cases must not share one.
Peak measurePeak(const std::string &self, const std::string &path, const std::string &mode)
{
    Peak result;
    const std::string command = "'" + self + "' --peak '" + path + "' " + mode;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    int ok = 0;
    if (std::fscanf(pipe, "%ld %ld %d %lld", &result.baselineKb, &result.peakKb, &ok,
                    &result.instructions)
        != 4)
        result.peakKb = -1;
    result.ok = ok == 1;
    pclose(pipe);
    return result;
}

class CollectingReporter : public benchmark::ConsoleReporter
{
public:
    CollectingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) { }

    std::map<std::string, double> bestMs; // name -> fastest repetition, CPU time in the case's unit

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            std::string name = run.run_name.function_name;
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "min")
                continue;
            // A single repetition reports no aggregate: take the iteration run then.
            if (!aggregate && bestMs.count(name))
                continue;
            bestMs[name] = run.GetAdjustedCPUTime();
        }
    }
};

// On a shared machine other work only ever adds time: the fastest repetition is the best estimate.
double minimum(const std::vector<double> &v)
{
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

std::vector<std::string> splitList(const std::string &text)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos
                                                                              : comma - start);
        if (!part.empty())
            out.push_back(part);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

std::string feedPath(const std::string &dir, const std::string &format, int size)
{
    return dir + "/" + format + "-" + std::to_string(size) + (format == "json" ? ".json" : ".xml");
}

std::string caseName(const std::string &format, int size, const std::string &mode)
{
    return format + "/" + std::to_string(size) + "/" + mode;
}

// Missing values are NaN and print as "-".
std::string cell(double v, const char *fmt)
{
    if (std::isnan(v))
        return "-";
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// The shapes feeds write most, each with the hint its element uses (in the shared corpus: RFC 822
// with a numeric zone, GMT or PST; ISO 8601 with Z, an offset or milliseconds), a calendar date,
// and a few that take the general readers.
struct DateCase
{
    const char *name;
    const char16_t *text;
    Orvelle::DateFormat hint;
};

const DateCase DateCases[] = {
    {"rfc-numeric", u"Fri, 01 Mar 2024 08:00:00 +0000", Orvelle::RFCDate},
    {"rfc-gmt", u"Fri, 01 Mar 2024 08:00:00 GMT", Orvelle::RFCDate},
    {"rfc-pst", u"Tue, 01 Oct 2019 14:30:00 PST", Orvelle::RFCDate},
    {"rfc-one-digit-day", u"Tue, 1 Oct 2019 14:30:00 +0200", Orvelle::RFCDate},
    {"iso-z", u"2024-03-01T10:00:00Z", Orvelle::ISODate},
    {"iso-offset", u"2024-03-01T10:00:00-07:00", Orvelle::ISODate},
    {"iso-millis", u"2024-03-01T10:00:00.123Z", Orvelle::ISODate},
    {"iso-millis-offset", u"2024-03-01T10:00:00.007-07:00", Orvelle::ISODate},
    {"iso-date", u"2024-03-01", Orvelle::ISODate},
    {"iso-in-rfc-element", u"2024-03-01T10:00:00Z", Orvelle::RFCDate},
    // Past the fixed places: the general readers.
    {"rfc-spaced", u"\n      Wed, 03 Jan 2018 00:41:00 GMT\n    ", Orvelle::RFCDate},
    {"rfc-no-weekday", u"07 Nov 2015 12:00:00 EST", Orvelle::RFCDate},
    {"iso-space", u"2024-03-01 10:00:00 +0100", Orvelle::ISODate},
};

void benchDate(benchmark::State &state, const DateCase &c)
{
    const QString text = QString::fromUtf16(c.text);
    unsigned int sum = 0;
    for (auto _ : state) {
        sum += Orvelle::parseDate(text, c.hint);
        benchmark::DoNotOptimize(sum);
    }
    if (sum == 0)
        state.SetLabel("reads as no date");
}

int runDates(std::vector<char *> rest)
{
    for (const DateCase &c : DateCases) {
        benchmark::RegisterBenchmark((std::string("dates/") + c.name).c_str(), benchDate, c)
                ->Unit(benchmark::kNanosecond)
                ->ComputeStatistics("min", minimum)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
    }
    int restArgc = int(rest.size());
    benchmark::Initialize(&restArgc, rest.data());
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nDates: CPU ns per parseDate() call, fastest of 5 repetitions.\n");
    for (const DateCase &c : DateCases) {
        const auto it = reporter.bestMs.find(std::string("dates/") + c.name);
        std::printf("%-20s %-34s %10s\n", c.name,
                    qPrintable(QString::fromUtf16(c.text).simplified()),
                    it == reporter.bestMs.end() ? "-" : cell(it->second, "%.0f").c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--peak") == 0)
        return peakChild(argv[2], argv[3]);
    if (argc == 6 && std::strcmp(argv[1], "--time") == 0)
        return timeChild(argv[2], argv[3], std::stod(argv[4]), std::strcmp(argv[5], "warm") == 0);

    std::string feeds;
    std::vector<int> sizes = {1000, 10000, 50000};
    std::vector<std::string> formats = {"rss2", "atom", "rdf", "json"};
    std::vector<std::string> modes; // empty: every mode that applies to the format
    bool peaks = true;
    bool recovery = true;
    int repetitions = 3;
    double minTime = 0.5;
    bool warmUp = true;
    bool dates = false;
    std::vector<char *> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--dates") {
            dates = true;
        } else if (arg == "--feeds" && i + 1 < argc) {
            feeds = argv[++i];
        } else if (arg == "--sizes" && i + 1 < argc) {
            sizes.clear();
            for (const std::string &s : splitList(argv[++i]))
                sizes.push_back(std::stoi(s));
        } else if (arg == "--formats" && i + 1 < argc) {
            formats = splitList(argv[++i]);
        } else if (arg == "--modes" && i + 1 < argc) {
            modes = splitList(argv[++i]);
        } else if (arg == "--reps" && i + 1 < argc) {
            repetitions = std::max(1, std::stoi(argv[++i]));
        } else if (arg == "--min-time" && i + 1 < argc) {
            minTime = std::stod(argv[++i]);
        } else if (arg == "--no-warmup") {
            warmUp = false;
        } else if (arg == "--no-peak") {
            peaks = false;
        } else if (arg == "--no-recovery") {
            recovery = false;
        } else {
            rest.push_back(argv[i]); // benchmark flags, for --dates only
        }
    }
    if (dates)
        return runDates(rest);
    if (rest.size() > 1) {
        std::fprintf(stderr, "unknown argument %s\n", rest[1]);
        return 2;
    }
    if (feeds.empty()) {
        std::fprintf(stderr,
                     "usage: %s --feeds DIR [--sizes N,..] [--formats F,..] [--modes M,..] "
                     "[--reps N] [--min-time S] [--no-warmup] [--no-peak] [--no-recovery] | --dates\n",
                     argv[0]);
        return 2;
    }

    char selfPath[4096];
    const ssize_t n = readlink("/proc/self/exe", selfPath, sizeof selfPath - 1);
    const std::string self = n > 0 ? std::string(selfPath, size_t(n)) : std::string(argv[0]);

    struct Case
    {
        std::string format;
        int size;
        std::string mode;
        std::string path;
    };
    std::vector<Case> cases;
    std::map<std::string, double> megabytes;
    for (const std::string &format : formats) {
        for (const int size : sizes) {
            const std::string path = feedPath(feeds, format, size);
            megabytes[format + std::to_string(size)] = double(readFile(path).size()) / 1e6;
            std::vector<std::string> caseModes = modes;
            if (caseModes.empty()) {
                if (format == "json") {
                    caseModes.assign(std::begin(JsonModes), std::end(JsonModes));
                } else {
                    caseModes.assign(std::begin(Modes), std::end(Modes));
                    if (recovery) // JSON is never repaired
                        caseModes.insert(caseModes.end(), std::begin(RecoveryModes),
                                         std::end(RecoveryModes));
                }
            }
            for (const std::string &mode : caseModes)
                cases.push_back({format, size, mode, path});
        }
    }

    // Every repetition runs every case once, in an order of its own, each in a fresh process
    // with the same minimum time at every size: drifting load spreads over all cases, and no
    // case inherits the heap of the one before.
    std::map<std::string, Timing> best;
    std::mt19937 shuffler(19);
    for (int rep = 0; rep < repetitions; ++rep) {
        std::shuffle(cases.begin(), cases.end(), shuffler);
        for (const Case &c : cases) {
            const std::string name = caseName(c.format, c.size, c.mode);
            const Timing t = measureTime(self, c.path, c.mode, minTime, warmUp);
            std::fprintf(stderr, "rep %d %-20s %10.1f ms %10.0f faults\n", rep + 1, name.c_str(),
                         t.ms, t.faults);
            Timing &b = best[name];
            if (!std::isnan(t.ms) && !(b.ms <= t.ms))
                b = t;
        }
    }

    const auto time = [&](const std::string &format, int size, const std::string &mode) {
        const auto it = best.find(caseName(format, size, mode));
        return it == best.end() ? NAN : it->second.ms;
    };
    const auto faultsPerItem = [&](const std::string &format, int size, const std::string &mode) {
        const auto it = best.find(caseName(format, size, mode));
        return it == best.end() ? NAN : it->second.faults / size;
    };
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : NAN; };

    std::printf("\nTimes: CPU ms of the fastest repetition. Ratios against dom = bare\n"
                "QDomDocument::setContent(QByteArray) (JSON: QJsonDocument::fromJson); dombuf = setContent(QBuffer); stream =\n"
                "QXmlStreamReader over a QBuffer, every token; source = DocumentSource::asDomDocument\n"
                "(pre-scan + DOM); parse = parse(); read = parse() + every field; pf = minor page\n"
                "faults per item.\n");
    std::printf("%-5s %6s %6s %8s %7s %7s %7s %7s %7s %9s %8s %8s\n", "fmt", "items", "MB",
                "dom ms", "dombuf", "stream", "source", "parse", "read", "read ms", "dom pf",
                "read pf");
    for (const std::string &format : formats) {
        for (const int size : sizes) {
            const double a = time(format, size, "dom");
            const auto rel = [&](const char *mode) {
                return cell(ratio(time(format, size, mode), a), "%.2f");
            };
            std::printf("%-5s %6d %6.1f %8s %7s %7s %7s %7s %7s %9s %8s %8s\n", format.c_str(),
                        size, megabytes[format + std::to_string(size)], cell(a, "%.1f").c_str(),
                        rel("dombuf").c_str(), rel("stream").c_str(), rel("source").c_str(),
                        rel("parse").c_str(), rel("read").c_str(),
                        cell(time(format, size, "read"), "%.1f").c_str(),
                        cell(faultsPerItem(format, size, "dom"), "%.1f").c_str(),
                        cell(faultsPerItem(format, size, "read"), "%.1f").c_str());
        }
    }

    const int lo = sizes.front();
    const int hi = sizes.back();
    std::vector<std::string> growthModes = modes;
    if (growthModes.empty())
        growthModes.assign(std::begin(Modes), std::end(Modes));
    std::printf("\nPer-item cost, %d items against %d, of each case in this run; read/dom and\n"
                "read/dombuf are the library's growth net of setContent's own:\n", hi, lo);
    std::printf("%-5s", "fmt");
    for (const std::string &mode : growthModes)
        std::printf(" %7s", mode.c_str());
    std::printf(" %9s %11s\n", "read/dom", "read/dombuf");
    for (const std::string &format : formats) {
        const auto growth = [&](const std::string &mode) {
            return ratio(time(format, hi, mode) / hi, time(format, lo, mode) / lo);
        };
        std::printf("%-5s", format.c_str());
        for (const std::string &mode : growthModes)
            std::printf(" %7s", cell(growth(mode), "%.2f").c_str());
        std::printf(" %9s %11s\n", cell(ratio(growth("read"), growth("dom")), "%.2f").c_str(),
                    cell(ratio(growth("read"), growth("dombuf")), "%.2f").c_str());
    }

    // The library against the token pass, and what the first call that hands out DOM nodes costs
    // after parse() and every field: the DOM (Qt's JSON object for JSON Feed) built on request.
    std::printf("\nAgainst stream (the token pass): tree = the compact tree alone (tree_bench),\n"
                "dombuf, read = parse() + every field; specific = read + the specific document's\n"
                "element() (JSON: object()), props = read + additionalProperties() of the feed\n"
                "and every item; first = what that call adds to read, in ms and against dombuf.\n"
                "JSON Feed (json*) has no token pass: its yardstick, for both, is dom.\n");
    std::printf("%-5s %6s %6s %9s %7s %7s %7s %8s %7s %9s %7s %9s %7s\n", "fmt", "items", "MB",
                "stream ms", "tree", "dombuf", "read", "specific", "props", "1st elem", "/dombuf",
                "1st prop", "/dombuf");
    for (const std::string &format : formats) {
        for (const int size : sizes) {
            const bool json = format == "json";
            const double s = time(format, size, json ? "dom" : "stream");
            const double buf = time(format, size, json ? "dom" : "dombuf");
            const double read = time(format, size, "read");
            const double firstElement = time(format, size, "specific") - read;
            const double prop = time(format, size, "props") - read;
            const auto rel = [&](const char *mode) {
                return cell(ratio(time(format, size, mode), s), "%.2f");
            };
            std::printf("%-5s %6d %6.1f %9s %7s %7s %7s %8s %7s %9s %7s %9s %7s\n",
                        json ? "json*" : format.c_str(), size, megabytes[format + std::to_string(size)],
                        cell(s, "%.1f").c_str(), rel("tree").c_str(), rel("dombuf").c_str(),
                        rel("read").c_str(), rel("specific").c_str(), rel("props").c_str(),
                        cell(firstElement, "%.1f").c_str(), cell(ratio(firstElement, buf), "%.2f").c_str(),
                        cell(prop, "%.1f").c_str(), cell(ratio(prop, buf), "%.2f").c_str());
        }
    }

    if (recovery) {
        std::printf("\nRecovery: b = parse(), r = parse() in recovery mode, of the well-formed feed;\n"
                    "on the broken copy, s = the strict read that fails, R = parse() in recovery\n"
                    "mode; the repair pass is about R - s - source of the well-formed feed.\n");
        std::printf("%-5s %6s %7s %9s %9s %7s %9s %9s %8s %9s %8s\n", "fmt", "items", "MB",
                    "b ms", "r ms", "r/b", "s ms", "R ms", "R MB/s", "pass ms", "pass MB/s");
        for (const std::string &format : formats) {
            if (format == "json")
                continue;
            for (const int size : sizes) {
                const double mb = megabytes[format + std::to_string(size)];
                const double b = time(format, size, "parse");
                const double r = time(format, size, "recover");
                const double st = time(format, size, "broken-strict");
                const double rr = time(format, size, "broken-recover");
                const double pass = rr - st - time(format, size, "source");
                std::printf("%-5s %6d %7.1f %9s %9s %7s %9s %9s %8s %9s %8s\n", format.c_str(),
                            size, mb, cell(b, "%.1f").c_str(), cell(r, "%.1f").c_str(),
                            cell(ratio(r, b), "%.3f").c_str(), cell(st, "%.1f").c_str(),
                            cell(rr, "%.1f").c_str(), cell(mb * 1000.0 / rr, "%.0f").c_str(),
                            cell(pass, "%.1f").c_str(), cell(mb * 1000.0 / pass, "%.0f").c_str());
            }
        }
    }

    if (!peaks)
        return 0;
    std::printf("\nPeak RSS (VmHWM) in MB, one child process per case; net = minus the process\n"
                "before parsing (libraries and the file bytes); ins = user-space instructions of\n"
                "one run including teardown, which load on the machine does not change.\n");
    std::printf("%-5s %6s %7s %8s %8s %8s %8s %8s %8s %8s %8s %8s\n", "fmt", "items", "base",
                "dom", "dombuf", "read", "read/dom", "dom net", "read net", "read/dom",
                "read ins", "/dom ins");
    for (const std::string &format : formats) {
        for (const int size : sizes) {
            const std::string path = feedPath(feeds, format, size);
            const Peak pa = measurePeak(self, path, "dom");
            const Peak pbuf = measurePeak(self, path, "dombuf");
            const Peak pc = measurePeak(self, path, "read");
            const auto mb = [](const Peak &p, bool net) {
                if (!p.ok || p.peakKb < 0)
                    return double(NAN);
                return double(net ? p.peakKb - p.baselineKb : p.peakKb) / 1024.0;
            };
            const auto ins = [](const Peak &p) {
                return p.ok && p.instructions > 0 ? double(p.instructions) : double(NAN);
            };
            std::printf("%-5s %6d %7s %8s %8s %8s %8s %8s %8s %8s %8s %8s\n", format.c_str(), size,
                        cell(pa.baselineKb / 1024.0, "%.1f").c_str(),
                        cell(mb(pa, false), "%.1f").c_str(), cell(mb(pbuf, false), "%.1f").c_str(),
                        cell(mb(pc, false), "%.1f").c_str(),
                        cell(ratio(mb(pc, false), mb(pa, false)), "%.2f").c_str(),
                        cell(mb(pa, true), "%.1f").c_str(), cell(mb(pc, true), "%.1f").c_str(),
                        cell(ratio(mb(pc, true), mb(pa, true)), "%.2f").c_str(),
                        cell(ins(pc) / 1e6, "%.0fM").c_str(),
                        cell(ratio(ins(pc), ins(pa)), "%.2f").c_str());
            std::fflush(stdout);
        }
    }

    // Peaks against the input, and of the calls that build the DOM on request.
    std::printf("\nPeak net of the process before parsing, per MB of input (one child process\n"
                "per case): tree (tree_bench), dombuf, read, specific, props.\n");
    std::printf("%-5s %6s %6s %7s %7s %7s %8s %7s\n", "fmt", "items", "MB", "tree", "dombuf",
                "read", "specific", "props");
    const std::string tree = treeBench(self);
    for (const std::string &format : formats) {
        for (const int size : sizes) {
            const std::string path = feedPath(feeds, format, size);
            const double mb = megabytes[format + std::to_string(size)] / 1.048576;
            const auto perMb = [&](const Peak &p) {
                return p.ok && p.peakKb >= 0 ? double(p.peakKb - p.baselineKb) / 1024.0 / mb
                                             : double(NAN);
            };
            Peak treePeak;
            if (!tree.empty() && !isJson(path)) {
                const std::string command = "'" + tree + "' --peak '" + path + "' tree";
                if (FILE *pipe = popen(command.c_str(), "r")) {
                    treePeak.ok = std::fscanf(pipe, "%ld %ld", &treePeak.baselineKb,
                                              &treePeak.peakKb)
                            == 2;
                    pclose(pipe);
                }
            }
            const auto peakOf = [&](const char *mode) {
                if (isJson(path) && std::strcmp(mode, "dombuf") == 0)
                    return std::string("-");
                return cell(perMb(measurePeak(self, path, mode)), "%.1fx");
            };
            std::printf("%-5s %6d %6.1f %7s %7s %7s %8s %7s\n", format.c_str(), size,
                        megabytes[format + std::to_string(size)],
                        cell(perMb(treePeak), "%.1fx").c_str(), peakOf("dombuf").c_str(),
                        peakOf("read").c_str(), peakOf("specific").c_str(),
                        peakOf("props").c_str());
            std::fflush(stdout);
        }
    }
    return 0;
}
