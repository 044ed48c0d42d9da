/*
 * Carries one source from its address to an outcome: a feed printed, a list of feed links, or a
 * message with an exit status. load() starts a loader whose retriever keeps the raw bytes in
 * m_capture, and loadingComplete() sorts the answer into failure, link listing, a second parse or
 * finish(). A page that links to a feed can send control back to load() once, guarded by
 * m_followed. An outcome leaves through succeed() or fail(), which either print and quit the
 * application or, when a Result was given, fill it and emit finished(). m_fetchInfo, m_capture and
 * m_feed describe the current load and must be set before either of those runs, because record()
 * reads them.
 */
#include "toolrun.h"

#include <Orvelle/core/documentsource.h>
#include <Orvelle/core/parsercollection.h>
#include <Orvelle/core/specificdocument.h>
#include <Orvelle/core/tools.h>
#include <Orvelle/loader/feedlink.h>
#include <Orvelle/loader/loader.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/network/fileretriever.h>
#include <Orvelle/network/httpretriever.h>
#include <Orvelle/network/retrievererror.h>
#include "feedjson.h"
#include "vocabjson.h"
#ifdef ORVELLE_TOOL_HTML
#include "sanitizedfeed.h"
#endif
#include "stdinretriever.h"

#include <Orvelle/opml/document.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QtEndian>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace Orvelle::Tool {

