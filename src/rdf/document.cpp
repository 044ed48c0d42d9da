#include "rdf/document.h"

#include "core/documentvisitor.h"
#include "core/tools.h"
#include "rdf/dublincore.h"
#include "rdf/image.h"
#include "rdf/item.h"
#include "rdf/model.h"
#include "rdf/node.h"
#include "rdf/orvelleinfo.h"
#include "rdf/resource.h"
#include "rdf/rssvocab.h"
#include "rdf/sequence.h"
#include "rdf/statement.h"
#include "rdf/textinput.h"

#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace Orvelle::RDF {

class Document::DocumentPrivate
{
public:
    // Markup guesses over the first ten items, filled by the const guess operations.
    bool titleContainsMarkup = false;
    bool titleMarkupGuessed = false;
    bool descriptionContainsMarkup = false;
    bool descriptionMarkupGuessed = false;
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
    return stringValue(RSSVocab::self()->link());
}

QString Document::description() const
{
    const QString text = stringValue(RSSVocab::self()->description());
    return text.isNull() ? text : normalize(text);
}

DublinCore Document::dublinCore() const
{
    return DublinCore(resource());
}

OrvelleInfo Document::orvelleInfo() const
{
    return OrvelleInfo(resource());
}

Image Document::image() const
{
    return Image(resource()->property(RSSVocab::self()->image())->asResource());
}

TextInput Document::textInput() const
{
    return TextInput(resource()->property(RSSVocab::self()->textinput())->asResource());
}

QList<Item> Document::items() const
{
    const ResourcePtr channel = resource();
    if (channel->isNull())
        return {};
    const Model model = channel->model();
    QList<ResourcePtr> resources = model.resourcesWithType(RSSVocab::self()->item());
    // Blank nodes carry random UUIDs: put them after the named items, in reading order, so
    // that the result is the same on every run.
    std::stable_sort(resources.begin(), resources.end(),
                     [](const ResourcePtr &a, const ResourcePtr &b) {
                         if (a->isAnon() != b->isAnon())
                             return !a->isAnon();
                         if (a->isAnon())
                             return a->id() < b->id();
                         return a->uri() < b->uri();
                     });

    const PropertyPtr itemsProperty = RSSVocab::self()->items();
    if (channel->hasProperty(itemsProperty)) {
        const NodePtr object = channel->property(itemsProperty)->object();
        if (object->isSequence()) {
            // One pass over the sequence, so ordering stays linear in the number of items.
            QHash<QString, int> positions;
            const QList<NodePtr> members = object.staticCast<Sequence>()->items();
            positions.reserve(members.size());
            int position = 0;
            for (const NodePtr &member : members) {
                if (!member->isResource())
                    continue;
                const QString uri = member.staticCast<Resource>()->uri();
                if (!positions.contains(uri))
                    positions.insert(uri, position);
                ++position;
            }
            std::vector<std::pair<int, ResourcePtr>> ranked;
            ranked.reserve(size_t(resources.size()));
            for (const ResourcePtr &item : std::as_const(resources))
                ranked.emplace_back(positions.value(item->uri(), -1), item);
            // Stable: items the sequence does not list (or lists twice) keep the order above.
            std::stable_sort(ranked.begin(), ranked.end(),
                             [](const auto &a, const auto &b) { return a.first < b.first; });
            resources.clear();
            for (auto &entry : ranked)
                resources.append(std::move(entry.second));
        }
    }

    const DocumentPtr document(new Document(*this));
    QList<Item> items;
    items.reserve(resources.size());
    for (const ResourcePtr &item : std::as_const(resources))
        items.append(Item(item, document));
    return items;
}

void Document::guessItemTitleMarkup(bool *containsMarkup) const
{
    if (!d->titleMarkupGuessed) {
        const QList<Item> list = items();
        if (!list.isEmpty()) {
            QString text;
            for (qsizetype i = 0; i < list.size() && i < 10; ++i)
                text += list.at(i).originalTitle();
            d->titleContainsMarkup = stringContainsMarkup(text);
            if (containsMarkup)
                *containsMarkup = d->titleContainsMarkup;
        }
        d->titleMarkupGuessed = true;
    } else if (containsMarkup) {
        *containsMarkup = d->titleContainsMarkup;
    }
}

void Document::guessItemDescriptionMarkup(bool *containsMarkup) const
{
    if (!d->descriptionMarkupGuessed) {
        const QList<Item> list = items();
        if (!list.isEmpty()) {
            QString text;
            for (qsizetype i = 0; i < list.size() && i < 10; ++i)
                text += list.at(i).originalDescription();
            d->descriptionContainsMarkup = stringContainsMarkup(text);
            if (containsMarkup)
                *containsMarkup = d->descriptionContainsMarkup;
        }
        d->descriptionMarkupGuessed = true;
    } else if (containsMarkup) {
        *containsMarkup = d->descriptionContainsMarkup;
    }
}

QString Document::debugInfo() const
{
    QString info = u"### Document: ###################\n"_s;
    info += u"title: #"_s + title() + u"#\n"_s;
    info += u"link: #"_s + link() + u"#\n"_s;
    info += u"description: #"_s + description() + u"#\n"_s;
    info += dublinCore().debugInfo();
    info += orvelleInfo().debugInfo();
    info += image().debugInfo();
    const TextInput input = textInput();
    if (!input.isNull())
        info += input.debugInfo();
    const QList<Item> list = items();
    for (const Item &item : list)
        info += item.debugInfo();
    info += u"### Document end ################\n"_s;
    return info;
}

} // namespace Orvelle::RDF
