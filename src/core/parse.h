#ifndef ORVELLE_CORE_PARSE_H
#define ORVELLE_CORE_PARSE_H

#include <Orvelle/core/orvelleglobal.h>

#include <QSharedPointer>
#include <QString>

namespace Orvelle {

class DocumentSource;
class Feed;
class SpecificDocument;
class SpecificItem;
template<class T>
class ParserCollection;

/// Shared handle on a document in its format's model; the feeds mapped from it keep it alive.
using SpecificDocumentPtr = QSharedPointer<SpecificDocument>;
/// Shared handle on an item in its format's model.
using SpecificItemPtr = QSharedPointer<SpecificItem>;
/// Shared handle on a parsed feed; null when parsing failed.
using FeedPtr = QSharedPointer<Feed>;

/// Outcome of the last parse or load. 2 to 4 are never produced.
enum ErrorCode {
    Success = 0,
    Aborted = 1,
    RetrieverFailed = 5,
    NotWellFormedXml = 6,
    NoParserAccepted = 7,
    InvalidDocument = 8,
    NotModified = 9, ///< the loader's source has not changed since the validators it was given
};

/// The process-wide registry, created on first call; null once the application object is gone.
ORVELLE_EXPORT ParserCollection<Feed> *parserCollection();

/// Parses with the process-wide registry. Pass a null formatName for no preference; on a null
/// result, parserCollection()->lastError() tells why. Safe on any number of threads at once;
/// there, lastError() holds whichever parse finished last: use the overload below.
ORVELLE_EXPORT FeedPtr parse(const DocumentSource &source, const QString &formatName = QString());

/// The same, with the outcome of this call in *error (when error is not null): Success with a
/// feed, otherwise why there is none. Exact however many threads parse at once.
ORVELLE_EXPORT FeedPtr parse(const DocumentSource &source, const QString &formatName,
                             ErrorCode *error);

/// The name of the format \a document was read in, as parse() takes it: "rss2" (RSS 0.90 to
/// 2.0 in plain XML), "atom" (Atom 1.0 or 0.3), "rdf" (RSS 0.90 or 1.0 in RDF) or "json" (JSON
/// Feed); a null string for a null pointer or a document type of the host's own.
ORVELLE_EXPORT QString formatName(const SpecificDocumentPtr &document);

/// formatName() of the document \a feed was mapped from; a null string for a null feed.
ORVELLE_EXPORT QString formatName(const FeedPtr &feed);

} // namespace Orvelle

#endif
