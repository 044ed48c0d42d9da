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

#include <atomic>
#include <mutex>

namespace Orvelle {

namespace {

// Set once by the first call, on whichever thread makes it; cleared by the clean-up routine,
// after which the registry is not rebuilt.
std::atomic<ParserCollectionImpl<Feed> *> s_collection { nullptr };
std::once_flag s_created;

void deleteCollection()
{
    delete s_collection.exchange(nullptr);
}

} // namespace

ParserCollection<Feed> *parserCollection()
{
    // Threads racing on the first parse all wait here until one of them has built it.
    std::call_once(s_created, [] {
        auto *collection = new ParserCollectionImpl<Feed>;
        // Detection order: the first parser that accepts a document parses it.
        collection->registerParser(new RSS2::Parser, new RSS2Mapper);
        collection->registerParser(new Atom::Parser, new AtomMapper);
        collection->registerParser(new RDF::Parser, new RDFMapper);
        collection->registerParser(new JSON::Parser, new JSONMapper);
        s_collection.store(collection, std::memory_order_release);
        qAddPostRoutine(deleteCollection);
    });
    return s_collection.load(std::memory_order_acquire);
}

FeedPtr parse(const DocumentSource &source, const QString &formatName)
{
    ParserCollection<Feed> *collection = parserCollection();
    if (!collection)
        return FeedPtr(); // the application object is gone, and the registry with it
    return collection->parse(source, formatName);
}

FeedPtr parse(const DocumentSource &source, const QString &formatName, ErrorCode *error)
{
    ParserCollection<Feed> *collection = parserCollection();
    if (!collection) {
        if (error)
            *error = NoParserAccepted;
        return FeedPtr();
    }
    return collection->parse(source, formatName, error);
}

SpecificDocument::~SpecificDocument() = default;
SpecificItem::~SpecificItem() = default;
AbstractParser::~AbstractParser() = default;

} // namespace Orvelle
