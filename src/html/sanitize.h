#ifndef ORVELLE_HTML_SANITIZE_H
#define ORVELLE_HTML_SANITIZE_H
#include <Orvelle/html/orvellehtmlglobal.h>
#include <Orvelle/html/policy.h>
#include <Orvelle/model/item.h>

#include <QString>
#include <QUrl>

namespace Orvelle::Html {

/// `html`, an HTML fragment, with only what `policy` allows: parsed once as a browser parses
/// the inside of a `<div>`, walked, and written back with HTML5 serialisation. Every URL is
/// resolved against `base` (when it is valid) and kept only with an allowed scheme; links get
/// rel="noopener noreferrer", audio and video get controls; comments are left out. Any input
/// gives a result, and sanitising that result again gives the same string. A null or empty
/// `html` gives an empty string.
ORVELLE_HTML_EXPORT QString sanitize(const QString &html, const QUrl &base,
                                     const Policy &policy = Policy::feedDefault());

/// `html` with every relative URL in an attribute that holds one (href, src, srcset, poster,
/// cite, longdesc, action, background, data, formaction, icon, manifest, usemap) resolved
/// against `base`; every other character stays as written. With an invalid or empty `base`, or
/// when nothing is relative, the result is `html` itself.
ORVELLE_HTML_EXPORT QString resolveUrls(const QString &html, const QUrl &base);

/// The base that the HTML fields of `item` (title, description, content) are written against:
/// the xml:base in scope at its content, else at its description, else the item's, each
/// composed with the feed's and resolved against the document's address (the only base of RDF
/// and JSON Feed items). An empty QUrl when none is known, or for a null item.
ORVELLE_HTML_EXPORT QUrl contentBase(const ItemPtr &item);

} // namespace Orvelle::Html

#endif
