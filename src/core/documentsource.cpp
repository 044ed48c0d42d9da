#include <Orvelle/core/documentsource.h>

#include "core/prescan_p.h"

#include <QDomDocument>
#include <QJsonDocument>
#include <QtDebug>

namespace Orvelle {

class DocumentSource::DocumentSourcePrivate
{
public:
    QByteArray bytes;
    QString url;
    QDomDocument dom; // cache, filled by asDomDocument()
    bool parsed = true; // set even when parsing failed, so the warning is written once
    unsigned int hash = 0;
    bool hashed = true;
    QJsonDocument json; // cache, filled by asJsonDocument()
    bool jsonParsed = false;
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
    if (looksLikeJson(d->bytes))
        return d->dom;

    switch (PreScan::scan(d->bytes)) {
    case PreScan::Refusal::None:
        break;
    case PreScan::Refusal::Depth:
        qWarning().noquote() << "Elements nested deeper than" << PreScan::MaximumDepth
                             << "levels; the document is refused";
        return d->dom;
    case PreScan::Refusal::Attributes:
        qWarning().noquote() << "An element with more than" << PreScan::MaximumAttributes
                             << "attributes; the document is refused";
        return d->dom;
    case PreScan::Refusal::Expansion:
        qWarning().noquote() << "Entity references expand to more than"
                             << PreScan::expansionAllowance(d->bytes.size())
                             << "characters; the document is refused";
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

QJsonDocument DocumentSource::asJsonDocument() const
{
    if (d->jsonParsed)
        return d->json;
    d->jsonParsed = true;
    if (looksLikeJson(d->bytes))
        d->json = QJsonDocument::fromJson(d->bytes);
    return d->json;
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
    return PreScan::MaximumDepth;
}

} // namespace Orvelle
