#include "opml/opml_p.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace Orvelle::Opml {

namespace {

// Characters XML 1.0 can hold; anything else (most control characters, lone surrogates,
// U+FFFE and U+FFFF) would make the output unreadable and is left out.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Escapes for text and attribute values alike: in an attribute a raw line break or tab
// would be read back as a space.
void appendEscaped(QString &out, const QString &text)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            out.append(c);
            out.append(text.at(++i));
            continue;
        }
        if (c.isSurrogate())
            continue;
        switch (code) {
        case '&':
            out.append(u"&amp;"_s);
            break;
        case '<':
            out.append(u"&lt;"_s);
            break;
        case '>':
            out.append(u"&gt;"_s);
            break;
        case '"':
            out.append(u"&quot;"_s);
            break;
        case '\t':
            out.append(u"&#9;"_s);
            break;
        case '\n':
            out.append(u"&#10;"_s);
            break;
        case '\r':
            out.append(u"&#13;"_s);
            break;
        default:
            if (isXmlChar(code))
                out.append(c);
        }
    }
}

// XML 1.0 (fifth edition) names.
bool isNameStart(char32_t c)
{
    return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
        || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF)
        || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || c == 0x200C
        || c == 0x200D || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF)
        || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
        || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(char32_t c)
{
    return isNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7
        || (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040;
}

// Names of other attributes and head elements come from a document read, or from a caller:
// one that is no XML name cannot be written at all.
bool isXmlName(const QString &name)
{
    const QList<uint> codes = name.toUcs4();
    if (codes.isEmpty() || !isNameStart(codes.first()))
        return false;
    return std::all_of(codes.begin(), codes.end(), [](uint c) { return isNameChar(c); });
}

QString rfc822(time_t date)
{
    return QLocale::c().toString(QDateTime::fromSecsSinceEpoch(qint64(date), Qt::UTC),
               u"ddd, dd MMM yyyy HH:mm:ss"_s)
        + u" GMT"_s;
}

// The names written so far in one tag: a document read may hold xmlUrl beside XMLURL, and
// the second of two equal names would make the output unreadable.
using Written = QList<QString>;

template<typename Name>
void appendAttribute(QString &out, Name name, const QString &value, Written *written = nullptr)
{
    if (value.isNull())
        return;
    if (written) {
        const QString text = QString(name);
        if (written->contains(text))
            return;
        written->append(text);
    }
    out.append(u' ');
    out.append(name);
    out.append(u"=\""_s);
    appendEscaped(out, value);
    out.append(u'"');
}

void appendElement(QString &out, const QString &name, const QString &text)
{
    out.append(u"    <"_s + name + u'>');
    appendEscaped(out, text);
    out.append(u"</"_s + name + u">\n"_s);
}

QString indentation(size_t depth)
{
    // Deep trees stay readable without the indentation outgrowing the content.
    return QString(2 * qsizetype(std::min<size_t>(depth, 32) + 2), u' ');
}

// Writes the start tag; false when the outline has no children and the tag is closed.
bool appendStartTag(QString &out, const Outline &outline, size_t depth)
{
    const OutlinePrivate &d = OutlineBuilder::data(outline);
    out.append(indentation(depth));
    out.append(u"<outline"_s);
    Written written;
    // text is required, so the stand-in is written for an outline that has none.
    appendAttribute(out, "text"_L1, outline.text(), &written);
    appendAttribute(out, "title"_L1, d.title, &written);
    appendAttribute(out, "type"_L1, d.type, &written);
    appendAttribute(out, "xmlUrl"_L1, d.xmlUrl, &written);
    appendAttribute(out, "htmlUrl"_L1, d.htmlUrl, &written);
    appendAttribute(out, "url"_L1, d.url, &written);
    appendAttribute(out, "description"_L1, d.description, &written);
    appendAttribute(out, "language"_L1, d.language, &written);
    appendAttribute(out, "version"_L1, d.version, &written);
    if (!d.categories.isEmpty())
        appendAttribute(out, "category"_L1, d.categories.join(u','), &written);
    if (d.created != 0)
        appendAttribute(out, "created"_L1, rfc822(d.created), &written);
    if (d.isComment)
        appendAttribute(out, "isComment"_L1, u"true"_s, &written);
    if (d.isBreakpoint)
        appendAttribute(out, "isBreakpoint"_L1, u"true"_s, &written);
    for (const Attribute &attribute : d.others) {
        if (isXmlName(attribute.first))
            appendAttribute(out, attribute.first, attribute.second, &written);
    }
    if (d.children.isEmpty()) {
        out.append(u"/>\n"_s);
        return false;
    }
    out.append(u">\n"_s);
    return true;
}

// Without recursion: a tree built by hand may be deeper than the stack.
void appendOutlines(QString &out, const QList<Outline> &outlines)
{
    struct Level
    {
        QList<Outline> outlines;
        qsizetype next = 0;
    };
    std::vector<Level> levels { Level { outlines, 0 } };
    while (!levels.empty()) {
        Level &level = levels.back();
        if (level.next == level.outlines.size()) {
            levels.pop_back();
            if (!levels.empty())
                out.append(indentation(levels.size() - 1) + u"</outline>\n"_s);
            continue;
        }
        const Outline outline = level.outlines.at(level.next++);
        if (appendStartTag(out, outline, levels.size() - 1))
            levels.push_back(Level { OutlineBuilder::data(outline).children, 0 });
    }
}

} // namespace

QByteArray writeDocument(const Document &document)
{
    const DocumentPrivate &d = DocumentBuilder::data(document);
    QString out = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<opml version=\"2.0\">\n  <head>\n"_s;
    if (!d.title.isNull())
        appendElement(out, u"title"_s, d.title);
    if (d.dateCreated != 0)
        appendElement(out, u"dateCreated"_s, rfc822(d.dateCreated));
    if (d.dateModified != 0)
        appendElement(out, u"dateModified"_s, rfc822(d.dateModified));
    if (!d.ownerName.isNull())
        appendElement(out, u"ownerName"_s, d.ownerName);
    if (!d.ownerEmail.isNull())
        appendElement(out, u"ownerEmail"_s, d.ownerEmail);
    if (!d.ownerId.isNull())
        appendElement(out, u"ownerId"_s, d.ownerId);
    for (const Attribute &element : d.otherHead) {
        if (isXmlName(element.first))
            appendElement(out, element.first, element.second);
    }
    out.append(u"  </head>\n  <body>\n"_s);
    appendOutlines(out, d.outlines);
    out.append(u"  </body>\n</opml>\n"_s);
    return out.toUtf8();
}

} // namespace Orvelle::Opml
