#include <Orvelle/core/parsercollection.h>

#include <Orvelle/core/documentvisitor.h>
#include "core/parsercollectionimpl_p.h"
#include <Orvelle/core/specificdocument.h>
#include <Orvelle/core/specificitem.h>
#include <Orvelle/core/specificitemvisitor.h>
#include <Orvelle/model/feed.h>

#include <Orvelle/atom/parser.h>
#include "mapper/atommapper_p.h"
#include "mapper/rdfmapper_p.h"
#include "mapper/rss2mapper_p.h"
#include "rdf/parser_p.h"
#include "rss2/parser_p.h"

#include <QCoreApplication>

namespace Orvelle {

namespace {

ParserCollectionImpl<Feed> *s_collection = nullptr;
bool s_created = false; // stays set: the registry is not rebuilt after clean-up

void deleteCollection()
{
    delete s_collection;
    s_collection = nullptr;
}

} // namespace

ParserCollection<Feed> *parserCollection()
{
    if (!s_created) {
        s_created = true;
        s_collection = new ParserCollectionImpl<Feed>;
        qAddPostRoutine(deleteCollection);
        // Detection order: the first parser that accepts a document parses it.
        s_collection->registerParser(new RSS2::Parser, new RSS2Mapper);
        s_collection->registerParser(new Atom::Parser, new AtomMapper);
        s_collection->registerParser(new RDF::Parser, new RDFMapper);
    }
    return s_collection;
}

FeedPtr parse(const DocumentSource &source, const QString &formatName)
{
    ParserCollection<Feed> *collection = parserCollection();
    if (!collection)
        return FeedPtr(); // the application object is gone, and the registry with it
    return collection->parse(source, formatName);
}

SpecificDocument::~SpecificDocument() = default;
SpecificItem::~SpecificItem() = default;
AbstractParser::~AbstractParser() = default;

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

SpecificItemVisitor::~SpecificItemVisitor() = default;

bool SpecificItemVisitor::visit(SpecificItem *item)
{
    return item->accept(this);
}

bool SpecificItemVisitor::visitRSS2Item(RSS2::Item *)
{
    return false;
}

bool SpecificItemVisitor::visitRDFItem(RDF::Item *)
{
    return false;
}

bool SpecificItemVisitor::visitAtomEntry(Atom::Entry *)
{
    return false;
}

} // namespace Orvelle
