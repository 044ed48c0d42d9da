#include "core/tools.h"

#include "core/entitycodec_p.h"
#include "core/tools_p.h"
#include "model/personimpl.h"

#include <QCryptographicHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace Orvelle {

namespace {

// Created when the library is loaded and reset before each use, so ids cost no allocation.
QCryptographicHash s_md5(QCryptographicHash::Md5);

const QRegularExpression &entityPattern()
{
    static const QRegularExpression pattern(u"&[a-zA-Z0-9#]+;"_s);
    return pattern;
}

const QRegularExpression &tagPattern()
{
    static const QRegularExpression pattern(u"<\\w+.*/?>"_s);
    return pattern;
}

} // namespace

QString resolveEntities(const QString &text)
{
    return EntityCodec::resolveEntities(text);
}

QString escapeSpecialCharacters(const QString &text)
{
    // One pass, with the result of replacing &, ", <, > and ' in turn: no replacement text holds
    // a character that a later replacement would touch. It runs on every plain title.
    const auto entity = [](QChar c) -> QLatin1String {
        switch (c.unicode()) {
        case u'&':
            return QLatin1String("&amp;");
        case u'"':
            return QLatin1String("&quot;");
        case u'<':
            return QLatin1String("&lt;");
        case u'>':
            return QLatin1String("&gt;");
        case u'\'':
            return QLatin1String("&apos;");
        default:
            return QLatin1String();
        }
    };
    qsizetype extra = 0;
    for (const QChar c : text)
        extra += entity(c).size();
    if (extra == 0)
        return text.trimmed();

    QString result;
    result.reserve(text.size() + extra);
    const QStringView view(text);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < view.size(); ++i) {
        const QLatin1String replacement = entity(view[i]);
        if (replacement.isEmpty())
            continue;
        result.append(view.sliced(runStart, i - runStart));
        result.append(replacement);
        runStart = i + 1;
    }
    result.append(view.sliced(runStart));
    return result.trimmed();
}

QString convertNewlines(const QString &text)
{
    QString result = text;
    result.replace(u'\n', QLatin1String("<br/>"));
    return result;
}

QString plainTextToHtml(const QString &text)
{
    QString result = text;
    result.replace(u'&', QLatin1String("&amp;"));
    result.replace(u'"', QLatin1String("&quot;"));
    result.replace(u'<', QLatin1String("&lt;"));
    result.replace(u'\n', QLatin1String("<br/>"));
    return result.trimmed();
}

QString htmlToPlainText(const QString &html)
{
    static const QRegularExpression tags(u"<[^>]*?>"_s);
    QString result = html;
    result.remove(tags);
    return resolveEntities(result).trimmed();
}

bool stringContainsMarkup(const QString &text)
{
    // Cheap tests first: this runs on every title and description while a feed is mapped.
    if (text.contains(u'&') && text.contains(entityPattern()))
        return true;
    if (!text.contains(u'<'))
        return false;
    return text.contains(tagPattern());
}

bool isHtml(const QString &text)
{
    return stringContainsMarkup(text);
}

QString normalize(const QString &text)
{
    return isHtml(text) ? text.trimmed() : plainTextToHtml(text);
}

QString normalize(const QString &text, bool isCDATA, bool containsMarkup)
{
    if (containsMarkup)
        return text.trimmed();
    if (isCDATA)
        return convertNewlines(escapeSpecialCharacters(resolveEntities(text))).trimmed();
    return escapeSpecialCharacters(text).trimmed();
}

PersonPtr personFromString(const QString &text)
{
    QString s = text.trimmed();
    if (s.isEmpty())
        return PersonPtr(new PersonImpl);
    s = resolveEntities(s);

    static const QRegularExpression emailPattern(u"<?([^@\\s<]+@[^>\\s]+)>?"_s);
    static const QRegularExpression parentheses(u"[()]"_s);
    static const QRegularExpression parenthesisedName(
            QRegularExpression::anchoredPattern(u"\\(([^)]*)\\)"_s));

    QString name;
    QString uri;
    QString email;
    const QRegularExpressionMatch match = emailPattern.match(s);
    if (match.hasMatch()) {
        email = match.captured(1);
        s.remove(match.captured(0));
    }
    email.remove(u"mailto:"_s);
    email.remove(parentheses);

    name = s.simplified();
    const QRegularExpressionMatch nameMatch = parenthesisedName.match(name);
    if (nameMatch.hasMatch())
        name = nameMatch.captured(1);

    if (name.isEmpty())
        name = QString();
    if (email.isEmpty())
        email = QString();
    if (name.isNull() && email.isNull())
        return PersonPtr(new PersonImpl);
    return PersonPtr(new PersonImpl(name, uri, email));
}

QString md5HexDigest(const QString &text)
{
    s_md5.reset();
    s_md5.addData(text.toUtf8());
    return QString::fromLatin1(s_md5.result().toHex());
}

} // namespace Orvelle
