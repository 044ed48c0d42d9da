#include "multirun.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace Orvelle::Tool {

MultiRun::MultiRun(const Options &options)
    : m_options(options)
    , m_results(size_t(options.sources.size()))
    , m_done(size_t(options.sources.size()), false)
{
}

MultiRun::~MultiRun()
{
    for (QThread *thread : m_threads) {
        thread->wait();
        delete thread;
    }
}

void MultiRun::start()
{
    const int cores = std::max(1, QThread::idealThreadCount());
    const size_t jobs = std::min(size_t(m_options.jobs > 0 ? m_options.jobs : cores),
        m_results.size());
    for (size_t t = 0; t < jobs; ++t) {
        QThread *thread = QThread::create([this] { work(); });
        m_threads.push_back(thread);
        thread->start();
    }
}

// On a worker thread: takes the next source until none is left.
void MultiRun::work()
{
    for (size_t index = m_next++; index < m_results.size(); index = m_next++) {
        {
            QEventLoop loop;
            ToolRun run(withSource(m_options, m_options.sources.at(qsizetype(index))),
                &m_results[index]);
            connect(&run, &ToolRun::finished, &loop, &QEventLoop::quit);
            QTimer::singleShot(0, &run, &ToolRun::start);
            loop.exec();
        } // the run's loader and retrievers go on this thread
        QMetaObject::invokeMethod(this, [this, index] { completed(index); }, Qt::QueuedConnection);
    }
}

// The exit status of several sources: the highest, but "not modified" is no failure and ranks
// below every one.
static int worse(int a, int b)
{
    const auto rank = [](int status) { return status == ExitNotModified ? 0.5 : double(status); };
    return rank(b) > rank(a) ? b : a;
}

void MultiRun::completed(size_t index)
{
    m_done[index] = true;
    for (; m_printed < m_results.size() && m_done[m_printed]; ++m_printed) {
        ToolRun::Result &result = m_results[m_printed];
        if (!result.output.isEmpty() && !m_outputFailed) {
            const size_t size = size_t(result.output.size());
            if (std::fwrite(result.output.constData(), 1, size, stdout) != size
                || std::fflush(stdout) != 0) {
                m_outputFailed = true;
                std::fputs("orvelle: cannot write to standard output\n", stderr);
                m_status = worse(m_status, ExitOutputFailed);
            }
        }
        if (!result.message.isEmpty())
            std::fputs(result.message.constData(), stderr);
        m_status = worse(m_status, result.status);
        result = ToolRun::Result(); // printed: free it
    }
    if (m_printed == m_results.size())
        QCoreApplication::exit(m_status);
}

} // namespace Orvelle::Tool
