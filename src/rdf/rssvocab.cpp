/*
 * Holds the term nodes of the RSS 1.0 namespace, each built once in the constructor and then only
 * read through its getter. Unlike RSS09Vocab it keeps no lists of URIs, so a new term needs just a
 * field, a constructor line and a getter.
 */
#include "rdf/rssvocab_p.h"

#include "rdf/property_p.h"
#include "rdf/resource_p.h"
#include "rdf/vocabinstance_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle::RDF {

class RSSVocab::RSSVocabPrivate
{
public:
    QString namespaceURI;
    PropertyPtr title;
    PropertyPtr link;
    PropertyPtr description;
    PropertyPtr name;
    PropertyPtr url;
    PropertyPtr image;
    PropertyPtr textinput;
    PropertyPtr items;
    ResourcePtr channel;
    ResourcePtr item;
};

// The caller must not delete the result, as the clean-up routine registered by vocabInstance()
// does that. Fetch it anew for each use: a stored pointer dangles after the clean-up.
RSSVocab *RSSVocab::self()
{
    return vocabInstance<RSSVocab>();
}

RSSVocab::RSSVocab()
    : d(new RSSVocabPrivate)
{
    // Set first, because each term below is this string plus a local name.
    d->namespaceURI = u"http://purl.org/rss/1.0/"_s;
    d->title = vocabTerm<Property>(d->namespaceURI + u"title"_s);
    d->link = vocabTerm<Property>(d->namespaceURI + u"link"_s);
    d->description = vocabTerm<Property>(d->namespaceURI + u"description"_s);
    d->name = vocabTerm<Property>(d->namespaceURI + u"name"_s);
    d->url = vocabTerm<Property>(d->namespaceURI + u"url"_s);
    d->image = vocabTerm<Property>(d->namespaceURI + u"image"_s);
    d->textinput = vocabTerm<Property>(d->namespaceURI + u"textinput"_s);
    d->items = vocabTerm<Property>(d->namespaceURI + u"items"_s);
    d->channel = vocabTerm<Resource>(d->namespaceURI + u"channel"_s);
    d->item = vocabTerm<Resource>(d->namespaceURI + u"item"_s);
}

// Has to stay in this file, where RSSVocabPrivate is complete and unique_ptr can delete it.
RSSVocab::~RSSVocab() = default;

PropertyPtr RSSVocab::title() const
{
    return d->title;
}

PropertyPtr RSSVocab::link() const
{
    return d->link;
}

PropertyPtr RSSVocab::description() const
{
    return d->description;
}

PropertyPtr RSSVocab::name() const
{
    return d->name;
}

PropertyPtr RSSVocab::url() const
{
    return d->url;
}

PropertyPtr RSSVocab::image() const
{
    return d->image;
}

PropertyPtr RSSVocab::textinput() const
{
    return d->textinput;
}

PropertyPtr RSSVocab::items() const
{
    return d->items;
}

ResourcePtr RSSVocab::channel() const
{
    return d->channel;
}

ResourcePtr RSSVocab::item() const
{
    return d->item;
}

} // namespace Orvelle::RDF