namespace {

// The retrievers' own default; standard input gets the same.
constexpr qint64 defaultMaximumSize = 50 * 1024 * 1024;

// The scheme is compared as it stands, because QUrl has already lower-cased it while parsing.
bool isHttp(const QUrl &url)
{
    return url.scheme() == u"http"_s || url.scheme() == u"https"_s;
}

// Puts a retriever's error code into words. The limit and the timeout are passed in because the
// wording quotes them, so they must be the ones the retriever really worked with.
QString retrieverProblem(int code, qint64 maximumSize, int timeoutMsecs)
{
    // Codes from 100 up are HTTP statuses and share one text, so 404 gives "HTTP status 404". The
    // retriever's own errors are matched below that range.
    if (code >= 100)
        return u"the server answered with HTTP status %1"_s.arg(code);
    switch (code) {
    case NetworkError:
        return u"network error"_s;
    case Timeout:
        if (timeoutMsecs == 1000)
            return u"no answer within 1 second"_s;
        // The division is by 1000.0 so that fractions survive: 2500 gives "2.5 seconds". Zero
        // means that no timeout was set by option, and the text then names no figure.
        if (timeoutMsecs > 0)
            return u"no answer within %1 seconds"_s.arg(timeoutMsecs / 1000.0);
        return u"the request timed out"_s;
    case SizeLimitExceeded:
        return u"larger than the limit of %1 bytes (see --max-size)"_s.arg(maximumSize);
    case RedirectRefused:
        return u"refused a redirect to another scheme or from https to http"_s;
    case TooManyRedirects:
        return u"too many redirects"_s;
    case UnsupportedScheme:
        return u"unsupported URL scheme"_s;
    case FileNotFound:
        return u"no such file"_s;
    case FileNotReadable:
        return u"cannot be read"_s;
    case NotAFile:
        return u"not a regular file"_s;
    case DecodingFailed:
        return u"the body does not decode as its Content-Encoding says"_s;
    case RedirectWithoutLocation:
        return u"the server redirected without a Location"_s;
    case HeaderTooLarge:
        return u"the answer's headers are larger than 64 KiB"_s;
    case CertificateUntrusted:
        return u"refused the server's TLS certificate: it is not signed by a trusted "
               u"authority (self-signed or unknown issuer)"_s;
    case CertificateExpired:
        return u"refused the server's TLS certificate: it has expired or is not valid yet"_s;
    case CertificateHostMismatch:
        return u"refused the server's TLS certificate: it was issued for another host name"_s;
    case TlsFailed:
        return u"the TLS handshake with the server failed"_s;
    case ConnectionClosed:
        return u"the server closed the connection before the answer was complete"_s;
    case ConflictingContentLength:
        return u"the answer has Content-Length headers that differ"_s;
    case UnexpectedNotModified:
        return u"the server answered 304 Not Modified to a request that sent no validator"_s;
    default:
        return u"the retriever failed"_s;
    }
}

// The switch has no default on purpose of being checkable: a compiler can warn when an enumerator
// is missing. A value outside the enumeration falls through to its plain number.
QString errorName(ErrorCode error)
{
    switch (error) {
    case Success:
        return u"Success"_s;
    case Aborted:
        return u"Aborted"_s;
    case RetrieverFailed:
        return u"RetrieverFailed"_s;
    case NotWellFormedXml:
        return u"NotWellFormedXml"_s;
    case NoParserAccepted:
        return u"NoParserAccepted"_s;
    case InvalidDocument:
        return u"InvalidDocument"_s;
    case NotModified:
        return u"NotModified"_s;
    }
    return QString::number(int(error));
}

// A null array, meaning no such header, becomes JSON null, while an empty but present one becomes
// "". Latin-1 maps each byte to one character, so odd header bytes cannot make the conversion
// fail.
QJsonValue jsonText(const QByteArray &text)
{
    return text.isNull() ? QJsonValue() : QJsonValue(QString::fromLatin1(text));
}

// Only the password is dropped; a user name in the address stays visible.
QJsonValue jsonUrl(const QUrl &url)
{
    return url.isEmpty() ? QJsonValue() : QJsonValue(url.toString(QUrl::RemovePassword));
}

QJsonValue jsonTime(const QDateTime &time)
{
    return time.isValid() ? QJsonValue(time.toUTC().toString(Qt::ISODate)) : QJsonValue();
}

// The keys are there whether or not the server sent the header, with null for what is absent, so a
// reader can rely on the shape of the object.
QJsonObject fetchInfoToJson(const FetchInfo &info)
{
    QJsonObject http;
    http.insert(u"status"_s, info.statusCode());
    http.insert(u"finalUrl"_s, jsonUrl(info.finalUrl()));
    http.insert(u"permanentRedirect"_s, jsonUrl(info.permanentUrl()));
    http.insert(u"etag"_s, jsonText(info.etag()));
    http.insert(u"lastModified"_s, jsonText(info.lastModified()));
    // Zero is a real max-age and is kept as 0; only a negative value means that none was given.
    // JSON numbers are doubles, hence the cast.
    http.insert(u"maxAge"_s, info.maxAge() < 0 ? QJsonValue() : QJsonValue(double(info.maxAge())));
    http.insert(u"expires"_s, jsonTime(info.expires()));
    http.insert(u"retryAfter"_s, jsonTime(info.retryAfter()));
    http.insert(u"contentType"_s, jsonText(info.contentType()));
    return http;
}

// JSON text opens with '{' or '[', after white space and perhaps a byte order mark.
bool looksLikeJsonText(const QByteArray &bytes)
{
    // The three bytes are the UTF-8 byte order mark. They go before trimming, since trimmed()
    // removes only white space and would stop at them.
    const QByteArray text = (bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes).trimmed();
    return text.startsWith('{') || text.startsWith('[');
}

// An empty document gets its own text whatever the error code, since "not well-formed" would say
// less about what happened.
QString parseProblem(ErrorCode error, bool empty)
{
    if (empty)
        return u"the document is empty"_s;
    switch (error) {
    case NotWellFormedXml:
        return u"not well-formed XML, nor JSON"_s;
    case NoParserAccepted:
        return u"XML or JSON, but in no known feed format"_s;
    case InvalidDocument:
        return u"a feed document that lacks its required parts"_s;
    default:
        return u"not read"_s;
    }
}

// The type a page would declare for a feed of this format.
QString feedType(const QString &format)
{
    if (format == u"rss2"_s)
        return u"application/rss+xml"_s;
    if (format == u"atom"_s)
        return u"application/atom+xml"_s;
    if (format == u"rdf"_s)
        return u"application/rdf+xml"_s;
    if (format == u"json"_s)
        return u"application/feed+json"_s;
    // A format without a type gives an empty string; feedLine() still writes both tabs, so the
    // title stays in the third column.
    return QString();
}

// One line of --list-feeds; tabs and line breaks in a title would split it. A password given
// in SOURCE reaches the addresses resolved against it, and output may end up in a log.
QString feedLine(const QUrl &url, const QString &type, const QString &title)
{
    // Full encoding leaves no raw tab or line break in the address, and simplified() folds each
    // run of white space in the title into one space. Splitting a line at its tabs therefore gives
    // back address, type and title.
    return url.toString(QUrl::FullyEncoded | QUrl::RemovePassword) + u'\t' + type + u'\t'
        + title.simplified() + u'\n';
}

} // namespace

