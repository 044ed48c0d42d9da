#ifndef ORVELLE_CORE_XMLDECLARATION_P_H
#define ORVELLE_CORE_XMLDECLARATION_P_H

#include <QByteArray>

namespace Orvelle {

/// The encoding an XML declaration names, lower-cased and trimmed; empty when there is no
/// declaration or it names none. The declaration must open the document (after a UTF-8 byte
/// order mark), or, with a `window`, start within the first `window` bytes (text that recovery
/// drops may stand before it).
QByteArray xmlDeclaredEncoding(const QByteArray &bytes, qsizetype window = 0);

} // namespace Orvelle

#endif
