/*
 * Gives each typed operation a default that ignores its document and returns false, so a subclass
 * need not override them all.
 */
#include <Orvelle/core/documentvisitor.h>

#include <Orvelle/core/specificdocument.h>

namespace Orvelle {

DocumentVisitor::~DocumentVisitor() = default;

// Leaves the dispatch to the document's accept() and returns its result unchanged; `document` must
// not be null.
bool DocumentVisitor::visit(SpecificDocument *document)
{
    return document->accept(this);
}

bool DocumentVisitor::visitRSS2Document(RSS2::Document *)
{
    return false;
}

bool DocumentVisitor::visitRDFDocument(RDF::Document *)
{
    return false;
}

bool DocumentVisitor::visitAtomFeedDocument(Atom::FeedDocument *)
{
    return false;
}

bool DocumentVisitor::visitAtomEntryDocument(Atom::EntryDocument *)
{
    return false;
}

bool DocumentVisitor::visitJSONDocument(JSON::Document *)
{
    return false;
}

} // namespace Orvelle
