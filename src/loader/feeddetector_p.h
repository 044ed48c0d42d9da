#ifndef ORVELLE_LOADER_FEEDDETECTOR_P_H
#define ORVELLE_LOADER_FEEDDETECTOR_P_H
//
//  W A R N I N G: not API. Internal to the Orvelle library.
//
#include <Orvelle/core/orvelleglobal.h>

#include <QUrl>

class QByteArray;

namespace Orvelle {
/// The feed address that the HTML page \a data, fetched from \a pageUrl, announces, made
/// absolute against \a pageUrl; an empty URL when the page names none.
QUrl findFeedUrl(const QByteArray &data, const QUrl &pageUrl);
} // namespace Orvelle
#endif
