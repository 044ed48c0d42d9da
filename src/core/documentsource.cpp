#include <Orvelle/core/documentsource.h>

#include <Orvelle/core/constants.h>
#include "core/documentsourceinternal_p.h"
#include "core/dombuilder_p.h"
#include "core/entitycodec_p.h"
#include "core/logging_p.h"
#include "core/oncecache_p.h"
#include "core/prescan_p.h"
#include "core/recovery_p.h"
#include "core/uri_p.h"
#include "core/xmldeclaration_p.h"
#include "core/xmltree_p.h"
#include "json/tree_p.h"

#include <QBuffer>
#include <QDomDocument>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QList>
#include <QXmlStreamReader>
#include <QtDebug>

#include <atomic>
#include <mutex>
#include <optional>

using namespace Qt::StringLiterals;

namespace Orvelle {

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


enum class Outcome { Read, Refused, NotWellFormed };

// Why bytes were not read, and where; line and column are 0 for a refusal of the pre-scan.
struct Problem
{
    QString text;
    int line = 0;
    int column = 0;
};

QDebug operator<<(QDebug debug, const Problem &problem)
{
    const QDebugStateSaver saver(debug);
    debug.noquote().nospace() << problem.text;
    if (problem.line > 0)
        debug << " on line " << problem.line << ", column " << problem.column;
    return debug;
}

// The pre-scan and the DOM build; `dom` is null unless the bytes are read, and `problem` says
// why. It is written as a warning when `warn` is set. `known` is the pre-scan's verdict when
// it has been made already. `lines`, when given, receives where the elements start.
Outcome read(const QByteArray &input, bool warn, QDomDocument *dom, Problem *problem,
             PreScan::Refusal *refusal = nullptr,
             std::optional<PreScan::Refusal> known = std::nullopt, ElementLines *lines = nullptr)
{
    const PreScan::Refusal scanned = known ? *known : PreScan::scan(input);
    if (refusal)
        *refusal = scanned;
    Outcome outcome = Outcome::Read;
    if (scanned != PreScan::Refusal::None) {
        *problem = Problem { refusalText(scanned, input.size()) };
        outcome = Outcome::Refused;
    } else {
        // Read through a device, the bytes are decoded block by block. Handed the array, the
        // reader first decodes all of it into one fresh buffer, which for a large feed is mapped
        // and faulted in anew on every parse.
        QBuffer device;
        device.setData(input);
        device.open(QIODevice::ReadOnly);
        DomBuildError error;
        if (!buildDomDocument(&device, dom, &error, lines)) {
            *problem = Problem { error.message, error.line, error.column };
            outcome = Outcome::NotWellFormed;
        }
    }
    if (outcome != Outcome::Read) {
        *dom = QDomDocument();
        if (warn)
            qCWarning(ORVELLE_LOG) << *problem;
    }
    return outcome;
}

} // namespace

class DocumentSource::DocumentSourcePrivate
{
public:
    QByteArray bytes;
    QByteArray xml; // the bytes as the XML readers take them (see windows1252Declared)
    QString url;
    Options options;
    QDomDocument parse();
    QDomDocument recover();

    // Filled by asDomDocument(), even when parsing failed, so the warning is written once.
    // Copies of one source may be parsed from several threads: the first parses, the others
    // wait for its tree rather than parse again.
    QDomDocument dom;
    Repairs repairs; // filled with the DOM
    Problem problem; // the same: why the bytes were not read, if they were not
    std::atomic<bool> parsed { true };
    std::mutex parseMutex;
    // The compact tree, read with parseMutex held; then the DOM is built from it on request.
    std::shared_ptr<const XmlTree> tree;
    std::atomic<bool> treeRead { false };
    std::atomic<bool> throughDom { false };
    OnceCache<unsigned int> hash { 0u };

