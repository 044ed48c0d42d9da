#ifndef ORVELLE_TOOL_MULTIRUN_H
#define ORVELLE_TOOL_MULTIRUN_H

#include "options.h"
#include "toolrun.h"

#include <QObject>

#include <atomic>
#include <vector>

class QThread;

namespace Orvelle::Tool {

/// Several sources in one call: each is run as a ToolRun of its own, --jobs of them at once on
/// threads with their own event loops (a Loader belongs to the thread that made it). Results
/// are printed in the order of the command line as soon as all before them are in; the exit
/// status is the highest of all.
class MultiRun : public QObject
{
    Q_OBJECT
public:
    explicit MultiRun(const Options &options);
    ~MultiRun() override;

    void start();

private:
    void work();
    void completed(size_t index);

    Options m_options;
    std::vector<ToolRun::Result> m_results;
    std::vector<bool> m_done;
    std::atomic<size_t> m_next { 0 };
    size_t m_printed = 0;
    int m_status = ExitSuccess;
    bool m_outputFailed = false;
    std::vector<QThread *> m_threads;
};

} // namespace Orvelle::Tool

#endif
