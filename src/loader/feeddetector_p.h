#ifndef ORVELLE_LOADER_FEEDDETECTOR_P_H
#define ORVELLE_LOADER_FEEDDETECTOR_P_H
//
//  W A R N I N G: not API. Internal to the Orvelle library.
//
#include <Orvelle/core/orvelleglobal.h>

#include <QString>
#include <QUrl>

class QByteArray;

namespace Orvelle {
/// The feed address that the HTML page \a data, fetched from \a pageUrl, announces, made
/// absolute against \a pageUrl and the page's base; an empty URL when the page names none.
/// Of the feeds feedLinks() lists, the first RSS link, else the first of the other feed types,
/// else the first JSON link with a feed title, else the first anchor on the page's own host,
/// else the first anchor.
/// \a charset: as for feedLinks().
QUrl findFeedUrl(const QByteArray &data, const QUrl &pageUrl, const QString &charset = QString());
} // namespace Orvelle
#endif