    // Filled by asJsonDocument(), the same way. The library's readers take the tree; the
    // document is built from it only when a caller asks for one, or for the reason of a
    // refusal.
    QJsonDocument json;
    Problem jsonProblem;
    std::atomic<bool> jsonParsed { false };
    QSharedPointer<const JSON::Tree> jsonTree;
    std::atomic<bool> jsonTreeRead { false };
    std::mutex jsonMutex;
    // With jsonMutex held. Once Qt's document is read, the tree takes it rather than read it
    // again, and bytes it refused need no tree.
    void readJsonTree()
    {
        if (!jsonTreeRead.load(std::memory_order_relaxed)) {
            const bool parsed = jsonParsed.load(std::memory_order_relaxed);
            if (looksLikeJson(bytes) && !(parsed && json.isNull()))
                jsonTree = JSON::Tree::read(bytes, parsed ? &json : nullptr);
            jsonTreeRead.store(true, std::memory_order_release);
        }
    }

    // The pre-scan's verdict on the bytes, and the document element; the tree and the
    // readers that take the bytes straight share them.
    OnceCache<PreScan::Refusal> verdict;
    OnceCache<std::optional<RootElement>> root;
    PreScan::Refusal scanned()
    {
        return verdict.get([this] { return PreScan::scan(xml); });
    }
    // XML read strictly that passes the pre-scan: what a reader may take without the tree.
    bool isPlainXml()
    {
        return !options.testFlag(Recover) && !looksLikeJson(bytes)
            && scanned() == PreScan::Refusal::None;
    }
    // Whether plain XML is well-formed, and if not why, from one pass of the reader the tree
    // is built with, without the tree: a large HTML page that no parser takes costs no tree.
    OnceCache<std::optional<Problem>> streamed;
    std::optional<Problem> streamProblem()
    {
        return streamed.get([this]() -> std::optional<Problem> {
            QBuffer device;
            device.setData(xml);
            device.open(QIODevice::ReadOnly);
            QXmlStreamReader reader(&device);
            while (!reader.atEnd())
                reader.readNext();
            if (!reader.hasError())
                return std::nullopt;
            const Problem found { reader.errorString(), int(reader.lineNumber()),
                                  int(reader.columnNumber()) };
            // The warning the tree would write, once per source.
            if (!warned.exchange(true))
                qCWarning(ORVELLE_LOG) << found;
            return found;
        });
    }
    std::atomic<bool> warned { false };
    // Why the XML was not read; the tree's answer once it is built, the stream's before.
    Problem xmlProblem(const DocumentSource &source)
    {
        if (!parsed.load(std::memory_order_acquire) && isPlainXml())
            return streamProblem().value_or(Problem());
        source.asDomDocument();
        return problem;
    }
};

DocumentSource::DocumentSource() : d(new DocumentSourcePrivate) { }

