#include "rdf/parser_p.h"

#include <Orvelle/core/documentsource.h>
#include "core/documentsourceinternal_p.h"
#include <Orvelle/core/elementwrapper.h>
#include "core/uri_p.h"
#include "rdf/document_p.h"
#include "rdf/model_p.h"
#include "rdf/modelprivate_p.h"
#include "rdf/property_p.h"
#include "rdf/rdfvocab_p.h"
#include "rdf/rdfxmlreader_p.h"
#include "rdf/resource_p.h"
#include <Orvelle/rdf/rss09vocab.h>
#include "rdf/rssvocab_p.h"
#include "rdf/sequence_p.h"
#include "rdf/statement_p.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>

using namespace Qt::StringLiterals;

namespace Orvelle::RDF {

class Parser::ParserPrivate
{
public:
    // The element that keeps the document order of RSS 0.90 items through the graph.
    ItemNumbering numbering { RSS09Vocab::self()->namespaceURI(), u"item"_s,
                              u"http://orvelle.invalid/rdf/internal#"_s, u"itemIndex"_s };
};

Parser::Parser()
    : d(new ParserPrivate)
{
}

Parser::~Parser() = default;

bool Parser::accept(const DocumentSource &source) const
{
    // Told by the document element alone when the bytes may be read without the tree; bytes
    // that then turn out broken give an invalid document, reported as not well-formed.
    if (const std::optional<RootElement> root = DocumentSourceInternal::rootElement(source))
        return root->namespaceUri == RDFVocab::self()->namespaceURI();
    const QDomDocument document = source.asDomDocument();
    if (document.isNull())
        return false;
    const QDomElement root = document.documentElement();
    return !root.isNull() && root.namespaceURI() == RDFVocab::self()->namespaceURI();
}

SpecificDocumentPtr Parser::parse(const DocumentSource &source) const
{
    // The graph is read straight from the bytes where that gives the same graph as the tree,
    // which then is never built: the tree costs more than the graph, in time and memory.
    Model model;
    // The document's address resolves the root's xml:base; the tree has it so already.
    QString base = source.url();
    if (const std::optional<RootElement> root = DocumentSourceInternal::rootElement(source)) {
        if (!root->xmlBase.isNull())
            base = resolveUri(base, root->xmlBase);
    }
    if (!DocumentSourceInternal::mayStream(source)
        || !RdfXmlReader().readModel(DocumentSourceInternal::xmlBytes(source), d->numbering,
                                   &model)) {
        QDomDocument document = source.asDomDocument();
        if (document.isNull())
            return SpecificDocumentPtr(new Document);
        base = ElementWrapper(document.documentElement()).xmlBase();
        numberItems(document, d->numbering);
        model = RdfXmlReader().readModel(document);
    }

    if (!model.resourcesWithType(RSS09Vocab::self()->channel()).isEmpty()) {
        mapRss09ToRss10(model);
        addRss09ItemSequence(model);
    }

    // With several channels the one read first is taken (resourcesWithType keeps reading
    // order), so the choice is the same on every run.
    const QList<ResourcePtr> channels = model.resourcesWithType(RSSVocab::self()->channel());
    if (channels.isEmpty())
        return SpecificDocumentPtr(new Document);
    const QSharedPointer<Document> document = QSharedPointer<Document>::create(channels.first());
    document->setBase(base);
    return document;
}

QString Parser::format() const
{
    return u"rdf"_s;
}

void Parser::mapRss09ToRss10(Model &model) const
{
    const RSS09Vocab *rss09 = RSS09Vocab::self();
    const RSSVocab *rss = RSSVocab::self();
    const QHash<QString, PropertyPtr> table{
        {rss09->title()->uri(), rss->title()},
        {rss09->description()->uri(), rss->description()},
        {rss09->link()->uri(), rss->link()},
        {rss09->name()->uri(), rss->name()},
        {rss09->url()->uri(), rss->url()},
        {rss09->image()->uri(), rss->image()},
        {rss09->textinput()->uri(), rss->textinput()},
    };

    // On the store's records: the statements as model.statements() orders them, without an
    // object for each of them and their nodes.
    Model::ModelPrivate &store = *model.d;
    QHash<quint32, quint32> mapped; // predicate record -> the RSS 1.0 property's, or None
    const std::vector<quint32> order = store.statementsInReadingOrder();
    for (const quint32 index : order) {
        const Model::ModelPrivate::StatementRecord statement = store.statement(index);
        const Model::ModelPrivate::NodeRecord &predicate = store.node(statement.predicate);
        // A predicate that is not a property reads as the null property, a subject that is not
        // a resource as the null resource: neither is mapped.
        if (predicate.kind != Model::ModelPrivate::PropertyKind
            || store.node(statement.subject).kind == Model::ModelPrivate::LiteralKind)
            continue;
        auto target = mapped.find(statement.predicate);
        if (target == mapped.end()) {
            const auto it = table.constFind(predicate.value);
            target = mapped.insert(statement.predicate, it == table.constEnd()
                                       ? Model::ModelPrivate::None
                                       : store.enter(it.value()));
        }
        if (target.value() != Model::ModelPrivate::None)
            store.addStatement(statement.subject, target.value(), statement.object, false);
    }

    const QList<ResourcePtr> channels = model.resourcesWithType(rss09->channel());
    if (!channels.isEmpty()) {
        const ResourcePtr channel = channels.first();
        // Statements are keyed by node ids: name the model's own nodes, not the vocabulary's,
        // or nothing is removed.
        model.removeStatement(channel, model.createProperty(RDFVocab::self()->type()->uri()),
                              model.createResource(rss09->channel()->uri()));
        model.addStatement(channel, RDFVocab::self()->type(), rss->channel());

        // RSS 0.90 puts image and textinput beside the channel, unlinked; link them as an
        // RSS 1.0 channel would, or the feed loses its image.
        const QList<QPair<QString, PropertyPtr>> siblings{
            {rss09->image()->uri(), rss->image()},
            {rss09->textinput()->uri(), rss->textinput()},
        };
        for (const auto &sibling : siblings) {
            if (channel->hasProperty(sibling.second))
                continue;
            const QList<ResourcePtr> found
                = model.resourcesWithType(ResourcePtr(new Resource(sibling.first)));
            if (!found.isEmpty())
                model.addStatement(channel, sibling.second, found.first());
        }
    }
}

void Parser::addRss09ItemSequence(Model &model) const
{
    Model::ModelPrivate &store = *model.d;
    const std::vector<quint32> items = store.subjectsWithType(RSS09Vocab::self()->item().get());
    if (items.empty())
        return;
    const QList<ResourcePtr> channels = model.resourcesWithType(RSSVocab::self()->channel());
    if (channels.isEmpty())
        return;

    const PropertyPtr indexProperty = model.createProperty(d->numbering.indexNamespace + d->numbering.indexName);
    const Model::ModelPrivate::PredicateMatch index(store, indexProperty.get());
    QMap<int, quint32> byIndex;
    for (const quint32 item : items) {
        if (store.node(item).kind == Model::ModelPrivate::LiteralKind)
            continue; // the null resource, which has no properties
        bool ok = false;
        const int position = store.firstText(item, index).toInt(&ok, 10);
        if (ok)
            byIndex.insert(position, item);
    }

    const SequencePtr sequence = model.createSequence(QString());
    model.addStatement(channels.first(), RSSVocab::self()->items(), sequence);
    if (byIndex.isEmpty())
        return;
    const quint32 sequenceNode = store.nodeIndex(sequence->id());
    const quint32 type = store.enter(RDFVocab::self()->type());
    const quint32 itemType = store.enter(RSSVocab::self()->item());
    const quint32 li = store.enter(RDFVocab::self()->li());
    for (auto it = byIndex.cbegin(); it != byIndex.cend(); ++it) {
        sequence->append(store.nodeObject(it.value()));
        store.addStatement(it.value(), type, itemType, false);
        store.addStatement(sequenceNode, li, it.value(), false);
    }
}

} // namespace Orvelle::RDF