// The options are copied, but the result is only pointed to: the caller owns it and must keep it
// alive until finished() has been emitted.
ToolRun::ToolRun(const Options &options, Result *result)
    : m_options(options)
    , m_result(result)
{
}

ToolRun::~ToolRun() = default;

void ToolRun::start()
{
    // An empty address stands for standard input from here on; makeRetriever() picks the retriever
    // by it. The name is what messages show, so the password is taken out of it here.
    load(m_options.fromStdin ? QUrl() : m_options.url,
        m_options.fromStdin ? u"standard input"_s : withoutPassword(m_options.source));
}

// Runs for the source and, at most once more, for the feed a page links to. Address, name and
// captured bytes are replaced together, so nothing of the page is mistaken for the feed that
// follows.
void ToolRun::load(const QUrl &url, const QString &name)
{
    m_url = url;
    m_name = name;
    m_capture = CapturingRetriever::Capture();
    Loader *loader = Loader::create();
    // Direct connection: the loader's accessors are read inside the slot, before it goes.
    connect(
        loader, &Loader::loadingComplete, this, &ToolRun::loadingComplete, Qt::DirectConnection);
    // The wrapper writes into m_capture while the loader reads, so this object has to outlive the
    // load. The kept bytes later serve the second parse, the digest and the search for links.
    loader->loadFrom(url, new CapturingRetriever(makeRetriever(url), &m_capture));
}

// Returns a new retriever for load() to wrap. A size or timeout option of zero or less is not
// passed on, which leaves the retriever's own default in force; standard input is handed its
// default explicitly.
DataRetriever *ToolRun::makeRetriever(const QUrl &url) const
{
    if (url.isEmpty())
        return new StdinRetriever(
            m_options.maximumSize > 0 ? m_options.maximumSize : defaultMaximumSize);
    if (url.isLocalFile()) {
        auto *retriever = new FileRetriever;
        if (m_options.maximumSize > 0)
            retriever->setMaximumSize(m_options.maximumSize);
        return retriever;
    }
    auto *retriever = new HttpRetriever;
    if (m_options.maximumSize > 0)
        retriever->setMaximumSize(m_options.maximumSize);
    if (m_options.timeoutMsecs > 0)
        retriever->setTimeout(m_options.timeoutMsecs);
    retriever->setUserAgent(m_options.userAgent);
    // Validators belong to SOURCE; the feed a page links to is another resource.
    if (!m_followed) {
        retriever->setIfNoneMatch(m_options.ifNoneMatch);
        retriever->setIfModifiedSince(m_options.ifModifiedSince);
    }
    return retriever;
}

