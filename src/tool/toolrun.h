#ifndef ORVELLE_TOOL_TOOLRUN_H
#define ORVELLE_TOOL_TOOLRUN_H

#include <Orvelle/core/parse.h>
#include <Orvelle/core/repair.h>
#include "capturingretriever.h"
#include "options.h"

#include <Orvelle/loader/fetchinfo.h>
#include <Orvelle/loader/poll.h>
#include <Orvelle/opml/outline.h>

#include <QObject>
#include <QUrl>

namespace Orvelle {
class DataRetriever;
class Loader;
} // namespace Orvelle

namespace Orvelle::Tool {

/// Exit statuses of the tool.
enum ExitStatus {
    ExitSuccess = 0,
    ExitOutputFailed = 1,
    ExitUsage = 2,
    ExitRetrieverFailed = 3,
    ExitNotAFeed = 4,
    ExitNotModified = 5,
};

/// One run of the tool: loads the source (and, with --follow, the feed a page links to),
/// prints the result and quits the application with the exit status.
class ToolRun : public QObject
{
    Q_OBJECT
public:
    /// What a run would print and its exit status, for a caller that prints it itself.
    struct Result
    {
        int status = -1;
        QByteArray output; // for stdout
        QByteArray message; // for stderr, with its line end

        // For the stream run's state and OPML output:
        FetchInfo fetchInfo; // of the last load
        bool answered = false; // the source gave an answer (a document, a 304, an HTTP error)
        QByteArray digest; // of the document read; empty when none was
        NextFetch next; // when to load it again; set with Options::stateFile
        qint64 feedInterval = 0; // what the feed read asks for itself (ttl, sy:); 0: nothing
        QList<Opml::Outline> outlines; // with OutputFormat::Opml: the feeds to list
    };

    /// With \a result, the run fills it and emits finished() instead of printing and quitting.
    explicit ToolRun(const Options &options, Result *result = nullptr);
    ~ToolRun() override;

    void start();

Q_SIGNALS:
    void finished();

private:
    void load(const QUrl &url, const QString &name);
    DataRetriever *makeRetriever(const QUrl &url) const;
    void loadingComplete(
        Orvelle::Loader *loader, const Orvelle::FeedPtr &feed, Orvelle::ErrorCode error);
    /// What a failed load told besides its code, kept past the loader.
    struct Failure
    {
        QUrl discovered;
        QString parseError;
        int parseErrorLine = 0;
        int parseErrorColumn = 0;
    };
    /// Parses the captured bytes again with --prefer and --recover.
    void reparse(Failure failure);
    void finish(const Orvelle::FeedPtr &feed, Orvelle::ErrorCode error, const Failure &failure);
    bool mayFollow(const QUrl &target) const;
    void fail(int status, const QString &message);
    /// Prints \a bytes (or hands them to the result) and ends the run with ExitSuccess.
    void succeed(const QByteArray &bytes);
    void print(const FeedPtr &feed);
    void listFeeds(const FeedPtr &feed);
    /// Fills the result's record of the load for the stream run.
    void record(int status);

    Options m_options;
    Result *m_result = nullptr;
    CapturingRetriever::Capture m_capture;
    QUrl m_url; // the address being loaded; empty for standard input
    QString m_name; // how messages name it
    bool m_followed = false;
    FetchInfo m_fetchInfo; // of the load being reported
    Repairs m_repairs; // what --recover changed in the document printed
    FeedPtr m_feed; // read by the load being reported, for the next fetch time
};

} // namespace Orvelle::Tool

#endif
