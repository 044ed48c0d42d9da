#ifndef ORVELLE_TOOL_CAPTURINGRETRIEVER_H
#define ORVELLE_TOOL_CAPTURINGRETRIEVER_H

#include <Orvelle/loader/dataretriever.h>

#include <memory>

namespace Orvelle::Tool {

/// Passes another retriever's result on to the loader and keeps a copy of the bytes, so the
/// tool can parse them again with a preferred format and tell an empty document apart.
class CapturingRetriever : public DataRetriever
{
    Q_OBJECT
public:
    struct Capture
    {
        QByteArray data;
        bool retrieved = false; // the inner retriever reported success
    };

    /// Takes ownership of inner; capture must outlive this object.
    CapturingRetriever(DataRetriever *inner, Capture *capture);
    ~CapturingRetriever() override;

    void retrieveData(const QUrl &url) override;
    int errorCode() const override;
    void abort() override;
    FetchInfo fetchInfo() const override;

private:
    void innerRetrieved(const QByteArray &data, bool success);

    std::unique_ptr<DataRetriever> m_inner;
    Capture *m_capture;
};

} // namespace Orvelle::Tool

#endif
