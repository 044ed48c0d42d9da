/*
 * Keeps what is known about one fetch behind a private pointer and turns fetched XML into UTF-8
 * when only the transport names its encoding. The loader copies a FetchInfo from its retriever,
 * then hands the bytes and charset() to applyTransportCharset() before parsing. charset() is
 * worked out from the stored Content-Type on each call, so it follows setContentType(). The
 * re-encoding step gives the bytes back untouched whenever it cannot improve on them.
 */
#include <Orvelle/loader/fetchinfo.h>

#include "core/xmldeclaration_p.h"

#include <QStringDecoder>

#include <algorithm>

namespace Orvelle {

class FetchInfo::FetchInfoPrivate
{
public:
    QUrl finalUrl;
    QUrl permanentUrl;
    int statusCode = 0;
    bool notModified = false;
    QByteArray etag;
    QByteArray lastModified;
    // -1 rather than 0 for absent, because a max-age of 0 is a real answer and nextFetch() uses
    // any value from 0 up.
    qint64 maxAge = -1;
    QDateTime expires;
    QDateTime retryAfter;
    QByteArray contentType;
    QList<Links::Link> links;
    int failureCount = 0;
};

FetchInfo::FetchInfo()
    : d(new FetchInfoPrivate)
{
}

// A unique_ptr cannot be copied, so the private object is: later changes to one FetchInfo do not
// show in the other. Declaring the copy members also suppresses the implicit moves, so d is not
// left null in a moved-from object.
FetchInfo::FetchInfo(const FetchInfo &other)
    : d(new FetchInfoPrivate(*other.d))
{
}

FetchInfo &FetchInfo::operator=(const FetchInfo &other)
{
    if (this != &other)
        *d = *other.d;
    return *this;
}

// Defaulted here and not in the header, since unique_ptr needs the complete private class to
// delete it.
FetchInfo::~FetchInfo() = default;

QUrl FetchInfo::finalUrl() const { return d->finalUrl; }
void FetchInfo::setFinalUrl(const QUrl &url) { d->finalUrl = url; }
QUrl FetchInfo::permanentUrl() const { return d->permanentUrl; }
void FetchInfo::setPermanentUrl(const QUrl &url) { d->permanentUrl = url; }
int FetchInfo::statusCode() const { return d->statusCode; }
void FetchInfo::setStatusCode(int status) { d->statusCode = status; }
bool FetchInfo::isNotModified() const { return d->notModified; }
void FetchInfo::setNotModified(bool notModified) { d->notModified = notModified; }
QByteArray FetchInfo::etag() const { return d->etag; }
void FetchInfo::setEtag(const QByteArray &etag) { d->etag = etag; }
QByteArray FetchInfo::lastModified() const { return d->lastModified; }
void FetchInfo::setLastModified(const QByteArray &lastModified) { d->lastModified = lastModified; }
qint64 FetchInfo::maxAge() const { return d->maxAge; }
void FetchInfo::setMaxAge(qint64 seconds) { d->maxAge = seconds; }
QDateTime FetchInfo::expires() const { return d->expires; }
void FetchInfo::setExpires(const QDateTime &expires) { d->expires = expires; }
QDateTime FetchInfo::retryAfter() const { return d->retryAfter; }
void FetchInfo::setRetryAfter(const QDateTime &retryAfter) { d->retryAfter = retryAfter; }
QByteArray FetchInfo::contentType() const { return d->contentType; }
void FetchInfo::setContentType(const QByteArray &contentType) { d->contentType = contentType; }

QList<Links::Link> FetchInfo::links() const { return d->links; }
void FetchInfo::setLinks(const QList<Links::Link> &links) { d->links = links; }
int FetchInfo::failureCount() const { return d->failureCount; }
void FetchInfo::setFailureCount(int failures) { d->failureCount = std::max(0, failures); }

QByteArray FetchInfo::charset() const
{
    // type/subtype; name=value; charset="x"
    const QList<QByteArray> parts = d->contentType.split(';');
    // Part 0 is the media type itself, so the search begins at 1. For text/xml; Charset="UTF-8"
    // the name matches in any case, the quotes go and the result is utf-8.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts.at(i).trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        // The first charset parameter decides, even an empty one: it gives a null array and later
        // ones are not looked at.
        return value.isEmpty() ? QByteArray() : value.toLower();
    }
    return QByteArray();
}

static bool declaresEncoding(const QByteArray &document)
{
    // Byte order marks of UTF-8, UTF-16 and UTF-32 decide by themselves.
    if (document.startsWith("\xEF\xBB\xBF") || document.startsWith("\xFE\xFF")
        || document.startsWith("\xFF\xFE") || document.startsWith(QByteArray("\0\0\xFE\xFF", 4)))
        return true;
    // A document without a mark whose first character is not ASCII-compatible ("<" as two or
    // four bytes) is left to the parser as well.
    if (document.size() >= 2 && (document.at(0) == '\0' || document.at(1) == '\0'))
        return true;
    return !xmlDeclaredEncoding(document).isEmpty();
}

// Judges by the first character that is not XML white space; an empty or blank document is not
// XML.
static bool looksLikeXml(const QByteArray &document)
{
    for (const char c : document) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return c == '<';
    }
    return false;
}

QByteArray applyTransportCharset(const QByteArray &document, const QByteArray &charset)
{
    // Only XML takes its encoding from the transport: JSON, for one, is always UTF-8.
    if (charset.isEmpty() || declaresEncoding(document) || !looksLikeXml(document))
        return document;
    // Browsers read ISO-8859-1 as windows-1252, and so do the documents that declare it.
    QStringDecoder decoder(isLatin1Label(charset.toLower()) ? "windows-1252" : charset.constData());
    // A label that Qt has no decoder for leaves the bytes to the parser as they came.
    if (!decoder.isValid())
        return document;
    // UTF-8 is what a document without a declaration is read as anyway.
    const QString name = QString::fromLatin1(decoder.name()).toLower();
    if (name == QLatin1String("utf-8"))
        return document;
    const QString text = decoder.decode(document);
    // One malformed sequence discards the whole conversion, so no replacement characters reach the
    // parser in place of the original bytes.
    if (decoder.hasError())
        return document;
    // With no encoding declared, XML is read as UTF-8, so the text needs no declaration added. The
    // byte E9 sent as ISO-8859-1 leaves here as C3 A9.
    return text.toUtf8();
}

} // namespace Orvelle
