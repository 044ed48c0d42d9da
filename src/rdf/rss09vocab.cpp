/*
 * Builds the term nodes of the RSS 0.90 namespace and hands out shared pointers to them. The
 * constructor sets the namespace, then passes each local name through a helper that creates a
 * frozen node and records its URI in the list of properties or of classes. Once construction ends,
 * the getters only read what was stored there.
 */
#include <Orvelle/rdf/rss09vocab.h>

#include "rdf/property_p.h"
#include "rdf/resource_p.h"
#include "rdf/vocabinstance_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle::RDF {

class RSS09Vocab::RSS09VocabPrivate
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
    ResourcePtr item;
    ResourcePtr channel;
    QStringList properties;
    QStringList classes;

    // Joins namespaceURI and the local name, so the namespace has to be set before the first call;
    // otherwise the node would carry the bare name as its URI.
    PropertyPtr makeProperty(const QString &localName)
    {
        const PropertyPtr property = vocabTerm<Property>(namespaceURI + localName);
        properties.append(property->uri());
        return property;
    }

    ResourcePtr makeClass(const QString &localName)
    {
        const ResourcePtr resource = vocabTerm<Resource>(namespaceURI + localName);
        classes.append(resource->uri());
        return resource;
    }
};

RSS09Vocab *RSS09Vocab::self()
{
    return vocabInstance<RSS09Vocab>();
}

RSS09Vocab::RSS09Vocab()
    : d(new RSS09VocabPrivate)
{
    d->namespaceURI = u"http://my.netscape.com/rdf/simple/0.9/"_s;
    // The call order is also the order of properties(): title comes first and textinput seventh.
    // Moving a line changes that list.
    d->title = d->makeProperty(u"title"_s);
    d->link = d->makeProperty(u"link"_s);
    d->description = d->makeProperty(u"description"_s);
    d->name = d->makeProperty(u"name"_s);
    d->url = d->makeProperty(u"url"_s);
    d->image = d->makeProperty(u"image"_s);
    d->textinput = d->makeProperty(u"textinput"_s);
    d->item = d->makeClass(u"item"_s);
    d->channel = d->makeClass(u"channel"_s);
}

// Defaulted here because unique_ptr needs the complete RSS09VocabPrivate to delete it, and the
// header only declares that class.
RSS09Vocab::~RSS09Vocab() = default;

const QString &RSS09Vocab::namespaceURI() const
{
    return d->namespaceURI;
}

PropertyPtr RSS09Vocab::title() const
{
    return d->title;
}

PropertyPtr RSS09Vocab::description() const
{
    return d->description;
}

PropertyPtr RSS09Vocab::link() const
{
    return d->link;
}

PropertyPtr RSS09Vocab::name() const
{
    return d->name;
}

PropertyPtr RSS09Vocab::url() const
{
    return d->url;
}

PropertyPtr RSS09Vocab::image() const
{
    return d->image;
}

PropertyPtr RSS09Vocab::textinput() const
{
    return d->textinput;
}

ResourcePtr RSS09Vocab::item() const
{
    return d->item;
}

ResourcePtr RSS09Vocab::channel() const
{
    return d->channel;
}

QStringList RSS09Vocab::classes() const
{
    return d->classes;
}

QStringList RSS09Vocab::properties() const
{
    return d->properties;
}

} // namespace Orvelle::RDF
