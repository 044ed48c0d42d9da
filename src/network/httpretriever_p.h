#ifndef ORVELLE_NETWORK_HTTPRETRIEVER_P_H
#define ORVELLE_NETWORK_HTTPRETRIEVER_P_H
//
//  W A R N I N G: not API. Internal to the OrvelleNetwork library.
//
#include <Orvelle/network/orvellenetworkglobal.h>

class QUrl;

namespace Orvelle {
/// An http: or https: URL with a host.
bool isHttp(const QUrl &url);
/// Whether a redirect from \a from to the absolute \a to may be followed.
bool redirectAllowed(const QUrl &from, const QUrl &to);
} // namespace Orvelle
#endif
