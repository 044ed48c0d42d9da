#include <Orvelle/loader/loader.h>

#include <Orvelle/core/documentsource.h>
#include "core/logging_p.h"
#include <Orvelle/core/parsercollection.h>
#include <Orvelle/loader/dataretriever.h>
#include "loader/feeddetector_p.h"
#include <Orvelle/model/feed.h>

#include <QByteArray>
#include <QMetaType>
#include <QUrl>

namespace Orvelle {

class Loader::LoaderPrivate
{
public:
    ~LoaderPrivate() { delete retriever; }

    DataRetriever *retriever = nullptr; // owned while set
    ErrorCode lastError = Success;
    int retrieverError = 0;
    QUrl discoveredFeedUrl;
    QUrl url;
    FetchInfo fetchInfo;
    QString parseError;
    int parseErrorLine = 0;
    int parseErrorColumn = 0;
    bool reported = false; // a slot that calls abort() must not make us report twice
};

Loader::Loader()
    : d(new LoaderPrivate)
{
    // Queued connections look the signal's argument types up by these names.
    static const bool registered = [] {
        qRegisterMetaType<Orvelle::Loader *>("Orvelle::Loader*");
        qRegisterMetaType<Orvelle::FeedPtr>("Orvelle::FeedPtr");
        qRegisterMetaType<Orvelle::ErrorCode>("Orvelle::ErrorCode");
        return true;
    }();
    Q_UNUSED(registered)
}

Loader::~Loader() = default;

Loader *Loader::create()
{
    return new Loader;
}

Loader *Loader::create(QObject *object, const char *slot)
{
    Loader *loader = create();
    connect(loader, "2loadingComplete(Orvelle::Loader *, Orvelle::FeedPtr, Orvelle::ErrorCode)",
        object, slot);
    return loader;
}

void Loader::loadFrom(const QUrl &url, DataRetriever *retriever)
{
    if (d->retriever || d->reported)
        return;
    d->url = url;
    if (!retriever) {
        // Nothing could ever report: say so now rather than never.
        qCWarning(ORVELLE_LOG) << "Loader::loadFrom() without a retriever";
        report(FeedPtr(), RetrieverFailed);
        return;
    }
    d->retriever = retriever;
    connect(retriever, &DataRetriever::dataRetrieved, this, &Loader::slotRetrieverDone);
    // A retriever may report from inside retrieveData(); we may be gone when it returns.
    retriever->retrieveData(url);
}

ErrorCode Loader::errorCode() const
{
    return d->lastError;
}

int Loader::retrieverError() const
{
    return d->retrieverError;
}

QUrl Loader::discoveredFeedURL() const
{
    return d->discoveredFeedUrl;
}

FetchInfo Loader::fetchInfo() const
{
    return d->fetchInfo;
}

QString Loader::parseErrorString() const
{
    return d->parseError;
}

int Loader::parseErrorLine() const
{
    return d->parseErrorLine;
}

int Loader::parseErrorColumn() const
{
    return d->parseErrorColumn;
}

void Loader::abort()
{
    if (d->reported)
        return;
    if (DataRetriever *retriever = d->retriever) {
        d->retriever = nullptr;
        // A retriever that reports from inside its own abort() must not reach us any more.
        disconnect(retriever, nullptr, this, nullptr);
        retriever->abort();
        delete retriever;
    }
    report(FeedPtr(), Aborted);
}

void Loader::slotRetrieverDone(const QByteArray &bytes, bool success)
{
    DataRetriever *retriever = d->retriever;
    if (!retriever || d->reported)
        return;
    // The argument may refer to the retriever's own buffer, which goes with the retriever.
    const QByteArray data = bytes;
    d->retrieverError = retriever->errorCode();
    d->fetchInfo = retriever->fetchInfo();
    if (d->fetchInfo.finalUrl().isEmpty())
        d->fetchInfo.setFinalUrl(d->url);
    d->retriever = nullptr;
    delete retriever;

    // Relative addresses in what was fetched are relative to where it came from in the end.
    const QUrl base = d->fetchInfo.finalUrl();
    FeedPtr feed;
    ErrorCode outcome = Success;
    if (success && d->fetchInfo.isNotModified()) {
        outcome = NotModified;
    } else if (success) {
        const QByteArray document = applyTransportCharset(data, d->fetchInfo.charset());
        // The collection is gone once the application object has been destroyed.
        if (ParserCollection<Feed> *collection = parserCollection()) {
            // This load's own outcome, whatever other threads parse meanwhile.
            const DocumentSource source(document, base.url());
            feed = collection->parse(source, QString(), &outcome);
            if (outcome == NotWellFormedXml) {
                d->parseError = source.errorString();
                d->parseErrorLine = source.errorLine();
                d->parseErrorColumn = source.errorColumn();
            }
        } else {
            outcome = NoParserAccepted;
        }
        if (outcome != Success) {
            feed.clear();
            d->discoveredFeedUrl
                = findFeedUrl(data, base, QString::fromLatin1(d->fetchInfo.charset()));
        }
    } else {
        qCDebug(ORVELLE_LOG).nospace() << "Retriever error: " << d->retrieverError;
        outcome = RetrieverFailed;
    }
    report(feed, outcome);
}

void Loader::report(const FeedPtr &feed, ErrorCode outcome)
{
    d->lastError = outcome;
    d->reported = true;
    // Deferred, and asked for before emitting: a queued receiver still finds the loader, and a
    // slot may delete it, after which nothing here may touch it.
    deleteLater();
    Q_EMIT loadingComplete(this, feed, outcome);
}

} // namespace Orvelle
