#ifndef ORVELLE_CORE_XMLDECLARATION_P_H
#define ORVELLE_CORE_XMLDECLARATION_P_H

#include <QByteArray>

namespace Orvelle {

/// The encoding an XML declaration names, lower-cased and trimmed; empty when there is no
/// declaration or it names none. The declaration must open the document (after a UTF-8 byte
/// order mark), or, with a `window`, start within the first `window` bytes (text that recovery
/// drops may stand before it).
QByteArray xmlDeclaredEncoding(const QByteArray &bytes, qsizetype window = 0);

/// Whether `name` (lower case) is a label of ISO-8859-1, which browsers and the WHATWG encoding
/// standard read as windows-1252: documents so labelled hold its quotes and dashes in
/// 0x80-0x9F.
bool isLatin1Label(const QByteArray &name);

/// `bytes` with an ISO-8859-1 label in the XML declaration replaced by windows-1252, which
/// decodes every byte the same but 0x80-0x9F; otherwise `bytes` unchanged, not copied.
QByteArray windows1252Declared(const QByteArray &bytes);

} // namespace Orvelle

#endif
