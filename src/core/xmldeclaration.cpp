/*
 * Searches the raw bytes step by step for the quoted encoding label, without parsing the XML, and
 * gives an empty array as soon as one step fails.
 */
#include "core/xmldeclaration_p.h"

namespace Orvelle {

QByteArray xmlDeclaredEncoding(const QByteArray &bytes, qsizetype window)
{
    qsizetype start = bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    if (window > 0) {
        start = bytes.indexOf("<?xml");
        if (start < 0 || start > window)
            return QByteArray();
    } else if (!bytes.sliced(start).startsWith("<?xml")) {
        return QByteArray();
    }
    const qsizetype end = bytes.indexOf("?>", start);
    if (end < 0)
        return QByteArray();
    const QByteArray declaration = bytes.sliced(start, end - start);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return QByteArray();
    // Steps over the eight letters of "encoding". In `encoding = 'UTF-8'` the loop then stops at
    // the quote, whose own kind must close the value, and the result is "utf-8".
    at += 8;
    while (at < declaration.size() && (declaration[at] == ' ' || declaration[at] == '='))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return QByteArray();
    const qsizetype close = declaration.indexOf(declaration[at], at + 1);
    if (close < 0)
        return QByteArray();
    return declaration.sliced(at + 1, close - at - 1).trimmed().toLower();
}

} // namespace Orvelle
