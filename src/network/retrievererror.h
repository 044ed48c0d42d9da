#ifndef ORVELLE_NETWORK_RETRIEVERERROR_H
#define ORVELLE_NETWORK_RETRIEVERERROR_H

namespace Orvelle {
/// errorCode() of the shipped retrievers when the failure is not an HTTP status (>= 400).
enum RetrieverError {
    NoError = 0,
    NetworkError = -1,
    Timeout = -2,
    SizeLimitExceeded = -3,
    RedirectRefused = -4, ///< a redirect from https to http, or to a scheme other than http(s)
    TooManyRedirects = -5,
    UnsupportedScheme = -6,
    FileNotFound = -7,
    FileNotReadable = -8,
    NotAFile = -9,
    DecodingFailed = -10, ///< the body does not decode as its Content-Encoding says
    RedirectWithoutLocation = -11, ///< a redirect status without a Location header
    HeaderTooLarge = -12, ///< the status line and headers pass 64 KiB
    CertificateUntrusted = -13, ///< the server's TLS certificate is signed by no trusted authority
    CertificateExpired = -14, ///< the server's TLS certificate has expired or is not valid yet
    CertificateHostMismatch = -15, ///< the server's TLS certificate is for another host name
    TlsFailed = -16, ///< the TLS handshake failed for another reason
    ConnectionClosed = -17, ///< the server closed the connection before the answer was complete
    ConflictingContentLength = -18, ///< several Content-Length headers that differ
    UnexpectedNotModified = -19, ///< a 304 answer to a request that sent no validator
};
} // namespace Orvelle
#endif
