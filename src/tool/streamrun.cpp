/*
 * Loads many sources on worker threads and prints their results in list order. Workers take
 * sources under a lock, run each load in an event loop of their own and leave the result in a map
 * under its index. The object's own thread takes results out as soon as the next index is there,
 * writes them and collects the OPML outlines and state changes. A window on how far taking may run
 * ahead of printing bounds the results held in memory. The last worker to end triggers the final
 * step, which writes the OPML, saves the state and ends the application.
 */
#include "streamrun.h"

#include <Orvelle/core/tools.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace Orvelle::Tool {

namespace {

// As with several sources on the command line: the highest status, but "not modified" is no
// failure and ranks below every one.
int worse(int a, int b)
{
    // Any rank between 0 and 1 would do: worse(0, ExitNotModified) gives ExitNotModified, and
    // worse(ExitNotModified, 1) gives 1.
    const auto rank = [](int status) { return status == ExitNotModified ? 0.5 : double(status); };
    return rank(b) > rank(a) ? b : a;
}

bool writeOut(const QByteArray &bytes)
{
    const size_t size = size_t(bytes.size());
    // stdout is buffered, so a full disk or a closed pipe may show only at the flush. Flushing
    // each time also lets a reader see a result as soon as it is printed.
    return std::fwrite(bytes.constData(), 1, size, stdout) == size && std::fflush(stdout) == 0;
}

} // namespace

StreamRun::StreamRun(const Options &options)
    : m_options(options)
{
}

// Wakes workers waiting for room and waits for the rest, since they use this object's members. A
// worker in the middle of a load finishes that load first.
StreamRun::~StreamRun()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = true;
    }
    m_room.notify_all();
    for (QThread *thread : m_threads) {
        thread->wait();
        delete thread;
    }
}

// Needs a running application event loop: exit() stops that loop and then returns here, hence the
// explicit returns after it.
void StreamRun::start()
{
    // One time for the whole run, so that every source is compared with the same moment however
    // long the run takes.
    m_now = time(nullptr);
    QString error;
    // The state is loaded before a worker exists and not changed afterwards, so workers read it
    // without a lock; changes gather in m_updates on this thread.
    if (!m_options.stateFile.isNull()) {
        m_state = std::make_unique<StateFile>(m_options.stateFile);
        if (!m_state->load(&error)) {
            std::fprintf(stderr, "orvelle: %s\n", error.toLocal8Bit().constData());
            QCoreApplication::exit(ExitRetrieverFailed);
            return;
        }
    }
    int status = ExitRetrieverFailed;
    QString title;
    m_list = SourceList::open(
        m_options.sources, m_options.sourcesFrom, m_options.opmlFile, &error, &status, &title);
    if (!m_list) {
        std::fprintf(stderr, "orvelle: %s\n", error.toLocal8Bit().constData());
        QCoreApplication::exit(status);
        return;
    }
    m_opml.setTitle(title.isNull() ? u"Feeds read by orvelle"_s : title);
    m_opml.setDateCreated(m_now);

    const int cores = std::max(1, QThread::idealThreadCount());
    const int jobs = m_options.jobs > 0 ? m_options.jobs : cores;
    // Enough finished results to keep every job busy behind one slow source, no more.
    m_window = size_t(std::max(16, 4 * jobs));
    // Set before the first thread starts; counting up as they start would let a quick worker bring
    // it to zero while others are still to come.
    m_working = jobs;
    for (int t = 0; t < jobs; ++t) {
        QThread *thread = QThread::create([this] { work(); });
        m_threads.push_back(thread);
        thread->start();
    }
}

