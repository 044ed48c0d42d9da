#include <Orvelle/core/tools.h>

#include "core/entitycodec_p.h"
#include "core/tools_p.h"
#include <Orvelle/model/personimpl.h>

#include <QCryptographicHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace Orvelle {

namespace {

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

namespace {

// Replaces each character that `replacement` maps to a text, in one pass, and trims. Chained
// QString::replace calls give the same result only where no replacement text holds a character
// a later replacement would touch, which holds for both tables below.
template<typename Replacement>
QString replaceEachTrimmed(const QString &text, Replacement replacement)
{
    qsizetype extra = 0;
    for (const QChar c : text)
        extra += replacement(c).size();
    if (extra == 0)
        return text.trimmed();

    QString result;
    result.reserve(text.size() + extra);
    const QStringView view(text);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < view.size(); ++i) {
        const QLatin1String with = replacement(view[i]);
        if (with.isEmpty())
            continue;
        result.append(view.sliced(runStart, i - runStart));
        result.append(with);
        runStart = i + 1;
    }
    result.append(view.sliced(runStart));
    return result.trimmed();
}

// &, " and <, which both escapers below replace.
QLatin1String markupEscape(QChar c)
{
    switch (c.unicode()) {
    case u'&':
        return QLatin1String("&amp;");
    case u'"':
        return QLatin1String("&quot;");
    case u'<':
        return QLatin1String("&lt;");
    default:
        return QLatin1String();
    }
}

} // namespace

QString escapeSpecialCharacters(const QString &text)
{
    // &, ", <, > and ' in turn; it runs on every plain title.
    return replaceEachTrimmed(text, [](QChar c) -> QLatin1String {
        if (c == u'>')
            return QLatin1String("&gt;");
        if (c == u'\'')
            return QLatin1String("&apos;");
        return markupEscape(c);
    });
}

QString convertNewlines(const QString &text)
{
    QString result = text;
    result.replace(u'\n', QLatin1String("<br/>"));
    return result;
}

QString plainTextToHtml(const QString &text)
{
    // &, ", < and the newline in turn; it runs on every plain-text content.
    return replaceEachTrimmed(text, [](QChar c) -> QLatin1String {
        return c == u'\n' ? QLatin1String("<br/>") : markupEscape(c);
    });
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

namespace {

enum class EmailMatch { None, Found, Bracketed, Unsure };

// Where the e-mail pattern in personFromString matches, found by hand for the usual texts
// ("jo@example.org (Jo Doe)", "Jo Doe", "Jo Doe <jo@example.org>"): no '@' at all; or one '@' and
// no angle brackets, when the leftmost match is the run of non-spaces around the '@'; or one '@'
// inside the only '<' and the only '>', nothing blank between them, when the match is that
// bracketed run (no match can start before the '<': the run before the '@' excludes it).
// Anything else is left to the pattern.
EmailMatch findPlainEmail(QStringView s, qsizetype *start, qsizetype *end)
{
    // The pattern's \s: ASCII white space only.
    const auto isSpace = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
    };
    const qsizetype at = s.indexOf(u'@');
    if (at < 0)
        return EmailMatch::None;
    if (s.indexOf(u'@', at + 1) >= 0)
        return EmailMatch::Unsure;
    const qsizetype lt = s.indexOf(u'<');
    const qsizetype gt = s.indexOf(u'>');
    if (lt >= 0 || gt >= 0) {
        if (lt < 0 || gt < 0 || s.indexOf(u'<', lt + 1) >= 0 || s.indexOf(u'>', gt + 1) >= 0
            || lt + 1 >= at || at + 1 >= gt)
            return EmailMatch::Unsure;
        for (qsizetype i = lt + 1; i < gt; ++i) {
            if (isSpace(s[i]))
                return EmailMatch::Unsure;
        }
        *start = lt;
        *end = gt + 1;
        return EmailMatch::Bracketed;
    }
    qsizetype first = at;
    while (first > 0 && !isSpace(s[first - 1]))
        --first;
    qsizetype last = at + 1;
    while (last < s.size() && !isSpace(s[last]))
        ++last;
    if (first == at || last == at + 1)
        return EmailMatch::Unsure;
    *start = first;
    *end = last;
    return EmailMatch::Found;
}

} // namespace

PersonPtr personFromString(const QString &text)
{
    QString s = text.trimmed();
    if (s.isEmpty())
        return PersonPtr(new PersonImpl);
    s = resolveEntities(s);

    static const QRegularExpression emailPattern(u"<?([^@\\s<]+@[^>\\s]+)>?"_s);

    QString name;
    QString uri;
    QString email;
    qsizetype start = 0;
    qsizetype end = 0;
    switch (findPlainEmail(s, &start, &end)) {
    case EmailMatch::None:
        break;
    case EmailMatch::Found:
        email = s.sliced(start, end - start);
        s.remove(email);
        break;
    case EmailMatch::Bracketed:
        email = s.sliced(start + 1, end - start - 2);
        s.remove(s.sliced(start, end - start));
        break;
    case EmailMatch::Unsure: {
        const QRegularExpressionMatch match = emailPattern.match(s);
        if (match.hasMatch()) {
            email = match.captured(1);
            s.remove(match.captured(0));
        }
        break;
    }
    }
    email.remove(u"mailto:"_s);
    email.remove(u'(');
    email.remove(u')');

    name = s.simplified();
    // "(Jo Doe)": the name inside, when no other ')' comes before the last.
    if (name.size() >= 2 && name.startsWith(u'(') && name.indexOf(u')') == name.size() - 1)
        name = name.sliced(1, name.size() - 2);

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
    // A hasher of its own per call: digests are computed on many threads at once.
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

} // namespace Orvelle
