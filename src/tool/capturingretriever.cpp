/*
 * Stands between a loader and the real retriever: calls go straight to the inner object, and its
 * result comes back through innerRetrieved(), which stores it before passing it on.
 */
#include "capturingretriever.h"

namespace Orvelle::Tool {

CapturingRetriever::CapturingRetriever(DataRetriever *inner, Capture *capture)
    : m_inner(inner)
    , m_capture(capture)
{
    connect(
        m_inner.get(), &DataRetriever::dataRetrieved, this, &CapturingRetriever::innerRetrieved);
}

CapturingRetriever::~CapturingRetriever() = default;

void CapturingRetriever::retrieveData(const QUrl &url)
{
    m_inner->retrieveData(url);
}

int CapturingRetriever::errorCode() const
{
    return m_inner->errorCode();
}

void CapturingRetriever::abort()
{
    m_inner->abort();
}

FetchInfo CapturingRetriever::fetchInfo() const
{
    return m_inner->fetchInfo();
}

void CapturingRetriever::innerRetrieved(const QByteArray &data, bool success)
{
    // The bytes are stored on failure too, so readers must look at retrieved before they rely on
    // data.
    m_capture->data = data;
    m_capture->retrieved = success;
    // The loader deletes this object (and the inner one) while handling the signal: emit last.
    emit dataRetrieved(data, success);
}

} // namespace Orvelle::Tool
