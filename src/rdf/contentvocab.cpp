/*
 * Builds the property node for content:encoded once, in the constructor, from the module's
 * namespace URI plus the term name; calls through self() then hand out that same node for lookups
 * in a model.
 */
#include "rdf/contentvocab_p.h"

#include "rdf/property_p.h"
#include "rdf/vocabinstance_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle::RDF {

class ContentVocab::ContentVocabPrivate
{
public:
    QString namespaceURI;
    PropertyPtr encoded;
};

ContentVocab *ContentVocab::self()
{
    return vocabInstance<ContentVocab>();
}

ContentVocab::ContentVocab()
    : d(new ContentVocabPrivate)
{
    d->namespaceURI = u"http://purl.org/rss/1.0/modules/content/"_s;
    d->encoded = vocabTerm<Property>(d->namespaceURI + u"encoded"_s);
}

ContentVocab::~ContentVocab() = default;

PropertyPtr ContentVocab::encoded() const
{
    return d->encoded;
}

} // namespace Orvelle::RDF