// Runs inside the loader's signal, so what is needed later is copied out of the loader here. The
// order of the tests matters: outcomes without a document leave first, then link listing, then
// feed parsing.
void ToolRun::loadingComplete(Loader *loader, const FeedPtr &loadedFeed, ErrorCode error)
{
    // Stored before any branch, since fail() and succeed() lead to record(), which reads it.
    m_fetchInfo = loader->fetchInfo();
    m_feed.reset();
    if (error == NotModified) {
        fail(ExitNotModified,
            u"%1: not modified (HTTP %2)"_s.arg(m_name).arg(m_fetchInfo.statusCode()));
        return;
    }
    if (error == RetrieverFailed || error == Aborted) {
        const int code = loader->retrieverError();
        // The same choice of limit as in makeRetriever(), so that the message quotes the one that
        // applied. Likewise the timeout is passed on for HTTP alone, as no other retriever is
        // given one.
        const qint64 cap = m_options.maximumSize > 0 ? m_options.maximumSize : defaultMaximumSize;
        const QString problem = error == Aborted
            ? u"the load was aborted"_s
            : retrieverProblem(code, cap, isHttp(m_url) ? m_options.timeoutMsecs : 0);
        fail(ExitRetrieverFailed,
            u"cannot load %1: %2 (retriever error %3)"_s.arg(
                m_name, problem, QString::number(code)));
        return;
    }

    // Listing comes before the error is looked at: a page that is no feed is an expected input
    // here, and loadedFeed is then null.
    if (m_options.listFeeds) {
        listFeeds(loadedFeed);
        return;
    }

    Failure failure;
    failure.discovered = loader->discoveredFeedURL();
    failure.parseError = loader->parseErrorString();
    failure.parseErrorLine = loader->parseErrorLine();
    failure.parseErrorColumn = loader->parseErrorColumn();
    // The loader parses without preference and strictly; a preferred format or recovery
    // means parsing the same bytes again. Not before the loader's feed, and the tree it
    // holds, is gone: both would be held at once.
    m_repairs.clear();
    if ((!m_options.prefer.isNull() || m_options.recover) && m_capture.retrieved) {
        // A zero timer fires from the event loop after this slot has returned. The failure is
        // captured by value because the loader it came from will be gone, and with this as context
        // the call is dropped if the run is destroyed first.
        QTimer::singleShot(0, this, [this, failure] { reparse(failure); });
        return;
    }
    finish(loadedFeed, error, failure);
}

// The parse error of the first attempt is replaced by that of this one, while the discovered link
// is kept, since only the loader looked for it.
void ToolRun::reparse(Failure failure)
{
    // The raw bytes carry no trace of the charset in the HTTP header, so it is applied again
    // before parsing. The address after redirects serves as the document's own.
    const DocumentSource source(applyTransportCharset(m_capture.data, m_fetchInfo.charset()),
        m_fetchInfo.finalUrl().url(),
        m_options.recover ? DocumentSource::Recover : DocumentSource::NoOptions);
    ErrorCode error = Success;
    const FeedPtr feed = parse(source, m_options.prefer, &error);
    // Repairs are noted only when a feed came out, because print() reports them as made to what
    // was read.
    if (feed)
        m_repairs = source.repairs();
    failure.parseError = error == NotWellFormedXml ? source.errorString() : QString();
    failure.parseErrorLine = error == NotWellFormedXml ? source.errorLine() : 0;
    failure.parseErrorColumn = error == NotWellFormedXml ? source.errorColumn() : 0;
    finish(feed, error, failure);
}

// Standard input has an empty address and is not a local file, so a page read from it can lead to
// http and https only.
bool ToolRun::mayFollow(const QUrl &target) const
{
    // A page on the web never leads to a local file; a local page may lead to either.
    return isHttp(target) || (m_url.isLocalFile() && target.isLocalFile());
}

