#include "rdf/document_p.h"

#include <Orvelle/core/documentvisitor.h>
#include "core/dump_p.h"
#include <Orvelle/core/tools.h>
#include "core/oncecache_p.h"
#include "rdf/dublincore_p.h"
#include "rdf/image_p.h"
#include "rdf/item_p.h"
#include "rdf/model_p.h"
#include "rdf/node_p.h"
#include "rdf/orvelleinfo_p.h"
#include "rdf/rdfvocab_p.h"
#include "rdf/resource_p.h"
#include "rdf/rssvocab_p.h"
#include "rdf/sequence_p.h"
#include "rdf/statement_p.h"
#include "rdf/textinput_p.h"

#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace Orvelle::RDF {

namespace {

// The channel's items in the order items() gives them.
QList<ResourcePtr> orderedItems(const ResourcePtr &channel)
{
    if (channel->isNull())
        return {};
    const Model model = channel->model();
    QList<ResourcePtr> resources = model.resourcesWithType(RSSVocab::self()->item());

    // Items the sequence lists go in its order, after those it does not list (rank -1).
    // Within one rank named items go by URI, then blank nodes (random UUIDs) in reading
    // order, so that the result is the same on every run. One sort by the whole key: ranks
    // are unique for listed items, so URIs are compared only where ranks tie.
    // Positions by the model's key of the member's URI: no hashing of every URI.
    std::vector<int> positions;
    const PropertyPtr itemsProperty = RSSVocab::self()->items();
    if (channel->hasProperty(itemsProperty)) {
        const NodePtr object = channel->property(itemsProperty)->object();
        if (object->isSequence()) {
            const QList<NodePtr> members = object.staticCast<Sequence>()->items();
            positions.assign(model.uriKeyCount(), -1);
            int position = 0;
            for (const NodePtr &member : members) {
                if (!member->isResource())
                    continue;
                const quint32 key = model.uriKey(member.staticCast<Resource>().get());
                if (key != Model::NoUriKey && positions[key] < 0)
                    positions[key] = position;
                ++position;
            }
        }
    }
    struct Ranked
    {
        int rank;
        bool anon;
        NodeId id;
        QString uri;
        ResourcePtr resource;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(size_t(resources.size()));
    for (ResourcePtr &item : resources) {
        QString uri = item->uri();
        const quint32 key = positions.empty() ? Model::NoUriKey : model.uriKey(item.get());
        const int rank = key == Model::NoUriKey ? -1 : positions[key];
        ranked.push_back({rank, item->isAnon(), item->id(), std::move(uri), std::move(item)});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.anon != b.anon)
            return !a.anon;
        if (a.anon)
            return a.id < b.id;
        return a.uri < b.uri;
    });
    resources.clear();
    for (Ranked &entry : ranked)
        resources.append(std::move(entry.resource));
    return resources;
}

} // namespace

class Document::DocumentPrivate
{
public:
    // Markup guesses over the first ten items, filled by the const guess operations:
    // 1 markup, 0 none, -1 no items to guess from.
    OnceCache<int> titleMarkup;
    OnceCache<int> descriptionMarkup;
    QString base;
    // The items in their order, where items() made this copy for them: the guesses read the
    // first ten of the same order without sorting again.
    QList<ResourcePtr> ordered;
};

Document::Document()
    : d(new DocumentPrivate)
{
}

Document::Document(ResourcePtr channel)
    : ResourceWrapper(channel)
    , d(new DocumentPrivate)
{
}

Document::Document(const Document &other)
    : SpecificDocument()
    , ResourceWrapper(other)
    , d(new DocumentPrivate(*other.d))
{
}

Document &Document::operator=(const Document &other)
{
    ResourceWrapper::operator=(other);
    *d = *other.d;
    return *this;
}

Document::~Document() = default;

QString Document::base() const
{
    return d->base;
}

void Document::setBase(const QString &base)
{
    d->base = base;
}

bool Document::accept(DocumentVisitor *visitor)
{
    return visitor->visitRDFDocument(this);
}

bool Document::isValid() const
{
    return !isNull();
}

QString Document::title() const
{
    const QString text = stringValue(RSSVocab::self()->title());
    return text.isNull() ? text : normalize(text);
}

QString Document::link() const
{
    return trimmedValue(RSSVocab::self()->link());
}

QString Document::description() const
{
    const QString text = stringValue(RSSVocab::self()->description());
    return text.isNull() ? text : normalize(text);
}

DublinCore Document::dublinCore() const
{
    return DublinCore(static_cast<const ResourceWrapper &>(*this));
}

OrvelleInfo Document::orvelleInfo() const
{
    return OrvelleInfo(resource());
}

Image Document::image() const
{
    // Every node element gets a type; a URI that is only referred to describes no image.
    const ResourcePtr image = resource()->property(RSSVocab::self()->image())->asResource();
    if (!image->hasProperty(RDFVocab::self()->type()))
        return Image();
    return Image(image);
}

TextInput Document::textInput() const
{
    // As for the image: a URI that is only referred to describes no text input.
    const ResourcePtr textInput
        = resource()->property(RSSVocab::self()->textinput())->asResource();
    if (!textInput->hasProperty(RDFVocab::self()->type()))
        return TextInput();
    return TextInput(textInput);
}

QList<Item> Document::items() const
{
    const QList<ResourcePtr> resources = orderedItems(resource());
    if (resources.isEmpty())
        return {};
    const DocumentPtr document(new Document(*this));
    document->d->ordered = resources;
    QList<Item> items;
    items.reserve(resources.size());
    for (const ResourcePtr &item : std::as_const(resources))
        items.append(Item(item, document));
    return items;
}

namespace {

// 1 when the first ten items' texts carry markup, 0 when not, -1 without items.
int guessMarkup(const ResourcePtr &channel, const QList<ResourcePtr> &ordered,
                QString (Item::*text)() const)
{
    // Only the first ten items are read: wrap those, not every item.
    const QList<ResourcePtr> list = ordered.isEmpty() ? orderedItems(channel) : ordered;
    if (list.isEmpty())
        return -1;
    QString texts;
    for (qsizetype i = 0; i < list.size() && i < 10; ++i)
        texts += (Item(list.at(i), DocumentPtr()).*text)();
    return stringContainsMarkup(texts) ? 1 : 0;
}

} // namespace

void Document::guessItemTitleMarkup(bool *containsMarkup) const
{
    const int guess
        = d->titleMarkup.get([this] { return guessMarkup(resource(), d->ordered, &Item::originalTitle); });
    if (guess >= 0 && containsMarkup)
        *containsMarkup = guess == 1;
}

void Document::guessItemDescriptionMarkup(bool *containsMarkup) const
{
    const int guess = d->descriptionMarkup.get(
        [this] { return guessMarkup(resource(), d->ordered, &Item::originalDescription); });
    if (guess >= 0 && containsMarkup)
        *containsMarkup = guess == 1;
}

QString Document::debugInfo() const
{
    QString info = Dump::header("Document"_L1);
    Dump::line(info, "title"_L1, title(), Dump::OmitNothing);
    Dump::line(info, "link"_L1, link(), Dump::OmitNothing);
    Dump::line(info, "description"_L1, description(), Dump::OmitNothing);
    info += dublinCore().debugInfo();
    info += orvelleInfo().debugInfo();
    info += image().debugInfo();
    Dump::value(info, textInput());
    Dump::values(info, items());
    info += Dump::trailer("Document"_L1);
    return info;
}

} // namespace Orvelle::RDF
