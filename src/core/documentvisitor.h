#ifndef ORVELLE_CORE_DOCUMENTVISITOR_H
#define ORVELLE_CORE_DOCUMENTVISITOR_H

#include <Orvelle/core/orvelleglobal.h>

namespace Orvelle {

class SpecificDocument;
namespace RSS2 {
class Document;
}
namespace RDF {
class Document;
}
namespace Atom {
class FeedDocument;
class EntryDocument;
} // namespace Atom
namespace JSON {
class Document;
}

/// Override the operations for the document types you handle; visit() is true when one did.
class ORVELLE_EXPORT DocumentVisitor
{
public:
    virtual ~DocumentVisitor();
    /// Dispatches \a document to the operation for its type; false when that one is not
    /// overridden.
    virtual bool visit(SpecificDocument *document);
    /// Override to handle an RSS 0.9x/2.0 document; the default does nothing and returns false.
    virtual bool visitRSS2Document(Orvelle::RSS2::Document *document);
    /// Override to handle an RDF (RSS 0.90/1.0) document; the default returns false.
    virtual bool visitRDFDocument(Orvelle::RDF::Document *document);
    /// Override to handle an Atom feed document; the default returns false.
    virtual bool visitAtomFeedDocument(Orvelle::Atom::FeedDocument *document);
    /// Override to handle a standalone Atom entry document; the default returns false.
    virtual bool visitAtomEntryDocument(Orvelle::Atom::EntryDocument *document);
    /// Override to handle a JSON Feed document; the default returns false.
    virtual bool visitJSONDocument(Orvelle::JSON::Document *document);
};

} // namespace Orvelle

#endif
