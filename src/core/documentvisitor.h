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
    virtual bool visit(SpecificDocument *document);
    virtual bool visitRSS2Document(Orvelle::RSS2::Document *document);
    virtual bool visitRDFDocument(Orvelle::RDF::Document *document);
    virtual bool visitAtomFeedDocument(Orvelle::Atom::FeedDocument *document);
    virtual bool visitAtomEntryDocument(Orvelle::Atom::EntryDocument *document);
    virtual bool visitJSONDocument(Orvelle::JSON::Document *document);
};

} // namespace Orvelle

#endif