// The common end of the first and the second parse. A null feed means failure, which turns into a
// message or, with --follow, into another load.
void ToolRun::finish(const FeedPtr &feed, ErrorCode error, const Failure &failure)
{
    if (feed) {
        // Set before the digest is compared, so that record() can still read the poll hints of a
        // document that turns out to be unchanged.
        m_feed = feed;
        // Without validators of its own a server sends the same document again: with
        // --state that is no change either.
        if (!m_options.previousDigest.isEmpty() && m_capture.retrieved
            && QCryptographicHash::hash(m_capture.data, QCryptographicHash::Sha256).toHex()
                == m_options.previousDigest) {
            fail(ExitNotModified, u"%1: not modified (the same document as before)"_s.arg(m_name));
            return;
        }
        print(feed);
        return;
    }

    const QUrl discovered = failure.discovered;
    const bool empty = m_capture.retrieved && m_capture.data.isEmpty();
    QString problem = parseProblem(error, empty);
    // Where the reader stopped; a document refused for a limit has no place, and is not broken.
    const bool located = failure.parseErrorLine > 0;
    if (error == NotWellFormedXml && !empty && !failure.parseError.isEmpty()) {
        QString reason = failure.parseError;
        if (reason.endsWith(u'.'))
            reason.chop(1);
        if (located) {
            problem += u": %1 (line %2, column %3)"_s.arg(reason)
                           .arg(failure.parseErrorLine)
                           .arg(failure.parseErrorColumn);
        } else {
            // Without a place the reason replaces the general text, which would wrongly call the
            // document malformed. Its first letter is lowered because it follows a colon.
            reason[0] = reason[0].toLower();
            problem = reason;
        }
    }
    // The four values go in with one arg() call. Chained calls would search inserted text again,
    // and a percent sign in a name or reason could be taken for a placeholder.
    QString message = u"%1 is not a feed: %2 (error %3, %4)"_s.arg(m_name, problem,
        QString::number(int(error)), errorName(error));
    // Recovery repairs broken XML: not JSON, not a limit, and a page is better followed.
    if (error == NotWellFormedXml && located && discovered.isEmpty()
        && !looksLikeJsonText(m_capture.data))
        message += m_options.recover ? u"; --recover could not repair it"_s
                                     : u"; --recover may read it"_s;
    if (!discovered.isEmpty()) {
        const QString target = discovered.toDisplayString(QUrl::RemovePassword);
        if (m_options.follow && !m_followed && mayFollow(discovered)) {
            // Set before the second load, where it keeps the source's validators out of the
            // request and stops a further step, so two pages linking to each other cannot loop.
            m_followed = true;
            const QString name = u"%1 (the feed %2 links to)"_s.arg(target, m_name);
            // Start afresh once this loader has finished reporting and deleted itself.
            QTimer::singleShot(0, this, [this, discovered, name] { load(discovered, name); });
            // Nothing is reported yet: the run goes on, and the second load brings its outcome.
            return;
        }
        if (m_followed)
            message += u"; it links on to %1, not followed (--follow goes one step)"_s.arg(target);
        else if (!mayFollow(discovered) && m_url.isLocalFile())
            message += u"; it links to %1, not followed (only local files and http and https "
                       "feeds are)"_s.arg(target);
        else if (!mayFollow(discovered))
            message += u"; it links to %1, not followed (only http and https feeds are)"_s.arg(
                target);
        else
            message += u"; it links to the feed %1 (load it with --follow)"_s.arg(target);
    }
    fail(ExitNotAFeed, message);
}

// A feed as a subscription: the address it was asked for, or where it moved for good.
static Opml::Outline feedOutline(const QUrl &url, const QUrl &moved, const FeedPtr &feed)
{
    Opml::Outline outline;
    // Titles may hold markup, and an outline needs plain text on one line. A title that is empty
    // after that is left out.
    const QString title = htmlToPlainText(feed->title()).simplified();
    outline.setType(u"rss"_s);
    if (!title.isEmpty())
        outline.setText(title);
    // Only a permanent redirect changes the address to subscribe to; a temporary one keeps the
    // address asked for. A feed from standard input has neither and gets no xmlUrl.
    const QUrl address = moved.isEmpty() ? url : moved;
    if (!address.isEmpty())
        outline.setXmlUrl(address.toString(QUrl::FullyEncoded | QUrl::RemovePassword));
    if (!feed->link().isEmpty())
        outline.setHtmlUrl(feed->link());
    return outline;
}

