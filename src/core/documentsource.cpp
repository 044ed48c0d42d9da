#include <Orvelle/core/documentsource.h>

#include "core/entitycodec_p.h"
#include "core/prescan_p.h"
#include "core/recovery_p.h"

#include <QDomDocument>
#include <QList>
#include <QtDebug>

using namespace Qt::StringLiterals;

namespace Orvelle {

namespace {

bool isPlainText(const QDomNode &node)
{
    return node.isText() && !node.isCDATASection();
}

// A reader that skips the external DTD leaves references to the entities it declares
// unexpanded, and the DOM keeps them as empty entity references. The DTDs feeds name (RSS 0.91,
// XHTML) declare the HTML entities, so those are resolved here; text beside them is merged,
// as the readers expect one text node per run of text.
void resolveExternalEntities(QDomDocument &dom)
{
    QList<QDomNode> references;
    const QDomNode root = dom.documentElement();
    QDomNode node = root;
    while (!node.isNull()) {
        if (node.isEntityReference() && !node.hasChildNodes())
            references.append(node);
        if (node.hasChildNodes()) {
            node = node.firstChild();
            continue;
        }
        while (node != root && node.nextSibling().isNull())
            node = node.parentNode();
        if (node == root)
            break;
        node = node.nextSibling();
    }
    for (const QDomNode &reference : std::as_const(references)) {
        const QString text = EntityCodec::characters(reference.nodeName());
        if (text.isNull())
            continue; // not an HTML entity: stays unexpanded
        QDomNode parent = reference.parentNode();
        QDomNode previous = reference.previousSibling();
        const QDomNode following = reference.nextSibling();
        QDomText merged;
        if (isPlainText(previous)) {
            merged = previous.toText();
            merged.appendData(text);
            parent.removeChild(reference);
        } else {
            merged = dom.createTextNode(text);
            parent.replaceChild(merged, reference);
        }
        if (isPlainText(following)) {
            merged.appendData(following.nodeValue());
            parent.removeChild(following);
        }
    }
}

bool hasExternalSubset(const QDomDocument &dom)
{
    const QDomDocumentType type = dom.doctype();
    return !type.isNull() && (!type.systemId().isEmpty() || !type.publicId().isEmpty());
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
    Options options;
    Repairs repairs; // filled with the DOM

    enum Outcome { Read, Refused, NotWellFormed };
    Outcome parse(const QByteArray &bytes, bool warn, PreScan::Refusal *refusal = nullptr);
    QString problem; // why the last parse() read nothing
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

DocumentSource::DocumentSource(const QByteArray &source, const QString &url, Options options)
    : DocumentSource(source, url)
{
    d->options = options;
}

DocumentSource::DocumentSource(const DocumentSource &other) = default;
DocumentSource &DocumentSource::operator=(const DocumentSource &other) = default;
DocumentSource::~DocumentSource() = default;

QByteArray DocumentSource::asByteArray() const
{
    return d->bytes;
}

namespace {

QString refusalText(PreScan::Refusal refusal, qsizetype size)
{
    switch (refusal) {
    case PreScan::Refusal::None:
        break;
    case PreScan::Refusal::Depth:
        return u"Elements nested deeper than %1 levels; the document is refused"_s.arg(
            PreScan::MaximumDepth);
    case PreScan::Refusal::Attributes:
        return u"An element with more than %1 attributes; the document is refused"_s.arg(
            PreScan::MaximumAttributes);
    case PreScan::Refusal::Expansion:
        return u"Entity references expand to more than %1 characters; the document is refused"_s
            .arg(PreScan::expansionAllowance(size));
    }
    return QString();
}

} // namespace

// The pre-scan and the DOM build; the DOM is null unless the bytes are read, and `problem` says
// why. It is written as a warning when `warn` is set.
DocumentSource::DocumentSourcePrivate::Outcome
DocumentSource::DocumentSourcePrivate::parse(const QByteArray &input, bool warn,
                                             PreScan::Refusal *refusal)
{
    const PreScan::Refusal scanned = PreScan::scan(input);
    if (refusal)
        *refusal = scanned;
    Outcome outcome = Read;
    if (scanned != PreScan::Refusal::None) {
        problem = refusalText(scanned, input.size());
        outcome = Refused;
    } else {
        QString errorMessage;
        int errorLine = 0;
        if (!dom.setContent(input, true, &errorMessage, &errorLine)) {
            problem = errorMessage + u" on line "_s + QString::number(errorLine);
            outcome = NotWellFormed;
        }
    }
    if (outcome != Read) {
        dom = QDomDocument();
        if (warn)
            qWarning().noquote() << problem;
    }
    return outcome;
}

QDomDocument DocumentSource::asDomDocument() const
{
    if (d->parsed)
        return d->dom;
    d->parsed = true;

    if (!d->options.testFlag(Recover)) {
        if (d->parse(d->bytes, true) == DocumentSourcePrivate::Read && hasExternalSubset(d->dom))
            resolveExternalEntities(d->dom);
        return d->dom;
    }

    // A document nested too deep may be so for want of end tags; the other refusals stand, as
    // the repair keeps the attributes and the entity declarations they are about.
    PreScan::Refusal refusal = PreScan::Refusal::None;
    const DocumentSourcePrivate::Outcome strict = d->parse(d->bytes, false, &refusal);
    bool read = strict == DocumentSourcePrivate::Read;
    const bool repairable = strict == DocumentSourcePrivate::NotWellFormed
        || (strict == DocumentSourcePrivate::Refused && refusal == PreScan::Refusal::Depth)
        || (read && Recovery::needsNamespaceRepair(d->bytes, d->dom));
    if (!repairable && !read)
        qWarning().noquote() << d->problem;
    if (repairable) {
        const QDomDocument strictDom = d->dom;
        Repairs repairs;
        bool doctype = false;
        QByteArray repaired
            = Recovery::repair(d->bytes, &repairs, Recovery::Doctype::Keep, &doctype);
        DocumentSourcePrivate::Outcome outcome = repaired.isNull()
            ? DocumentSourcePrivate::Refused
            : d->parse(repaired, false);
        if (outcome == DocumentSourcePrivate::NotWellFormed && doctype) {
            // Its document type declaration may be what stayed broken.
            repairs.clear();
            repaired = Recovery::repair(d->bytes, &repairs, Recovery::Doctype::Drop);
            outcome = repaired.isNull() ? DocumentSourcePrivate::Refused
                                        : d->parse(repaired, false);
        }
        if (outcome == DocumentSourcePrivate::Read) {
            if (repairs.isEmpty()) {
                // The pass changed something it has no kind for: say so all the same.
                Repair repair;
                repair.kind = Repair::MalformedMarkup;
                repair.count = 1;
                repairs.append(repair);
            }
            d->repairs = repairs;
            read = true;
        } else {
            d->dom = strictDom; // null unless only the namespaces were to be repaired
            if (!read && repaired.isNull())
                qWarning().noquote() << "No element to repair, or the repaired document would "
                                        "pass"
                                     << Recovery::outputBound(d->bytes.size())
                                     << "bytes; the document is refused";
            else if (!read)
                qWarning().noquote() << "Even when repaired:" << d->problem;
        }
    }
    if (read) {
        Recovery::repairStructure(d->dom, &d->repairs);
        if (hasExternalSubset(d->dom))
            resolveExternalEntities(d->dom);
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

DocumentSource::Options DocumentSource::options() const
{
    return d->options;
}

bool DocumentSource::isRecovered() const
{
    return !repairs().isEmpty();
}

Repairs DocumentSource::repairs() const
{
    asDomDocument();
    return d->repairs;
}

int DocumentSource::maximumDepth()
{
    return PreScan::MaximumDepth;
}

} // namespace Orvelle