// On a worker thread: takes the next source until the list ends.
void StreamRun::work()
{
    for (;;) {
        ListedSource source;
        size_t index;
        {
            // The results and the window have a mutex apart from the list's, so a worker blocked
            // on a slow pipe does not keep completed() from taking results.
            std::unique_lock<std::mutex> lock(m_mutex);
            // With 8 jobs the window is 32: a worker that finds 32 sources taken waits until
            // completed() has moved index 0 out. With 2 jobs it is 16, the lower bound.
            m_room.wait(lock, [this] { return m_ended || m_taken < m_printed + m_window; });
        }
        {
            // Several workers may pass the wait at once: the window grows by --jobs at most.
            std::lock_guard<std::mutex> lock(m_listMutex);
            if (m_ended || !m_list->next(&source)) {
                m_ended = true;
                break;
            }
            // Numbered under the same lock as next(), so the index is the source's place in the
            // list.
            index = m_taken++;
        }
        Entry entry = runOne(source);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished.emplace(index, std::move(entry));
        }
        // Queued, so printing and state changes happen on this object's thread and not on the
        // worker's.
        QMetaObject::invokeMethod(this, [this] { completed(); }, Qt::QueuedConnection);
    }
    {
        // The end is noted under the list's mutex, not this one. Taking this one before the notify
        // makes sure that no worker is between testing its condition and falling asleep, where it
        // would miss the wake-up.
        std::lock_guard<std::mutex> lock(m_mutex);
    }
    m_room.notify_all();
    // Each worker stores its results before it counts itself out, so when the count reaches zero
    // the map holds everything that is left.
    if (--m_working == 0)
        QMetaObject::invokeMethod(this, [this] { workerDone(); }, Qt::QueuedConnection);
}

StreamRun::Entry StreamRun::runOne(const ListedSource &source)
{
    Entry entry;
    entry.source = source;
    ToolRun::Result &result = entry.result;
    const QString where = source.line > 0 ? u"line %1: "_s.arg(source.line) : QString();
    QString problem = source.problem;
    // With sources on the command line a - is allowed; in a list file or an OPML file it is
    // refused.
    if (problem.isNull() && source.text == u"-"_s && m_options.sources.isEmpty())
        problem = u"standard input (-) cannot be a source in a list"_s;
    // Called only for the problem it may report, so a bad address is rejected here together with
    // its line number.
    if (problem.isNull() && source.text != u"-"_s)
        sourceToUrl(source.text, &problem);
    if (!problem.isNull()) {
        result.status = ExitUsage;
        result.message = "orvelle: " + (where + problem).toLocal8Bit() + '\n';
        return entry;
    }

    Options options = withSource(m_options, source.text);
    options.folderPath = source.folderPath;
    options.annotate = !m_options.sourcesFrom.isNull() || !m_options.opmlFile.isNull()
        || m_state;
    // Standard input has no address to keep a state under, so its entry stays without a key.
    if (m_state && !options.fromStdin) {
        entry.keyed = true;
        const SourceState state = m_state->value(source.text);
        // A nextFetch of 0 is never later than now, so a source without state is loaded at once.
        if (!m_options.force && state.nextFetch > m_now) {
            entry.skipped = true;
            result.status = ExitSuccess;
            return entry;
        }
        if (!state.url.isEmpty())
            options.url = state.url;
        // Validators the command line gives win over the state's.
        if (options.ifNoneMatch.isNull())
            options.ifNoneMatch = state.etag;
        if (!options.ifModifiedSince.isValid() && !state.lastModified.isEmpty()) {
            const time_t seconds = parseDate(QString::fromLatin1(state.lastModified), RFCDate);
            // A zero is taken as no date, and the request then goes out without one.
            if (seconds)
                options.ifModifiedSince = QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC);
        }
        options.failures = state.failures;
        options.previousDigest = state.digest;
        options.feedInterval = state.feedInterval;
    }
    QEventLoop loop;
    ToolRun run(options, &result);
    connect(&run, &ToolRun::finished, &loop, &QEventLoop::quit);
    // Queued so that the loop is running when start() is called: a finished signal sent before
    // exec() would quit nothing, and the loop would then not end.
    QTimer::singleShot(0, &run, &ToolRun::start);
    loop.exec();
    return entry; // the run's loader and retrievers go on this thread
}

