/*
 * Feeds standard input to the loader as if it were a downloaded document. The read is queued on
 * the event loop and then runs to the end in one go, ending in a single dataRetrieved() signal;
 * the error code is set before that signal, so a receiver can ask for it at once.
 */
#include "stdinretriever.h"

#include <Orvelle/network/retrievererror.h>

#include <QTimer>

#include <cerrno>
#include <unistd.h>

namespace Orvelle::Tool {

StdinRetriever::StdinRetriever(qint64 maximumSize)
    : m_maximumSize(maximumSize)
{
}

StdinRetriever::~StdinRetriever() = default;

void StdinRetriever::retrieveData(const QUrl &)
{
    // The loader expects the result after retrieveData() has returned.
    QTimer::singleShot(0, this, &StdinRetriever::readAll);
}

int StdinRetriever::errorCode() const
{
    return m_errorCode;
}

void StdinRetriever::abort()
{
    m_aborted = true;
}

void StdinRetriever::readAll()
{
    // An abort that comes before the queued read leaves standard input unread and emits no signal.
    if (m_aborted)
        return;
    QByteArray data;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_errorCode = FileNotReadable;
            emit dataRetrieved(QByteArray(), false);
            return;
        }
        // Stop at the cap rather than buffering an endless pipe.
        if (data.size() + n > m_maximumSize) {
            // Input of exactly the maximum size is accepted; one byte more fails the load, and
            // what was read is dropped.
            m_errorCode = SizeLimitExceeded;
            emit dataRetrieved(QByteArray(), false);
            return;
        }
        data.append(buffer, n);
    }
    m_errorCode = NoError;
    emit dataRetrieved(data, true);
}

} // namespace Orvelle::Tool
