#include "atom/atomtools_p.h"

#include <Orvelle/atom/content.h>
#include <Orvelle/core/tools.h>
#include "core/tools_p.h"
#include "core/xmldeclaration_p.h"

#include <QStringDecoder>
#include <QStringList>

#include <limits>

using namespace Qt::StringLiterals;

namespace Orvelle::Atom {

QString extractAtomText(const ElementRef &parent, const QString &tagName)
{
    return atomText(parent.firstChildElement(atom1Namespace(), tagName));
}

QString mediaTypeOf(const QString &type)
{
    const qsizetype semicolon = type.indexOf(u';');
    return trimmedXmlSpace(semicolon < 0 ? type : type.first(semicolon));
}

QString decodedBase64Text(const QString &text, const QString &type)
{
    QByteArray charset;
    const QStringList parameters = type.split(u';');
    for (qsizetype i = 1; i < parameters.size(); ++i) {
        const QString parameter = parameters.at(i).trimmed();
        if (!parameter.startsWith(u"charset="_s, Qt::CaseInsensitive))
            continue;
        charset = parameter.sliced(8).trimmed().toLatin1().toLower();
        if (charset.size() >= 2 && (charset.startsWith('"') || charset.startsWith('\'')))
            charset = charset.sliced(1, charset.size() - 2);
    }
    if (isLatin1Label(charset))
        charset = "windows-1252"; // as the XML readers take the label
    QStringDecoder decoder(charset.isEmpty() ? "utf-8" : charset.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Utf8);
    // Lenient, as for binary content: line breaks and stray characters are skipped.
    return decoder.decode(QByteArray::fromBase64(trimmedXmlSpace(text).toLatin1()));
}

QString atomText(const ElementRef &element)
{
    if (element.isNull())
        return QString();
    QString type = element.attribute(u"type"_s, u"text"_s);
    if (type.isEmpty())
        type = u"text"_s; // says no more than an absent type

    // A media type (Atom 0.3, and feeds that mix the two) says which of the three it is.
    if (type != u"text" && type != u"html" && type != u"xhtml") {
        switch (Content::mapTypeToFormat(mediaTypeOf(type), QString())) {
        case Content::PlainText:
            type = u"text"_s;
            break;
        case Content::EscapedHTML:
            type = u"html"_s;
            break;
        case Content::XML:
            type = u"xhtml"_s;
            break;
        case Content::Binary:
            return QString();
        }
    }
    const QString mode = element.attribute(u"mode"_s);
    if (mode == u"base64") {
        const QString text = decodedBase64Text(element.text(), element.attribute(u"type"_s));
        return type == u"text" ? escapeSpecialCharacters(text) : text.trimmed();
    }
    if (type == u"xhtml" && mode == u"escaped")
        type = u"html"_s; // the markup is written as text

    if (type == u"xhtml")
        return childNodesAsXML(element).trimmed();
    if (type == u"text") {
        QString text = element.trimmedText();
        if (text.isNull())
            return text;
        // Inside CDATA, entity references are left as written; resolve them before escaping.
        if (element.opensWithCdata())
            text = resolveEntities(text);
        return escapeSpecialCharacters(text);
    }
    if (type == u"html")
        return element.text().trimmed();
    return QString();
}

QString atomChildURI(const ElementRef &parent, const QString &tagName)
{
    return atomURI(parent.firstChildElement(atom1Namespace(), tagName));
}

QString atomURI(const ElementRef &element)
{
    // The element's own xml:base counts too, not only its parent's.
    const QString uri = element.text().trimmed();
    return uri.isEmpty() ? QString() : element.wrapper().completeURI(uri);
}

QString linkHref(const ElementRef &link, const ElementWrapper &scope)
{
    const QString href = trimmedXmlSpace(link.attribute(u"href"_s, QString()));
    // Resolving a missing value would hand out the xml:base as the target.
    return href.isNull() ? href : scope.completeURI(href);
}

qint64 linkLength(const ElementRef &link)
{
    bool ok = false;
    const qulonglong length = link.attribute(u"length"_s, QString()).toULongLong(&ok, 10);
    return ok && length <= qulonglong(std::numeric_limits<qint64>::max()) ? qint64(length) : 0;
}

time_t extractAtomDate(const ElementRef &parent, const QString &tagName)
{
    return atomDate(parent.firstChildElement(atom1Namespace(), tagName));
}

time_t atomDate(const ElementRef &element)
{
    return parseDate(element.trimmedText(), ISODate);
}

} // namespace Orvelle::Atom
