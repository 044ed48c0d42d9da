#include <Orvelle/opml/document.h>

#include "core/prescan_p.h"
#include "opml/opml_p.h"
#include <Orvelle/core/tools.h>

#include <QBuffer>
#include <QXmlStreamReader>

#include <vector>

using namespace Qt::StringLiterals;

namespace Orvelle::Opml {

namespace {

// 50 MiB, as the retrievers load by default.
constexpr qsizetype MaximumSize = 50 * 1024 * 1024;

// Element names without their prefix, compared without regard to case: exports write
// <Outline>, <OPML>, and a few put the document in a namespace of their own.
bool isNamed(QStringView qualifiedName, QLatin1StringView name)
{
    const qsizetype colon = qualifiedName.lastIndexOf(u':');
    return qualifiedName.mid(colon + 1).compare(name, Qt::CaseInsensitive) == 0;
}

Document failed(ReadError *error, ErrorCode code, const QString &message, qint64 line = 0)
{
    if (error)
        *error = ReadError { code, line, message };
    return Document();
}

// The head's children: known ones into their fields, any other kept by name. A date that
// cannot be read stays among the others rather than being lost.
void readHeadElement(DocumentPrivate &document, const QString &name, const QString &text)
{
    const auto is = [&name](QLatin1StringView known) { return isNamed(name, known); };
    const auto setOnce = [&text](QString &field) {
        if (!field.isNull())
            return false;
        field = text;
        return true;
    };
    const auto setDate = [&text](time_t &field) {
        if (field != 0)
            return false;
        field = parseDate(text.trimmed(), RFCDate);
        return field != 0 || text.trimmed().isEmpty();
    };
    bool known = false;
    if (is("title"_L1))
        known = setOnce(document.title);
    else if (is("ownerName"_L1))
        known = setOnce(document.ownerName);
    else if (is("ownerEmail"_L1))
        known = setOnce(document.ownerEmail);
    else if (is("ownerId"_L1))
        known = setOnce(document.ownerId);
    else if (is("dateCreated"_L1))
        known = setDate(document.dateCreated);
    else if (is("dateModified"_L1))
        known = setDate(document.dateModified);
    if (!known)
        document.otherHead.append({ name, text });
}

Outline readOutline(const QXmlStreamAttributes &attributes)
{
    Outline outline;
    OutlinePrivate &data = OutlineBuilder::data(outline);
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QString name = attribute.qualifiedName().toString();
        const QString value = attribute.value().toString();
        if (!setKnownAttribute(data, name, value, false))
            data.others.append({ name, value });
    }
    return outline;
}

} // namespace

qsizetype Document::maximumSize()
{
    return MaximumSize;
}

int Document::maximumDepth()
{
    return PreScan::MaximumDepth;
}

Document Document::read(const QByteArray &bytes, ReadError *error, qsizetype maximumOutlines)
{
    if (error)
        *error = ReadError();
    if (bytes.size() > MaximumSize)
        return failed(error, ErrorCode::TooLarge,
            u"the document is larger than %1 bytes"_s.arg(MaximumSize));
    // The stream reader is linear in depth, but what it builds must stay within what a
    // feed may hold: the same limits, the same refusals.
    switch (PreScan::scan(bytes)) {
    case PreScan::Refusal::None:
        break;
    case PreScan::Refusal::Depth:
        return failed(error, ErrorCode::TooDeep,
            u"elements nest deeper than %1 levels"_s.arg(PreScan::MaximumDepth));
    case PreScan::Refusal::Attributes:
        return failed(error, ErrorCode::TooManyAttributes,
            u"a tag has more than %1 attributes"_s.arg(PreScan::MaximumAttributes));
    case PreScan::Refusal::Expansion:
        return failed(error, ErrorCode::EntityExpansion,
            u"entity references would expand the document too far"_s);
    }

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&buffer);
    // Attribute names are kept as written, prefixes included, and written back so.
    reader.setNamespaceProcessing(false);

    Document document;
    DocumentPrivate &data = DocumentBuilder::data(document);
    std::vector<Outline> open; // the outlines being read, outermost first
    qsizetype count = 0;
    bool rootSeen = false;
    bool inHead = false;
    int depth = 0; // of the current element below the root; 0 at the root
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = reader.qualifiedName();
            if (!rootSeen) {
                rootSeen = true;
                if (!isNamed(name, "opml"_L1))
                    return failed(error, ErrorCode::NotOpml,
                        u"the root element is <%1>, not <opml>"_s.arg(name.toString()));
                data.version = reader.attributes().value(u"version"_s).toString();
                continue;
            }
            ++depth;
            if (inHead) {
                const QString child = name.toString();
                const QString text
                    = reader.readElementText(QXmlStreamReader::SkipChildElements);
                --depth;
                readHeadElement(data, child, text);
                continue;
            }
            if (depth == 1 && isNamed(name, "head"_L1)) {
                inHead = true;
                continue;
            }
            if (depth == 1 && isNamed(name, "body"_L1))
                continue;
            if (!isNamed(name, "outline"_L1)) {
                // Not ours: neither it nor what it holds is an outline.
                reader.skipCurrentElement();
                --depth;
                continue;
            }
            if (++count > maximumOutlines)
                return failed(error, ErrorCode::TooManyOutlines,
                    u"more than %1 outlines"_s.arg(maximumOutlines));
            open.push_back(readOutline(reader.attributes()));
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 0)
                continue; // the root
            --depth;
            if (inHead) {
                inHead = false;
                continue;
            }
            if (!isNamed(reader.qualifiedName(), "outline"_L1))
                continue; // the body
            Outline done = std::move(open.back());
            open.pop_back();
            if (open.empty())
                data.outlines.append(std::move(done));
            else
                OutlineBuilder::data(open.back()).children.append(std::move(done));
        }
    }
    if (reader.hasError()) {
        if (!rootSeen && reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            return failed(error, ErrorCode::NotOpml, u"the document is empty"_s);
        return failed(error, ErrorCode::NotWellFormed,
            u"not well-formed XML: %1 (line %2)"_s.arg(reader.errorString())
                .arg(reader.lineNumber()),
            reader.lineNumber());
    }
    return document;
}

} // namespace Orvelle::Opml
