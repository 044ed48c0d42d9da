/*
 * Builds the RDF syntax terms once, in the constructor, and hands out the same shared nodes on
 * each call, for comparison with the nodes of a graph.
 */
#include "rdf/rdfvocab_p.h"

#include "rdf/property_p.h"
#include "rdf/resource_p.h"
#include "rdf/vocabinstance_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle::RDF {

class RDFVocab::RDFVocabPrivate
{
public:
    QString namespaceURI;
    ResourcePtr seq;
    PropertyPtr type;
    PropertyPtr li;
};

RDFVocab *RDFVocab::self()
{
    return vocabInstance<RDFVocab>();
}

RDFVocab::RDFVocab()
    : d(new RDFVocabPrivate)
{
    // Must be set before the terms, whose URIs are this string plus a local name, so the type term
    // ends in #type.
    d->namespaceURI = u"http://www.w3.org/1999/02/22-rdf-syntax-ns#"_s;
    d->seq = vocabTerm<Resource>(d->namespaceURI + u"Seq"_s);
    d->type = vocabTerm<Property>(d->namespaceURI + u"type"_s);
    d->li = vocabTerm<Property>(d->namespaceURI + u"li"_s);
}

RDFVocab::~RDFVocab() = default;

QString RDFVocab::namespaceURI() const
{
    return d->namespaceURI;
}

ResourcePtr RDFVocab::seq() const
{
    return d->seq;
}

PropertyPtr RDFVocab::type() const
{
    return d->type;
}

PropertyPtr RDFVocab::li() const
{
    return d->li;
}

} // namespace Orvelle::RDF
