#ifndef ORVELLE_HTML_URLS_P_H
#define ORVELLE_HTML_URLS_P_H

#include <QList>
#include <QString>
#include <QUrl>

namespace Orvelle::Html {

/// The value as a browser's URL parser reads it: no C0 controls or spaces at either end, no
/// tab, line feed or carriage return anywhere.
QString cleanUrl(const QString &value);

/// The scheme of a cleaned URL in lower case, read the strict way: control characters, white
/// space and soft separators anywhere before the colon are ignored, so that "java\x01script:"
/// counts as javascript. A null string for a relative reference.
QString schemeOf(const QString &url);

/// The cleaned `url` resolved against `base` (when valid) and written fully encoded; a null
/// string when QUrl cannot make sense of it.
QString resolveUrl(const QString &url, const QUrl &base);

struct SrcsetCandidate
{
    QString url;
    QString descriptor; // "2x", "640w" or empty
};

/// The image candidates of a srcset value, as the HTML algorithm splits them.
QList<SrcsetCandidate> parseSrcset(const QString &value);

} // namespace Orvelle::Html

#endif
