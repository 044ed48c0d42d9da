/*
 * Creates one property node for each of the fifteen Dublin Core elements and keeps them as long as
 * the shared instance lives. The constructor builds the URIs from a common namespace prefix; after
 * that the accessors only return stored pointers, with no lookup by name. Callers such as
 * DublinCore use the nodes as search keys for the predicates of a graph.
 */
#include "rdf/dublincorevocab_p.h"

#include "rdf/property_p.h"
#include "rdf/vocabinstance_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle::RDF {

class DublinCoreVocab::DublinCoreVocabPrivate
{
public:
    // Has to be set before the first vocabTerm() call in the constructor, since each term URI
    // starts with it.
    QString namespaceURI;
    PropertyPtr contributor;
    PropertyPtr coverage;
    PropertyPtr creator;
    PropertyPtr date;
    PropertyPtr description;
    PropertyPtr format;
    PropertyPtr identifier;
    PropertyPtr language;
    PropertyPtr publisher;
    PropertyPtr relation;
    PropertyPtr rights;
    PropertyPtr source;
    PropertyPtr subject;
    PropertyPtr title;
    PropertyPtr type;
};

DublinCoreVocab *DublinCoreVocab::self()
{
    return vocabInstance<DublinCoreVocab>();
}

DublinCoreVocab::DublinCoreVocab()
    : d(new DublinCoreVocabPrivate)
{
    // The trailing slash is needed because the term name is appended directly: without it the
    // creator URI would end in 1.1creator and match no element of a feed.
    d->namespaceURI = u"http://purl.org/dc/elements/1.1/"_s;
    // The names must keep the exact lower-case spelling of the elements, as the URIs are compared
    // as text. A further term needs a field, a line here and an accessor.
    d->contributor = vocabTerm<Property>(d->namespaceURI + u"contributor"_s);
    d->coverage = vocabTerm<Property>(d->namespaceURI + u"coverage"_s);
    d->creator = vocabTerm<Property>(d->namespaceURI + u"creator"_s);
    d->date = vocabTerm<Property>(d->namespaceURI + u"date"_s);
    d->description = vocabTerm<Property>(d->namespaceURI + u"description"_s);
    d->format = vocabTerm<Property>(d->namespaceURI + u"format"_s);
    d->identifier = vocabTerm<Property>(d->namespaceURI + u"identifier"_s);
    d->language = vocabTerm<Property>(d->namespaceURI + u"language"_s);
    d->publisher = vocabTerm<Property>(d->namespaceURI + u"publisher"_s);
    d->relation = vocabTerm<Property>(d->namespaceURI + u"relation"_s);
    d->rights = vocabTerm<Property>(d->namespaceURI + u"rights"_s);
    d->source = vocabTerm<Property>(d->namespaceURI + u"source"_s);
    d->subject = vocabTerm<Property>(d->namespaceURI + u"subject"_s);
    d->title = vocabTerm<Property>(d->namespaceURI + u"title"_s);
    d->type = vocabTerm<Property>(d->namespaceURI + u"type"_s);
}

DublinCoreVocab::~DublinCoreVocab() = default;

// As with the other accessors, the caller shares the node with everyone else who asks for it.
// Model::addStatement() therefore enters a clone and not this node.
PropertyPtr DublinCoreVocab::contributor() const
{
    return d->contributor;
}

PropertyPtr DublinCoreVocab::coverage() const
{
    return d->coverage;
}

PropertyPtr DublinCoreVocab::creator() const
{
    return d->creator;
}

PropertyPtr DublinCoreVocab::date() const
{
    return d->date;
}

PropertyPtr DublinCoreVocab::description() const
{
    return d->description;
}

PropertyPtr DublinCoreVocab::format() const
{
    return d->format;
}

PropertyPtr DublinCoreVocab::identifier() const
{
    return d->identifier;
}

PropertyPtr DublinCoreVocab::language() const
{
    return d->language;
}

PropertyPtr DublinCoreVocab::publisher() const
{
    return d->publisher;
}

PropertyPtr DublinCoreVocab::relation() const
{
    return d->relation;
}

PropertyPtr DublinCoreVocab::rights() const
{
    return d->rights;
}

PropertyPtr DublinCoreVocab::source() const
{
    return d->source;
}

PropertyPtr DublinCoreVocab::subject() const
{
    return d->subject;
}

PropertyPtr DublinCoreVocab::title() const
{
    return d->title;
}

PropertyPtr DublinCoreVocab::type() const
{
    return d->type;
}

} // namespace Orvelle::RDF
