/*
 * Builds the syndication module's property terms once per instance and hands out the same shared
 * nodes on every call, for use as lookup keys such as OrvelleInfo's.
 */
#include "rdf/orvellevocab_p.h"

#include "rdf/property_p.h"
#include "rdf/vocabinstance_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle::RDF {

class OrvelleVocab::OrvelleVocabPrivate
{
public:
    QString namespaceURI;
    PropertyPtr updatePeriod;
    PropertyPtr updateFrequency;
    PropertyPtr updateBase;
};

OrvelleVocab *OrvelleVocab::self()
{
    return vocabInstance<OrvelleVocab>();
}

OrvelleVocab::OrvelleVocab()
    : d(new OrvelleVocabPrivate)
{
    // Must be set before the terms: each URI is this text plus the term's name, with no separator
    // added, so the final slash matters.
    d->namespaceURI = u"http://purl.org/rss/1.0/modules/syndication/"_s;
    d->updatePeriod = vocabTerm<Property>(d->namespaceURI + u"updatePeriod"_s);
    d->updateFrequency = vocabTerm<Property>(d->namespaceURI + u"updateFrequency"_s);
    d->updateBase = vocabTerm<Property>(d->namespaceURI + u"updateBase"_s);
}

OrvelleVocab::~OrvelleVocab() = default;

PropertyPtr OrvelleVocab::updatePeriod() const
{
    return d->updatePeriod;
}

PropertyPtr OrvelleVocab::updateFrequency() const
{
    return d->updateFrequency;
}

PropertyPtr OrvelleVocab::updateBase() const
{
    return d->updateBase;
}

} // namespace Orvelle::RDF
