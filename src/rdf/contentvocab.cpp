#include "rdf/contentvocab.h"

#include "rdf/property.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace Orvelle::RDF {

class ContentVocab::ContentVocabPrivate
{
public:
    QString namespaceURI;
    PropertyPtr encoded;
};

namespace {
ContentVocab *s_instance = nullptr;

void deleteContentVocab()
{
    delete s_instance;
    s_instance = nullptr;
}
} // namespace

ContentVocab *ContentVocab::self()
{
    if (!s_instance) {
        s_instance = new ContentVocab;
        qAddPostRoutine(deleteContentVocab);
    }
    return s_instance;
}

ContentVocab::ContentVocab()
    : d(new ContentVocabPrivate)
{
    d->namespaceURI = u"http://purl.org/rss/1.0/modules/content/"_s;
    d->encoded = PropertyPtr(new Property(d->namespaceURI + u"encoded"_s));
}

ContentVocab::~ContentVocab() = default;

PropertyPtr ContentVocab::encoded() const
{
    return d->encoded;
}

} // namespace Orvelle::RDF
