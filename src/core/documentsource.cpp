#include <Orvelle/core/documentsource.h>

#include "core/oncecache_p.h"
#include "core/prescan_p.h"

#include <QDomDocument>
#include <QJsonDocument>
#include <QtDebug>

#include <atomic>
#include <mutex>

namespace Orvelle {

class DocumentSource::DocumentSourcePrivate
{
public:
    QByteArray bytes;
    QString url;
    QDomDocument parse() const;

    // Filled by asDomDocument(), even when parsing failed, so the warning is written once.
    // Copies of one source may be parsed from several threads: the first parses, the others
    // wait for its tree rather than parse again.
    QDomDocument dom;
    std::atomic<bool> parsed { true };
    std::mutex parseMutex;
    OnceCache<unsigned int> hash { 0u };

    // Filled by asJsonDocument(), the same way.
    QJsonDocument json;
    std::atomic<bool> jsonParsed { false };
    std::mutex jsonMutex;
};

namespace {

// JSON text opens with '{' or '[' after white space (and perhaps a byte order mark); XML never
// does, so such bytes skip the XML reader and its warning, and others skip the JSON reader.
bool looksLikeJson(const QByteArray &bytes)
{
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size()) {
        const char c = bytes.at(i);
        if (c == '{' || c == '[')
            return true;
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return false;
        ++i;
    }
    return false;
}

} // namespace

DocumentSource::DocumentSource() : d(new DocumentSourcePrivate) { }

DocumentSource::DocumentSource(const QByteArray &source, const QString &url)
    : d(new DocumentSourcePrivate)
{
    d->bytes = source;
    d->url = url;
    d->parsed = false;
    d->hash = OnceCache<unsigned int>();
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
    if (d->parsed.load(std::memory_order_acquire))
        return d->dom;
    const std::lock_guard<std::mutex> lock(d->parseMutex);
    if (!d->parsed.load(std::memory_order_relaxed)) {
        d->dom = d->parse();
        d->parsed.store(true, std::memory_order_release);
    }
    return d->dom;
}

QDomDocument DocumentSource::DocumentSourcePrivate::parse() const
{
    if (looksLikeJson(bytes))
        return QDomDocument();
    switch (PreScan::scan(bytes)) {
    case PreScan::Refusal::None:
        break;
    case PreScan::Refusal::Depth:
        qWarning().noquote() << "Elements nested deeper than" << PreScan::MaximumDepth
                             << "levels; the document is refused";
        return QDomDocument();
    case PreScan::Refusal::Attributes:
        qWarning().noquote() << "An element with more than" << PreScan::MaximumAttributes
                             << "attributes; the document is refused";
        return QDomDocument();
    case PreScan::Refusal::Expansion:
        qWarning().noquote() << "Entity references expand to more than"
                             << PreScan::expansionAllowance(bytes.size())
                             << "characters; the document is refused";
        return QDomDocument();
    }

    QDomDocument document;
    QString errorMessage;
    int errorLine = 0;
    if (!document.setContent(bytes, true, &errorMessage, &errorLine)) {
        qWarning().noquote() << errorMessage << "on line" << errorLine;
        return QDomDocument();
    }
    return document;
}

QJsonDocument DocumentSource::asJsonDocument() const
{
    if (d->jsonParsed.load(std::memory_order_acquire))
        return d->json;
    const std::lock_guard<std::mutex> lock(d->jsonMutex);
    if (!d->jsonParsed.load(std::memory_order_relaxed)) {
        if (looksLikeJson(d->bytes))
            d->json = QJsonDocument::fromJson(d->bytes);
        d->jsonParsed.store(true, std::memory_order_release);
    }
    return d->json;
}

unsigned int DocumentSource::size() const
{
    return unsigned(d->bytes.size());
}

unsigned int DocumentSource::hash() const
{
    return d->hash.get([this] {
        quint32 h = 0;
        if (!d->bytes.isEmpty()) {
            h = 5381;
            for (const char c : std::as_const(d->bytes)) {
                if (c == '\0')
                    break; // bytes after an embedded zero do not contribute
                h = h * 33 + uchar(c);
            }
        }
        return h;
    });
}

QString DocumentSource::url() const
{
    return d->url;
}

int DocumentSource::maximumDepth()
{
    return PreScan::MaximumDepth;
}

} // namespace Orvelle
