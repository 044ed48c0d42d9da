#ifndef ORVELLE_CORE_TOOLS_P_H
#define ORVELLE_CORE_TOOLS_P_H

#include <Orvelle/core/orvelleglobal.h>

#include <QString>
#include <QStringView>

namespace Orvelle {

/// XML white space: space, tab, CR, LF.
inline bool isXmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

/// Whether `text` holds XML white space only (true for an empty text).
inline bool isXmlSpaceOnly(QStringView text)
{
    for (const QChar c : text) {
        if (!isXmlSpace(c))
            return false;
    }
    return true;
}

/// `text` without the XML white space at its ends; null stays null.
/// Attribute values keep the blanks a feed puts around a URL, which would otherwise become part
/// of the link.
inline QString trimmedXmlSpace(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isXmlSpace(text.at(begin)))
        ++begin;
    while (end > begin && isXmlSpace(text.at(end - 1)))
        --end;
    if (begin == 0 && end == text.size())
        return text;
    return text.sliced(begin, end - begin);
}

/// 32 lower-case hex digits of the MD5 of the text's UTF-8; base of generated item ids.
QString md5HexDigest(const QString &text);

} // namespace Orvelle

#endif
