#ifndef ORVELLE_TOOL_STDINRETRIEVER_H
#define ORVELLE_TOOL_STDINRETRIEVER_H

#include <Orvelle/loader/dataretriever.h>

namespace Orvelle::Tool {

/// Reads standard input to its end; the URL is ignored.
class StdinRetriever : public DataRetriever
{
    Q_OBJECT
public:
    explicit StdinRetriever(qint64 maximumSize);
    ~StdinRetriever() override;

    void retrieveData(const QUrl &url) override;
    int errorCode() const override;
    void abort() override;

private:
    void readAll();

    qint64 m_maximumSize;
    int m_errorCode = 0;
    bool m_aborted = false;
};

} // namespace Orvelle::Tool

#endif