// Renders the feed in the chosen format, then reports repairs, then hands the text to succeed().
void ToolRun::print(const FeedPtr &parsed)
{
#ifdef ORVELLE_TOOL_HTML
    const FeedPtr feed = m_options.sanitize ? sanitizedFeed(parsed) : parsed;
#else
    const FeedPtr &feed = parsed;
#endif
    QString text;
    switch (m_options.format) {
    // The outline goes to the result and the text stays empty, so that the caller can gather the
    // outlines of many sources in one document.
    case OutputFormat::Opml:
        if (m_result)
            m_result->outlines.append(
                feedOutline(m_url, m_fetchInfo.permanentUrl(), feed));
        break;
    case OutputFormat::Dump:
        text = feed->debugInfo();
        break;
    case OutputFormat::Specific: {
        const SpecificDocumentPtr document = feed->specificDocument();
        // A feed without a specific document gives empty output, which still counts as success.
        text = document ? document->debugInfo() + vocabularyDump(feed) : QString();
        break;
    }
    case OutputFormat::Json: {
        QJsonObject object = feedToJson(feed, m_fetchInfo);
        // These two keys appear only when something was repaired, so their absence means the
        // document was read as it stood.
        if (!m_repairs.isEmpty()) {
            QJsonArray repairs;
            for (const Repair &repair : std::as_const(m_repairs))
                repairs.append(QJsonObject {{u"kind"_s, repair.name()}, {u"line"_s, repair.line},
                    {u"count"_s, repair.count}});
            object.insert(u"recovered"_s, true);
            object.insert(u"repairs"_s, repairs);
        }
        if (isHttp(m_url))
            object.insert(u"http"_s, fetchInfoToJson(m_fetchInfo));
        if (m_options.annotate) {
            object.insert(u"source"_s, withoutPassword(m_options.source));
            if (!m_options.opmlFile.isNull())
                object.insert(u"folder"_s, QJsonArray::fromStringList(m_options.folderPath));
        }
        // Compact form escapes line breaks inside strings and ends without one, so the added
        // newline makes exactly one line per feed. The indented form ends with its own.
        if (m_options.jsonLines)
            text = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
        else
            text = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
        break;
    }
    }
    if (!m_repairs.isEmpty() && m_options.format != OutputFormat::Json) {
        QStringList kinds;
        for (const Repair &repair : std::as_const(m_repairs))
            kinds.append(u"%1 (line %2, %3\u00d7)"_s.arg(repair.name()).arg(repair.line).arg(
                repair.count));
        const QByteArray note = "orvelle: "
            + u"%1 was repaired to be read: %2"_s.arg(m_name, kinds.join(u", "_s)).toLocal8Bit()
            + '\n';
        if (m_result)
            m_result->message += note; // printed in order with the output
        else
            std::fputs(note.constData(), stderr);
    }
    succeed(text.toUtf8());
}

// Lists the source itself when it is a feed, otherwise the feeds its page declares. Both forms of
// output treat an empty list as ExitNotAFeed.
void ToolRun::listFeeds(const FeedPtr &feed)
{
    QString text;
    if (m_options.format == OutputFormat::Opml && m_result) {
        if (feed) {
            m_result->outlines.append(feedOutline(m_url, m_fetchInfo.permanentUrl(), feed));
        } else {
            for (const FeedLink &link : feedLinks(m_capture.data, m_fetchInfo.finalUrl(),
                     QString::fromLatin1(m_fetchInfo.charset()))) {
                Opml::Outline outline;
                outline.setType(u"rss"_s);
                if (!link.title().simplified().isEmpty())
                    outline.setText(link.title().simplified());
                outline.setXmlUrl(link.url().toString(QUrl::FullyEncoded | QUrl::RemovePassword));
                m_result->outlines.append(outline);
            }
        }
        if (m_result->outlines.isEmpty()) {
            fail(ExitNotAFeed, u"%1 is not a feed and links to none"_s.arg(m_name));
            return;
        }
        // The outlines carry the answer, so the output is empty on success.
        succeed(QByteArray());
        return;
    }
    if (feed) {
        text = feedLine(
            m_url, feedType(formatName(feed)), htmlToPlainText(feed->title()));
    } else {
        // Relative addresses stay relative for standard input, which has no address; those of
        // a page resolve against where it came from after redirects.
        const QList<FeedLink> links = feedLinks(m_capture.data, m_fetchInfo.finalUrl(),
            QString::fromLatin1(m_fetchInfo.charset()));
        for (const FeedLink &link : links)
            text += feedLine(link.url(), link.type(), link.title());
    }
    if (text.isEmpty()) {
        fail(ExitNotAFeed, u"%1 is not a feed and links to none"_s.arg(m_name));
        return;
    }
    succeed(text.toUtf8());
}

