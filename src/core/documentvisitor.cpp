/*
 * Names a document's format by double dispatch and supplies the visitor's defaults. visit() passes
 * the visitor to the document's accept(), which picks the operation for its type, and the boolean
 * that operation returns comes back as visit()'s result. The defaults return false, so a visitor
 * reports as handled just what it overrides.
 */
#include <Orvelle/core/documentvisitor.h>

#include <Orvelle/core/parse.h>
#include <Orvelle/core/specificdocument.h>
#include <Orvelle/model/feed.h>

using namespace Qt::StringLiterals;

namespace Orvelle {

namespace {

class FormatVisitor : public DocumentVisitor
{
public:
    QString name;

    bool visitRSS2Document(RSS2::Document *) override { return named(u"rss2"_s); }
    bool visitRDFDocument(RDF::Document *) override { return named(u"rdf"_s); }
    bool visitAtomFeedDocument(Atom::FeedDocument *) override { return named(u"atom"_s); }
    bool visitAtomEntryDocument(Atom::EntryDocument *) override { return named(u"atom"_s); }
    bool visitJSONDocument(JSON::Document *) override { return named(u"json"_s); }

private:
    bool named(const QString &format)
    {
        name = format;
        return true;
    }
};

} // namespace

QString formatName(const SpecificDocumentPtr &document)
{
    // visit() dereferences its argument unchecked, so a null document has to stop here; it gets a
    // null name.
    if (!document)
        return QString();
    FormatVisitor visitor;
    visitor.visit(document.data());
    return visitor.name;
}

QString formatName(const FeedPtr &feed)
{
    // A feed without a specific document ends in the null check of the other overload.
    return feed ? formatName(feed->specificDocument()) : QString();
}

DocumentVisitor::~DocumentVisitor() = default;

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
