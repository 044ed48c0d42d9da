#include "core/xmldeclaration_p.h"

namespace Orvelle {

namespace {

// The offset of the encoding name in the declaration of `bytes`, its length in `length`; -1
// when there is no declaration or it names no encoding.
qsizetype declaredEncodingAt(const QByteArray &bytes, qsizetype window, qsizetype *length)
{
    qsizetype start = bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    if (window > 0) {
        start = bytes.indexOf("<?xml");
        if (start < 0 || start > window)
            return -1;
    } else if (!QByteArrayView(bytes).sliced(start).startsWith("<?xml")) { // a view, not a copy of the input
        return -1;
    }
    const qsizetype end = bytes.indexOf("?>", start);
    if (end < 0)
        return -1;
    const QByteArrayView declaration = QByteArrayView(bytes).sliced(start, end - start);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return -1;
    at += 8;
    while (at < declaration.size() && (declaration[at] == ' ' || declaration[at] == '='))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return -1;
    const qsizetype close = declaration.indexOf(declaration[at], at + 1);
    if (close < 0)
        return -1;
    *length = close - at - 1;
    return start + at + 1;
}

} // namespace

QByteArray xmlDeclaredEncoding(const QByteArray &bytes, qsizetype window)
{
    qsizetype length = 0;
    const qsizetype at = declaredEncodingAt(bytes, window, &length);
    if (at < 0)
        return QByteArray();
    return bytes.sliced(at, length).trimmed().toLower();
}

bool isLatin1Label(const QByteArray &name)
{
    // The labels of ISO-8859-1 that the WHATWG encoding standard lists for windows-1252.
    static const QByteArrayView labels[] = {
        "iso-8859-1", "iso8859-1", "iso88591", "iso_8859-1", "iso_8859-1:1987", "iso-ir-100",
        "l1",         "latin1",    "cp819",    "ibm819",     "csisolatin1",
    };
    for (const QByteArrayView label : labels) {
        if (name == label)
            return true;
    }
    return false;
}

QByteArray windows1252Declared(const QByteArray &bytes)
{
    qsizetype length = 0;
    const qsizetype at = declaredEncodingAt(bytes, 0, &length);
    if (at < 0 || !isLatin1Label(bytes.sliced(at, length).trimmed().toLower()))
        return bytes;
    QByteArray rewritten = bytes;
    rewritten.replace(at, length, "windows-1252");
    return rewritten;
}

} // namespace Orvelle
