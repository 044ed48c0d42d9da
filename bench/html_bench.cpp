// Sanitising the HTML of a feed against parsing and reading it: the goal is that showing every
// item safely costs no more than reading the feed did.
//   html_bench FEEDS-DIR [--size N] [--reps N]     reads FEEDS-DIR/{rss2,atom,rdf}-N.xml, json-N.json
// Per format: the fastest of the repetitions for parse + every field read (what the main
// benchmark's read case does), and for Html::sanitize() of every HTML field (the feed's title and
// description, each item's title, description and content against its content base).
#include "support/feedwalk.h"

#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/html/sanitize.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/item.h>

#include <QFile>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Field
{
    QString html;
    QUrl base;
};

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FEEDS-DIR [--size N] [--reps N]\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    int size = 10000;
    int reps = 3;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--size") == 0)
            size = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--reps") == 0)
            reps = std::max(1, std::atoi(argv[i + 1]));
    }
    std::printf("HTML sanitising, %d items, fastest of %d:\n", size, reps);
    std::printf("%-6s %8s %10s %14s %12s %7s\n", "format", "fields", "MB html", "parse+read ms",
                "sanitize ms", "ratio");
    for (const char *format : {"rss2", "atom", "rdf", "json"}) {
        const QString name = u"%1/%2-%3.%4"_s.arg(dir, QLatin1String(format), QString::number(size),
                                                 format == std::string_view("json") ? u"json"_s : u"xml"_s);
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            std::printf("%-6s (no %s)\n", format, qPrintable(name));
            continue;
        }
        const QByteArray bytes = file.readAll();
        double read = 1e30;
        std::vector<Field> fields;
        for (int r = 0; r < reps; ++r) {
            const auto start = std::chrono::steady_clock::now();
            const Orvelle::FeedPtr feed = Orvelle::parse(Orvelle::DocumentSource(bytes, QString()));
            const TestSupport::WalkResult walked = TestSupport::walkFeed(feed, TestSupport::Reach::Fields);
            read = std::min(read, seconds(start));
            if (!walked.problem.isNull() || !feed)
                return 1;
            if (r == 0) {
                fields.push_back({feed->title(), QUrl()});
                fields.push_back({feed->description(), QUrl()});
                for (const Orvelle::ItemPtr &item : feed->items()) {
                    const QUrl base = Orvelle::Html::contentBase(item);
                    for (const QString &html : {item->title(), item->description(), item->content()}) {
                        if (!html.isEmpty())
                            fields.push_back({html, base});
                    }
                }
            }
        }
        qsizetype characters = 0;
        for (const Field &field : fields)
            characters += field.html.size();
        double sanitizing = 1e30;
        qsizetype written = 0;
        for (int r = 0; r < reps; ++r) {
            const auto start = std::chrono::steady_clock::now();
            written = 0;
            for (const Field &field : fields)
                written += Orvelle::Html::sanitize(field.html, field.base).size();
            sanitizing = std::min(sanitizing, seconds(start));
        }
        std::printf("%-6s %8zu %10.1f %14.0f %12.0f %7.2f\n", format, fields.size(),
                    double(characters) / 1e6, read * 1e3, sanitizing * 1e3, sanitizing / read);
        if (written == 0)
            return 1;
    }
    return 0;
}
