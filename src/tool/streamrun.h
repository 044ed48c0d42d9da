#ifndef ORVELLE_TOOL_STREAMRUN_H
#define ORVELLE_TOOL_STREAMRUN_H

#include "options.h"
#include "sourcelist.h"
#include "state.h"
#include "toolrun.h"

#include <Orvelle/opml/document.h>

#include <QHash>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class QThread;

namespace Orvelle::Tool {

/// Sources from a list (arguments, a file read as it is consumed, an OPML file), --jobs of
/// them loaded at once, with the --state file and one OPML document for all. Results are
/// printed in list order as soon as all before them are in; at most a few per job wait to be
/// printed, so a list of any length runs in bounded memory, and a slow source holds back only
/// the lines after it.
class StreamRun : public QObject
{
    Q_OBJECT
public:
    explicit StreamRun(const Options &options);
    ~StreamRun() override;

    void start();

private:
    struct Entry
    {
        ListedSource source;
        ToolRun::Result result;
        bool skipped = false; // not due yet
        bool keyed = false; // has an entry in the state
    };

    void work();
    Entry runOne(const ListedSource &source);
    void completed();
    void workerDone();
    void handle(Entry &entry);
    void finish();

    Options m_options;
    std::unique_ptr<SourceList> m_list;
    std::unique_ptr<StateFile> m_state;
    QHash<QString, SourceState> m_updates;
    Opml::Document m_opml;
    qsizetype m_opmlFeeds = 0;

    // Reading the list may block (a pipe): it has a lock of its own, so that finished
    // results are handed over meanwhile.
    std::mutex m_listMutex;
    std::atomic<size_t> m_taken { 0 }; // sources handed to workers
    std::atomic<bool> m_ended { false };
    std::mutex m_mutex; // guards what follows
    std::condition_variable m_room;
    size_t m_printed = 0;
    size_t m_window = 0;
    std::map<size_t, Entry> m_finished;

    std::vector<QThread *> m_threads;
    std::atomic<int> m_working { 0 };
    int m_status = ExitSuccess;
    bool m_outputFailed = false;
    time_t m_now = 0;
};

} // namespace Orvelle::Tool

#endif
