#ifndef ORVELLE_CORE_CONSTANTS_H
#define ORVELLE_CORE_CONSTANTS_H

#include <Orvelle/core/orvelleglobal.h>

#include <QString>

namespace Orvelle {

/// "http://www.w3.org/XML/1998/namespace", of xml:base and xml:lang.
ORVELLE_EXPORT QString xmlNamespace();
/// "http://www.w3.org/1999/xhtml".
ORVELLE_EXPORT QString xhtmlNamespace();
/// "http://purl.org/rss/1.0/modules/content/", of content:encoded.
ORVELLE_EXPORT QString contentNameSpace();
/// "http://purl.org/dc/elements/1.1/", Dublin Core.
ORVELLE_EXPORT QString dublinCoreNamespace();
/// "http://www.itunes.com/dtds/podcast-1.0.dtd", Apple's podcast tags.
ORVELLE_EXPORT QString itunesNamespace();
/// "http://wellformedweb.org/CommentAPI/", of wfw:comment and wfw:commentRss.
ORVELLE_EXPORT QString commentApiNamespace();
/// "http://purl.org/rss/1.0/modules/slash/", of slash:comments.
ORVELLE_EXPORT QString slashNamespace();

namespace Atom {
/// "http://www.w3.org/2005/Atom", Atom 1.0.
ORVELLE_EXPORT QString atom1Namespace();
/// "http://purl.org/atom/ns#", Atom 0.3.
ORVELLE_EXPORT QString atom0_3Namespace();
} // namespace Atom

} // namespace Orvelle

#endif
