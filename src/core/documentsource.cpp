#include "core/documentsource.h"

#include <QBuffer>
#include <QDomDocument>
#include <QXmlStreamReader>
#include <QtDebug>

#include <cstring>

namespace Orvelle {

namespace {

constexpr int MaximumDepth = 1000;

// Finds `needle` at or after `from`; returns the index just past it, or `size` when absent.
qsizetype skipPast(const char *data, qsizetype size, qsizetype from, const char *needle)
{
    const qsizetype n = qsizetype(std::strlen(needle));
    for (qsizetype i = from; i + n <= size; ++i) {
        if (data[i] == needle[0] && std::memcmp(data + i, needle, size_t(n)) == 0)
            return i + n;
    }
    return size;
}

// A byte-level pass that counts element nesting for ASCII-compatible encodings. It is far cheaper
// than tokenising: it only has to be right about '<' and '>' outside comments, CDATA sections,
// processing instructions, the document type declaration and quoted attribute values.
int byteScanDepth(const QByteArray &bytes, int limit)
{
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    int depth = 0;
    int deepest = 0;
    qsizetype i = 0;
    while (i < size) {
        const char *lt = static_cast<const char *>(std::memchr(data + i, '<', size_t(size - i)));
        if (!lt)
            break;
        i = lt - data + 1;
        if (i >= size)
            break;
        const char c = data[i];
        if (c == '!') {
            if (size - i >= 3 && data[i + 1] == '-' && data[i + 2] == '-') {
                i = skipPast(data, size, i + 3, "-->");
            } else if (size - i >= 8 && std::memcmp(data + i, "![CDATA[", 8) == 0) {
                i = skipPast(data, size, i + 8, "]]>");
            } else {
                // Declarations; an internal DTD subset ends at "]" followed by ">".
                int bracket = 0;
                char quote = 0;
                for (; i < size; ++i) {
                    const char b = data[i];
                    if (quote) {
                        if (b == quote)
                            quote = 0;
                    } else if (b == '"' || b == '\'') {
                        quote = b;
                    } else if (b == '[') {
                        ++bracket;
                    } else if (b == ']') {
                        --bracket;
                    } else if (b == '>' && bracket <= 0) {
                        ++i;
                        break;
                    }
                }
            }
        } else if (c == '?') {
            i = skipPast(data, size, i + 1, "?>");
        } else if (c == '/') {
            const char *gt = static_cast<const char *>(std::memchr(data + i, '>', size_t(size - i)));
            i = gt ? gt - data + 1 : size;
            if (depth > 0)
                --depth;
        } else {
            char quote = 0;
            char previous = 0;
            for (; i < size; ++i) {
                const char b = data[i];
                if (quote) {
                    if (b == quote)
                        quote = 0;
                } else if (b == '"' || b == '\'') {
                    quote = b;
                } else if (b == '>') {
                    break;
                }
                previous = b;
            }
            ++i;
            if (previous != '/') {
                ++depth;
                if (depth > deepest) {
                    deepest = depth;
                    if (deepest > limit)
                        return deepest;
                }
            }
        }
    }
    return deepest;
}

// UTF-16 and UTF-32 input: let the stream reader decode it.
int streamScanDepth(const QByteArray &bytes, int limit)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&buffer);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth > limit)
                return depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return 0;
}

bool isWideEncoding(const QByteArray &bytes)
{
    if (bytes.size() < 2)
        return false;
    const auto b0 = uchar(bytes[0]);
    const auto b1 = uchar(bytes[1]);
    if ((b0 == 0xFE && b1 == 0xFF) || (b0 == 0xFF && b1 == 0xFE))
        return true;
    const qsizetype n = qMin<qsizetype>(bytes.size(), 4);
    for (qsizetype i = 0; i < n; ++i) {
        if (bytes[i] == '\0')
            return true;
    }
    return false;
}

} // namespace

class DocumentSource::DocumentSourcePrivate
{
public:
    QByteArray bytes;
    QString url;
    QDomDocument dom; // cache, filled by asDomDocument()
    bool parsed = true; // set even when parsing failed, so the warning is written once
    unsigned int hash = 0;
    bool hashed = true;
};

DocumentSource::DocumentSource() : d(new DocumentSourcePrivate) { }

DocumentSource::DocumentSource(const QByteArray &source, const QString &url)
    : d(new DocumentSourcePrivate)
{
    d->bytes = source;
    d->url = url;
    d->parsed = false;
    d->hashed = false;
}

DocumentSource::DocumentSource(const DocumentSource &other) = default;
DocumentSource &DocumentSource::operator=(const DocumentSource &other) = default;
DocumentSource::~DocumentSource() = default;

QByteArray DocumentSource::asByteArray() const
{
    return d->bytes;
}

QDomDocument DocumentSource::asDomDocument() const
{
    if (d->parsed)
        return d->dom;
    d->parsed = true;

    const int depth = isWideEncoding(d->bytes) ? streamScanDepth(d->bytes, MaximumDepth)
                                               : byteScanDepth(d->bytes, MaximumDepth);
    if (depth > MaximumDepth) {
        qWarning().noquote() << "Elements nested deeper than" << MaximumDepth
                             << "levels; the document is refused";
        d->dom = QDomDocument();
        return d->dom;
    }

    QString errorMessage;
    int errorLine = 0;
    if (!d->dom.setContent(d->bytes, true, &errorMessage, &errorLine)) {
        qWarning().noquote() << errorMessage << "on line" << errorLine;
        d->dom = QDomDocument();
    }
    return d->dom;
}

unsigned int DocumentSource::size() const
{
    return unsigned(d->bytes.size());
}

unsigned int DocumentSource::hash() const
{
    if (d->hashed)
        return d->hash;
    quint32 h = 0;
    if (!d->bytes.isEmpty()) {
        h = 5381;
        for (const char c : std::as_const(d->bytes)) {
            if (c == '\0')
                break; // bytes after an embedded zero do not contribute
            h = h * 33 + uchar(c);
        }
    }
    d->hash = h;
    d->hashed = true;
    return h;
}

QString DocumentSource::url() const
{
    return d->url;
}

int DocumentSource::maximumDepth()
{
    return MaximumDepth;
}

} // namespace Orvelle
