#include "core/dombuilder_p.h"

#include <Orvelle/core/constants.h>
#include "core/uri_p.h"

#include <QDomImplementation>
#include <QIODevice>
#include <QList>
#include <QXmlStreamReader>

#include <iterator>

using namespace Qt::StringLiterals;

namespace Orvelle {

namespace {

// A comment or processing instruction before the document node exists.
struct PrologNode
{
    bool comment = false;
    QString target;
    QString data;
};

// The document type's internal subset and declarations have no setters in the DOM API; reading
// the declaration again on its own gives the very node Qt builds.
QDomDocument documentWithType(const QXmlStreamReader &xml)
{
    QDomDocument document;
    if (document.setContent(xml.text().toString() + u"<x/>"_s, false)) {
        document.removeChild(document.documentElement());
        return document;
    }
    const QDomDocumentType type = QDomImplementation().createDocumentType(
        xml.dtdName().toString(), xml.dtdPublicId().toString(), xml.dtdSystemId().toString());
    return QDomDocument(type);
}

// The names of one document, each held once: a feed repeats a few dozen element and attribute
// names and namespaces thousands of times, and the nodes then share their strings. Null and
// empty stay apart, as the DOM splits a qualified name only when a namespace is given.
class NameTable
{
public:
    // A copy: a later call may move the table.
    QString intern(QStringView name)
    {
        if (name.isNull())
            return m_null;
        if (name.isEmpty())
            return m_empty;
        if (m_count * 2 >= m_slots.size())
            grow();
        const qsizetype mask = m_slots.size() - 1;
        qsizetype i = qsizetype(qHash(name)) & mask;
        while (!m_slots.at(i).isNull()) {
            if (m_slots.at(i) == name)
                return m_slots.at(i);
            i = (i + 1) & mask;
        }
        ++m_count;
        return m_slots[i] = name.toString();
    }

private:
    void grow()
    {
        QList<QString> old = std::move(m_slots);
        m_slots = QList<QString>(qMax<qsizetype>(64, old.size() * 2));
        const qsizetype mask = m_slots.size() - 1;
        for (QString &name : old) {
            if (name.isNull())
                continue;
            qsizetype i = qsizetype(qHash(QStringView(name))) & mask;
            while (!m_slots.at(i).isNull())
                i = (i + 1) & mask;
            m_slots[i] = std::move(name);
        }
    }

    QList<QString> m_slots;
    qsizetype m_count = 0;
    const QString m_null;
    const QString m_empty = QString(u""_s);
};

} // namespace

// Qt writes the XML declaration into the tree as a processing instruction of this form.
QString xmlDeclarationData(const QXmlStreamReader &xml)
{
    QString value = u"version='"_s + xml.documentVersion().toString() + u'\'';
    if (!xml.documentEncoding().isEmpty())
        value += u" encoding='"_s + xml.documentEncoding().toString() + u'\'';
    if (xml.isStandaloneDocument())
        value += u" standalone='yes'"_s;
    return value;
}

bool buildDomDocument(QIODevice *device, QDomDocument *document, DomBuildError *error,
                      ElementLines *lines)
{
    QXmlStreamReader xml(device);
    xml.setNamespaceProcessing(true);

    QDomDocument dom;
    bool created = false;
    bool rootSeen = false;
    QList<PrologNode> prolog;
    QDomNode current;
    int depth = 0;
    QString spacing[16];
    NameTable names;
    const auto create = [&](QDomDocument made) {
        dom = std::move(made);
        created = true;
        for (const PrologNode &node : std::as_const(prolog)) {
            dom.appendChild(node.comment ? QDomNode(dom.createComment(node.data))
                                         : QDomNode(dom.createProcessingInstruction(
                                             node.target, node.data)));
        }
        prolog.clear();
        current = dom;
    };
    const auto fail = [&](const QString &message) {
        error->message = message;
        error->line = int(xml.lineNumber());
        error->column = int(xml.columnNumber());
        *document = QDomDocument();
        return false;
    };

    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (xml.hasError())
            return fail(xml.errorString());
        switch (token) {
        case QXmlStreamReader::StartDocument:
            if (!xml.documentVersion().isEmpty())
                prolog.append({ false, u"xml"_s, xmlDeclarationData(xml) });
            break;
        case QXmlStreamReader::DTD:
            // The reader lets a declaration through after the document element has begun;
            // Qt's parser refuses it, with these words.
            if (rootSeen)
                return fail(u"Unexpected token"_s);
            if (created)
                return fail(u"Multiple DTD sections are not allowed"_s);
            create(documentWithType(xml));
            break;
        case QXmlStreamReader::StartElement: {
            if (!created)
                create(QDomDocument(QDomDocumentType()));
            rootSeen = true;
            QDomElement element = dom.createElementNS(names.intern(xml.namespaceUri()),
                                                      names.intern(xml.qualifiedName()));
            const QXmlStreamAttributes attributes = xml.attributes();
            for (const QXmlStreamAttribute &attribute : attributes) {
                element.setAttributeNS(names.intern(attribute.namespaceUri()),
                                       names.intern(attribute.qualifiedName()),
                                       attribute.value().toString());
            }
            current.appendChild(element);
            current = element;
            ++depth;
            if (lines && depth == 2) {
                lines->children.append(int(xml.lineNumber()));
                lines->grandchildren.append(QList<int>());
            } else if (lines && depth == 3) {
                lines->grandchildren.last().append(int(xml.lineNumber()));
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            current = current.parentNode();
            --depth;
            break;
        case QXmlStreamReader::Characters:
            // The reader reports no text outside the document element but white space, which
            // the tree has no place for.
            if (!created || current.isDocument())
                break;
            if (xml.isCDATA()) {
                current.appendChild(dom.createCDATASection(xml.text().toString()));
            } else if (xml.isWhitespace()) {
                // Indentation repeats: the nodes share a few strings instead of one each.
                const QStringView text = xml.text();
                QString &shared = spacing[text.size() % std::size(spacing)];
                if (shared != text)
                    shared = text.toString();
                current.appendChild(dom.createTextNode(shared));
            } else {
                current.appendChild(dom.createTextNode(xml.text().toString()));
            }
            break;
        case QXmlStreamReader::Comment:
            if (created)
                current.appendChild(dom.createComment(xml.text().toString()));
            else
                prolog.append({ true, QString(), xml.text().toString() });
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (created) {
                current.appendChild(
                    dom.createProcessingInstruction(xml.processingInstructionTarget().toString(),
                                                    xml.processingInstructionData().toString()));
            } else {
                prolog.append({ false, xml.processingInstructionTarget().toString(),
                                xml.processingInstructionData().toString() });
            }
            break;
        case QXmlStreamReader::EntityReference:
            // An entity the reader could not expand (declared in an external subset it skips).
            if (created)
                current.appendChild(dom.createEntityReference(xml.name().toString()));
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        return fail(xml.errorString());
    if (!created)
        create(QDomDocument(QDomDocumentType()));
    *document = dom;
    return true;
}

void applyDocumentAddress(QDomDocument &document, const QString &url)
{
    QDomElement root = document.documentElement();
    if (url.isEmpty() || root.isNull())
        return;
    const QString xmlNs = xmlNamespace();
    const QString base = root.hasAttributeNS(xmlNs, u"base"_s)
            ? resolveUri(url, root.attributeNS(xmlNs, u"base"_s))
            : url;
    root.setAttributeNS(xmlNs, u"xml:base"_s, base);
}

} // namespace Orvelle