// Needs a result; succeed() and fail() call it only when there is one, and before finished() so
// that the receiver finds it filled.
void ToolRun::record(int status)
{
    m_result->fetchInfo = m_fetchInfo;
    // A file that was read has no HTTP status, and an HTTP error may have no document, so either
    // one counts as an answer.
    m_result->answered = m_capture.retrieved || m_fetchInfo.statusCode() > 0;
    if (m_capture.retrieved)
        m_result->digest
            = QCryptographicHash::hash(m_capture.data, QCryptographicHash::Sha256).toHex();
    if (m_options.stateFile.isNull())
        return;
    // Not modified is no failure; anything else but a feed read is one.
    const bool failed = status != ExitSuccess && status != ExitNotModified;
    FetchInfo info = m_fetchInfo;
    info.setFailureCount(failed ? m_options.failures + 1 : 0);
    PollPolicy policy;
    // The first eight bytes of the hash, read in a fixed byte order, give a source the same seed
    // in each run and on each machine, while different sources are spread apart.
    const QByteArray seed = QCryptographicHash::hash(
        m_options.source.toUtf8(), QCryptographicHash::Sha256);
    policy.seed = qFromBigEndian<quint64>(seed.constData());
    const time_t now = time(nullptr);
    if (m_feed) {
        // The feed is asked alone, without jitter and with an empty FetchInfo, so that HTTP
        // headers and earlier failures do not colour the interval kept for later. A time 3600
        // seconds from now is kept as 3600.
        PollPolicy plain = policy;
        plain.jitter = 0;
        const NextFetch asked = nextFetch(FetchInfo(), m_feed, now, plain);
        if (asked.reasons & (NextFetch::Ttl | NextFetch::UpdatePeriod))
            m_result->feedInterval = qint64(asked.time) - qint64(now);
    } else if (m_options.feedInterval > 0) {
        // A 304 has no feed to read the hints from: what it asked for last time still holds.
        policy.defaultInterval = m_options.feedInterval;
    }
    // The schedule that counts uses everything: the answer's headers, the failure count, the feed
    // if one was read, and the jitter from the seed.
    m_result->next = nextFetch(info, m_feed, now, policy);
}

void ToolRun::succeed(const QByteArray &bytes)
{
    if (m_result) {
        m_result->output = bytes;
        m_result->status = ExitSuccess;
        record(ExitSuccess);
        Q_EMIT finished();
        return;
    }
    // Standard output is buffered, so a full disk may show only at the flush; both calls are
    // checked before success is claimed.
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size())
        || std::fflush(stdout) != 0) {
        fail(ExitOutputFailed, u"cannot write to standard output"_s);
        return;
    }
    QCoreApplication::exit(ExitSuccess);
}

// Ends the run with a message. With a result the text replaces any earlier message and carries its
// line end; otherwise it goes to standard error in the local encoding.
void ToolRun::fail(int status, const QString &message)
{
    if (m_result) {
        m_result->message = "orvelle: " + message.toLocal8Bit() + '\n';
        m_result->status = status;
        record(status);
        Q_EMIT finished();
        return;
    }
    std::fprintf(stderr, "orvelle: %s\n", message.toLocal8Bit().constData());
    QCoreApplication::exit(status);
}

} // namespace Orvelle::Tool
