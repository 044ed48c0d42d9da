#include <Orvelle/core/parsercollection.h>

#include "core/parsercollectionimpl_p.h"
#include <Orvelle/core/specificdocument.h>
#include <Orvelle/core/specificitem.h>
#include <Orvelle/model/feed.h>

#include <Orvelle/atom/parser.h>
#include <Orvelle/json/parser.h>
#include "mapper/atommapper_p.h"
#include "mapper/jsonmapper_p.h"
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
        s_collection->registerParser(new JSON::Parser, new JSONMapper);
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

} // namespace Orvelle