DocumentSource::DocumentSource(const QByteArray &source, const QString &url)
    : d(new DocumentSourcePrivate)
{
    d->bytes = source;
    d->xml = windows1252Declared(source);
    d->url = url;
    d->parsed = false;
    d->hash = OnceCache<unsigned int>();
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

QDomDocument DocumentSource::asDomDocument() const
{
    if (d->parsed.load(std::memory_order_acquire))
        return d->dom;
    const std::lock_guard<std::mutex> lock(d->parseMutex);
    if (!d->parsed.load(std::memory_order_relaxed)) {
        if (d->tree) {
            d->dom = d->tree->domDocument(); // it carries the address already
        } else {
            // JSON is no broken XML: it is never repaired.
            if (!looksLikeJson(d->bytes))
                d->dom = d->options.testFlag(Recover) ? d->recover() : d->parse();
            applyDocumentAddress(d->dom, d->url);
        }
        d->parsed.store(true, std::memory_order_release);
    }
    return d->dom;
}

QDomDocument DocumentSource::DocumentSourcePrivate::parse()
{
    QDomDocument document;
    if (read(xml, !warned.exchange(true), &document, &problem, nullptr, scanned()) == Outcome::Read
        && hasExternalSubset(document))
        resolveExternalEntities(document);
    return document;
}

// Fills repairs as well.
QDomDocument DocumentSource::DocumentSourcePrivate::recover()
{
    QDomDocument document;
    // A document nested too deep may be so for want of end tags; the other refusals stand, as
    // the repair keeps the attributes and the entity declarations they are about.
    PreScan::Refusal refusal = PreScan::Refusal::None;
    ElementLines lines;
    const Outcome strict = read(xml, false, &document, &problem, &refusal, scanned(), &lines);
    // The place the host is told is in its own bytes, not in a repaired text.
    const Problem strictProblem = problem;
    bool readable = strict == Outcome::Read;
    const bool repairable = strict == Outcome::NotWellFormed
        || (strict == Outcome::Refused && refusal == PreScan::Refusal::Depth)
        || (readable && Recovery::needsNamespaceRepair(xml, document));
    if (!repairable && !readable)
        qCWarning(ORVELLE_LOG) << problem;
    if (repairable) {
        Repairs found;
        bool doctype = false;
        QByteArray repaired = Recovery::repair(xml, &found, Recovery::Doctype::Keep, &doctype);
        QDomDocument fixed;
        ElementLines fixedLines;
        Outcome outcome = repaired.isNull()
            ? Outcome::Refused
            : read(repaired, false, &fixed, &problem, nullptr, std::nullopt, &fixedLines);
        if (outcome == Outcome::NotWellFormed && doctype) {
            // Its document type declaration may be what stayed broken.
            found.clear();
            repaired = Recovery::repair(xml, &found, Recovery::Doctype::Drop);
            fixedLines = ElementLines();
            outcome = repaired.isNull()
                ? Outcome::Refused
                : read(repaired, false, &fixed, &problem, nullptr, std::nullopt, &fixedLines);
        }
        if (outcome == Outcome::Read) {
            if (found.isEmpty()) {
                // The pass changed something it has no kind for: say so all the same.
                Repair repair;
                repair.kind = Repair::MalformedMarkup;
                repair.count = 1;
                found.append(repair);
            }
            document = fixed;
            lines = fixedLines;
            repairs = found;
            readable = true;
        } else if (!readable && repaired.isNull()) {
            qCWarning(ORVELLE_LOG).noquote()
                << "No element to repair, or the repaired document would pass"
                << Recovery::outputBound(bytes.size()) << "bytes; the document is refused";
        } else if (!readable) {
            qCWarning(ORVELLE_LOG).noquote() << "Even when repaired:" << problem;
        } // else the strict tree stands: only the namespaces were to be repaired
    }
    problem = readable ? Problem() : strictProblem;
    if (readable) {
        Recovery::repairStructure(document, &repairs, lines);
        if (hasExternalSubset(document))
            resolveExternalEntities(document);
    }
    return document;
}

QJsonDocument DocumentSource::asJsonDocument() const
{
    if (d->jsonParsed.load(std::memory_order_acquire))
        return d->json;
    const std::lock_guard<std::mutex> lock(d->jsonMutex);
    if (!d->jsonParsed.load(std::memory_order_relaxed)) {
        // A host that asks for Qt's document alone pays for that one; a tree read already
        // hands over its own.
        if (d->jsonTree) {
            d->json = d->jsonTree->document();
        } else if (looksLikeJson(d->bytes)) {
            QJsonParseError error;
            d->json = QJsonDocument::fromJson(d->bytes, &error);
            if (error.error != QJsonParseError::NoError) {
                // The reader counts bytes; the host is told a line and a column, as for XML.
                const QByteArrayView before = QByteArrayView(d->bytes).first(
                    qBound(0, error.offset, int(d->bytes.size())));
                const qsizetype lineStart = before.lastIndexOf('\n') + 1;
                d->jsonProblem = Problem { error.errorString(), int(before.count('\n')) + 1,
                                           int(before.size() - lineStart) + 1 };
            }
        }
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

DocumentSource::Options DocumentSource::options() const
{
    return d->options;
}

QString DocumentSource::errorString() const
{
    if (looksLikeJson(d->bytes)) {
        if (!DocumentSourceInternal::jsonTree(*this))
            asJsonDocument();
        return d->jsonProblem.text;
    }
    return d->xmlProblem(*this).text;
}

int DocumentSource::errorLine() const
{
    if (looksLikeJson(d->bytes)) {
        if (!DocumentSourceInternal::jsonTree(*this))
            asJsonDocument();
        return d->jsonProblem.line;
    }
    return d->xmlProblem(*this).line;
}

int DocumentSource::errorColumn() const
{
    if (looksLikeJson(d->bytes)) {
        if (!DocumentSourceInternal::jsonTree(*this))
            asJsonDocument();
        return d->jsonProblem.column;
    }
    return d->xmlProblem(*this).column;
}

bool DocumentSource::isRecovered() const
{
    return !repairs().isEmpty();
}

Repairs DocumentSource::repairs() const
{
    if (!d->options.testFlag(Recover))
        return Repairs(); // nothing to build a tree for
    asDomDocument(); // the repairs are made with the tree
    return d->repairs;
}

int DocumentSource::maximumDepth()
{
    return PreScan::MaximumDepth;
}

QByteArray DocumentSourceInternal::xmlBytes(const DocumentSource &source)
{
    return source.d->xml;
}

QSharedPointer<const JSON::Tree> DocumentSourceInternal::jsonTree(const DocumentSource &source)
{
    DocumentSource::DocumentSourcePrivate &d = *source.d;
    if (!d.jsonTreeRead.load(std::memory_order_acquire)) {
        const std::lock_guard<std::mutex> lock(d.jsonMutex);
        d.readJsonTree();
    }
    return d.jsonTree;
}

bool DocumentSourceInternal::isWellFormedJson(const DocumentSource &source)
{
    if (!looksLikeJson(source.d->bytes))
        return false;
    return jsonTree(source) || !source.asJsonDocument().isNull();
}

std::optional<RootElement> DocumentSourceInternal::rootElement(const DocumentSource &source)
{
    DocumentSource::DocumentSourcePrivate &d = *source.d;
    if (!d.isPlainXml())
        return std::nullopt;
    return d.root.get([&d]() -> std::optional<RootElement> {
        // The tree is built by the same reader from the same device, so it sees the same
        // element; only the prolog and the element's start tag are read.
        QBuffer device;
        device.setData(d.xml);
        device.open(QIODevice::ReadOnly);
        QXmlStreamReader xml(&device);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            RootElement root { xml.namespaceUri().toString(), xml.name().toString(),
                               xml.qualifiedName().toString(), QString() };
            const QXmlStreamAttributes attributes = xml.attributes();
            if (attributes.hasAttribute(xmlNamespace(), u"base"_s))
                root.xmlBase = attributes.value(xmlNamespace(), u"base"_s).toString();
            return root;
        }
        return std::nullopt;
    });
}

std::shared_ptr<const XmlTree> DocumentSourceInternal::xmlTree(const DocumentSource &source)
{
    DocumentSource::DocumentSourcePrivate &d = *source.d;
    if (d.treeRead.load(std::memory_order_acquire))
        return d.tree;
    const std::lock_guard<std::mutex> lock(d.parseMutex);
    if (!d.treeRead.load(std::memory_order_relaxed)) {
        if (!d.throughDom.load(std::memory_order_relaxed)
            && !d.parsed.load(std::memory_order_relaxed) && d.isPlainXml())
            d.tree = XmlTree::read(d.xml, d.url);
        d.treeRead.store(true, std::memory_order_release);
    }
    return d.tree;
}

void DocumentSourceInternal::readThroughDom(const DocumentSource &source)
{
    source.d->throughDom.store(true, std::memory_order_relaxed);
}

bool DocumentSourceInternal::isWellFormedXml(const DocumentSource &source)
{
    DocumentSource::DocumentSourcePrivate &d = *source.d;
    if (!d.parsed.load(std::memory_order_acquire) && d.isPlainXml())
        return !d.streamProblem().has_value();
    return !source.asDomDocument().isNull();
}

bool DocumentSourceInternal::mayStream(const DocumentSource &source)
{
    DocumentSource::DocumentSourcePrivate &d = *source.d;
    return !d.parsed.load(std::memory_order_acquire) && d.isPlainXml()
        && !d.throughDom.load(std::memory_order_relaxed);
}

} // namespace Orvelle