void StreamRun::completed()
{
    std::vector<Entry> ready;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Stops at the first gap. With 0, 1 and 3 finished, 0 and 1 go out and 3 stays until 2
        // arrives.
        for (auto it = m_finished.find(m_printed); it != m_finished.end();
             it = m_finished.find(m_printed)) {
            ready.push_back(std::move(it->second));
            m_finished.erase(it);
            ++m_printed;
        }
    }
    // The notify and the printing come after the lock is released, so slow output does not hold up
    // workers that store results.
    if (!ready.empty())
        m_room.notify_all();
    for (Entry &entry : ready)
        handle(entry);
}

void StreamRun::handle(Entry &entry)
{
    ToolRun::Result &result = entry.result;
    // After the first failed write no more output is tried, but messages, statuses and state
    // changes are still handled.
    if (!result.output.isEmpty() && !m_outputFailed && !writeOut(result.output)) {
        m_outputFailed = true;
        std::fputs("orvelle: cannot write to standard output\n", stderr);
        m_status = worse(m_status, ExitOutputFailed);
    }
    if (!result.message.isEmpty())
        std::fputs(result.message.constData(), stderr);
    m_status = worse(m_status, result.status);
    for (const Opml::Outline &outline : std::as_const(result.outlines)) {
        m_opml.addFeed(outline, entry.source.folderPath);
        ++m_opmlFeeds;
    }

    // A skipped source was not loaded, so its old entry has to stay as it is.
    if (!entry.keyed || entry.skipped || result.status == ExitUsage)
        return;
    // A source listed twice builds on its first result: with 2 failures in the file and two more
    // in this run, the count goes to 3 and then 4.
    SourceState state = m_updates.contains(entry.source.text)
        ? m_updates.value(entry.source.text)
        : m_state->value(entry.source.text);
    const FetchInfo &info = result.fetchInfo;
    const bool fine = result.status == ExitSuccess || result.status == ExitNotModified;
    // The cap stays well below the 1e9 that the state file's reader accepts.
    state.failures = fine ? 0 : std::min(state.failures + 1, 1000000);
    if (info.isPermanentlyMoved())
        state.url = info.permanentUrl();
    if (result.status == ExitSuccess && !result.digest.isEmpty()) {
        // A new document: its validators replace the old ones, also when it has none.
        state.etag = info.etag();
        state.lastModified = info.lastModified();
        state.digest = result.digest;
        state.feedInterval = result.feedInterval;
    } else if (result.status == ExitNotModified) {
        if (!info.etag().isNull())
            state.etag = info.etag();
        if (!info.lastModified().isNull())
            state.lastModified = info.lastModified();
    }
    state.nextFetch = result.next.time;
    m_updates.insert(entry.source.text, state);
}

void StreamRun::workerDone()
{
    // Results are handled before finish() runs, because it writes the collected OPML and state.
    completed(); // whatever is left, in order
    finish();
}

void StreamRun::finish()
{
    // Read without a lock: all workers have left the list by now.
    if (!m_list->error().isNull()) {
        std::fprintf(stderr, "orvelle: %s\n", m_list->error().toLocal8Bit().constData());
        m_status = worse(m_status, ExitRetrieverFailed);
    }
    // Nothing read, nothing printed: standard output stays empty when every source failed.
    if (m_options.format == OutputFormat::Opml && !m_outputFailed && m_opmlFeeds > 0
        && !writeOut(m_opml.toOpml())) {
        std::fputs("orvelle: cannot write to standard output\n", stderr);
        m_status = worse(m_status, ExitOutputFailed);
    }
    if (m_state) {
        QString error;
        if (!m_state->save(m_updates, &error)) {
            std::fprintf(stderr, "orvelle: %s\n", error.toLocal8Bit().constData());
            m_status = worse(m_status, ExitOutputFailed);
        }
    }
    // The exit comes last, as the saving above can still raise the status.
    QCoreApplication::exit(m_status);
}

} // namespace Orvelle::Tool
