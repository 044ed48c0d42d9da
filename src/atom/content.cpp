/*
 * Works out what kind of data an Atom content element holds and returns it as a string or as
 * bytes. The type and src attributes are mapped to a Format, which is cached and then steers both
 * asString() and asByteArray(). Binary content is available only as bytes, the other kinds only as
 * a string.
 */
#include <Orvelle/atom/content.h>

#include "atom/atomtools_p.h"
#include "core/dump_p.h"
#include <Orvelle/core/tools.h>
#include "core/oncecache_p.h"
#include "core/tools_p.h"

#include <QDomElement>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace Orvelle::Atom {

class Content::ContentPrivate
{
public:
    // Depends only on the element's type and src, so one cached value serves all copies that share
    // this object.
    OnceCache<Format> format; // filled by format()
};

// The order of the tests matters, as the first match wins: "text/html" must be caught before the
// general text/ rule. "image/svg+xml" gets as far as the suffix test and is XML, while "image/png"
// matches nothing and is Binary.
Content::Format Content::mapTypeToFormat(const QString &typeIn, const QString &src)
{
    // text/x-dtd is kept with the XML types, but the text/ rule before it decides first.
    static const QStringList xmlTypes = {
        u"xhtml"_s,
        u"application/xhtml+xml"_s,
        u"text/xml"_s,
        u"application/xml"_s,
        u"text/xml-external-parsed-entity"_s,
        u"application/xml-external-parsed-entity"_s,
        u"application/xml-dtd"_s,
        u"text/x-dtd"_s,
    };

    QString type = typeIn;
    // Referenced content without a type is of unknown kind, not text.
    if (type.isNull() && src.isEmpty())
        type = u"text"_s;

    if (type == u"html" || type == u"text/html")
        return EscapedHTML;
    if (type == u"text")
        return PlainText;
    if (type.startsWith(u"text/", Qt::CaseInsensitive)
        && !type.startsWith(u"text/xml", Qt::CaseInsensitive))
        return PlainText;
    if (xmlTypes.contains(type))
        return XML;
    if (type.endsWith(u"+xml", Qt::CaseInsensitive) || type.endsWith(u"/xml", Qt::CaseInsensitive))
        return XML;
    return Binary;
}

Content::Content()
    : d(QSharedPointer<ContentPrivate>::create())
{
}

Content::Content(const QDomElement &element)
    : ElementWrapper(element)
    , d(QSharedPointer<ContentPrivate>::create())
{
}

Content::Content(const ElementWrapper &element)
    : ElementWrapper(element)
    , d(QSharedPointer<ContentPrivate>::create())
{
}

// Copies share the private object, so a format worked out through one is there for the others.
Content::Content(const Content &other) = default;
Content &Content::operator=(const Content &other) = default;
Content::~Content() = default;

QString Content::type() const
{
    return attribute(u"type"_s, QString());
}

QString Content::src() const
{
    const QString src = trimmedXmlSpace(attribute(u"src"_s, QString()));
    // An empty reference must stay null, because completing it would give the base address and
    // isContained() would then be false.
    return src.isEmpty() ? QString() : completeURI(src);
}

Content::Format Content::format() const
{
    return d->format.get([this] {
        // An empty type says no more than an absent one; parameters (a charset) do not
        // change the kind.
        const QString written = type();
        // Parameters have to go first: "text/html; charset=utf-8" would miss the exact match and
        // fall under the text/ rule as PlainText. The null passed for an empty type lets the
        // default of "text" apply when there is no src.
        return mapTypeToFormat(written.isEmpty() ? QString() : mediaTypeOf(written), src());
    });
}

bool Content::isPlainText() const
{
    return format() == PlainText;
}

bool Content::isEscapedHTML() const
{
    return format() == EscapedHTML;
}

bool Content::isXML() const
{
    return format() == XML;
}

bool Content::isBinary() const
{
    return format() == Binary;
}

bool Content::isContained() const
{
    return src().isEmpty();
}

QByteArray Content::asByteArray() const
{
    if (!isBinary())
        return QByteArray();
    // Lenient decoding: line breaks and stray characters in the feed are skipped.
    return QByteArray::fromBase64(text().trimmed().toLatin1(), QByteArray::Base64Encoding);
}

QString Content::asString() const
{
    // Atom 0.3 says how the content is written in its mode attribute.
    const QString mode = attribute(u"mode"_s);
    // Binary content is left to the switch below, which gives a null string; its bytes come from
    // asByteArray().
    if (mode == u"base64" && format() != Binary) {
        const QString decoded = decodedBase64Text(text(), type());
        // Plain text is turned into HTML here as in the switch below, so callers get markup
        // whichever way the content was written.
        return format() == PlainText ? plainTextToHtml(decoded).trimmed() : decoded.trimmed();
    }
    switch (format()) {
    case XML:
        if (mode == u"escaped")
            return text().trimmed(); // markup written as text: HTML
        return Orvelle::childNodesAsXML(ElementRef::of(*this)).trimmed();
    case EscapedHTML:
        return text().trimmed();
    case PlainText:
        return plainTextToHtml(text()).trimmed();
    case Binary:
        break;
    }
    return QString();
}

QString Content::debugInfo() const
{
    QString info = Dump::header("Content"_L1);
    Dump::line(info, "type"_L1, type(), Dump::OmitNothing);
    Dump::line(info, "src"_L1, src(), Dump::OmitEmpty);
    // asString() is null for binary content, so the dump gives the decoded size in bytes instead.
    if (isBinary())
        Dump::line(info, "binary length"_L1, QString::number(asByteArray().size()));
    else
        Dump::line(info, "content"_L1, asString(), Dump::OmitNothing);
    info += Dump::trailer("Content"_L1);
    return info;
}

} // namespace Orvelle::Atom
