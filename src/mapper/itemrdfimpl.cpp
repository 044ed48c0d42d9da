// Field sources (RSS 1.0 has no enclosures, categories or comments link):
//   title, description: rss:title / rss:description, normalised with the document's markup guess
//   link:     rss:link, resolved against the document's address and root xml:base;
//             content: content:encoded, unchanged
//   dates:    dc:date for both published and updated (ISO 8601 first, RFC 822 second)
//   id:       rdf:about > "hash:" + MD5 of title, description, link and content as written
//             (blank nodes)
//   authors:  every dc:creator, then every dc:contributor;  language: dc:language
//   comments: slash:comments (count, -1 when absent or not a number), wfw:commentRss,
//             wfw:comment (both resolved as the link)
//   contentBase: the document's address and root xml:base, as for the link
#include "mapper/itemrdfimpl_p.h"

#include <Orvelle/core/constants.h>
#include <Orvelle/core/tools.h>
#include "mapper/itemtools_p.h"
#include <Orvelle/model/person.h>
#include "rdf/dublincore_p.h"
#include "rdf/property_p.h"
#include "rdf/resource_p.h"
#include "rdf/statement_p.h"
#include "rdf/vocabinstance_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle {

namespace {

// Free-standing properties match the model's nodes of the same URI; made once, read by every
// thread, so frozen as vocabulary terms are.
const RDF::PropertyPtr &slashComments()
{
    static const RDF::PropertyPtr property
        = RDF::vocabTerm<RDF::Property>(slashNamespace() + u"comments"_s);
    return property;
}

const RDF::PropertyPtr &commentRss()
{
    static const RDF::PropertyPtr property
        = RDF::vocabTerm<RDF::Property>(commentApiNamespace() + u"commentRss"_s);
    return property;
}

const RDF::PropertyPtr &commentApi()
{
    static const RDF::PropertyPtr property
        = RDF::vocabTerm<RDF::Property>(commentApiNamespace() + u"comment"_s);
    return property;
}

} // namespace

QList<PersonPtr> authorsFromDublinCore(const RDF::DublinCore &dc)
{
    QList<PersonPtr> authors;
    const QStringList texts = dc.creators() + dc.contributors();
    for (const QString &text : texts) {
        const PersonPtr person = personFromString(text);
        if (!person->isNull())
            authors.append(person);
    }
    return authors;
}

ItemRDFImpl::ItemRDFImpl(const RDF::Item &item)
    : m_item(item)
{
}

ItemRDFImpl::~ItemRDFImpl() = default;

SpecificItemPtr ItemRDFImpl::specificItem() const
{
    return SpecificItemPtr(new RDF::Item(m_item));
}

QString ItemRDFImpl::title() const
{
    return m_item.title();
}

QString ItemRDFImpl::link() const
{
    return completedUrl(m_item.base(), m_item.link());
}

QString ItemRDFImpl::description() const
{
    return m_item.description();
}

QString ItemRDFImpl::content() const
{
    return m_item.encodedContent();
}

time_t ItemRDFImpl::datePublished() const
{
    return m_item.date();
}

time_t ItemRDFImpl::dateUpdated() const
{
    return m_item.date();
}

QString ItemRDFImpl::id() const
{
    const RDF::ResourcePtr resource = m_item.resource();
    if (!resource->isAnon())
        return resource->uri();
    // Not the normalised title and description: the document's markup guess, which a new item
    // can change, would change the id of every older item with it.
    return generatedItemId(m_item.originalTitle().trimmed(), m_item.originalDescription().trimmed(),
                           m_item.link().trimmed(), m_item.encodedContent().trimmed());
}

QList<PersonPtr> ItemRDFImpl::authors() const
{
    return authorsFromDublinCore(m_item.dublinCore());
}

QString ItemRDFImpl::language() const
{
    return m_item.dublinCore().language();
}

QList<EnclosurePtr> ItemRDFImpl::enclosures() const
{
    return {};
}

QList<CategoryPtr> ItemRDFImpl::categories() const
{
    return {};
}

int ItemRDFImpl::commentsCount() const
{
    return commentCount(m_item.stringValue(slashComments()));
}

QString ItemRDFImpl::commentsLink() const
{
    return QString();
}

// Both are URLs: the white space of an indented element is no part of them.
QString ItemRDFImpl::commentsFeed() const
{
    return completedUrl(m_item.base(),
                        m_item.stringValue(commentRss()).trimmed());
}

QString ItemRDFImpl::commentPostUri() const
{
    return completedUrl(m_item.base(),
                        m_item.stringValue(commentApi()).trimmed());
}

QMultiMap<QString, QDomElement> ItemRDFImpl::additionalProperties() const
{
    return {};
}

QString ItemRDFImpl::contentBase() const
{
    return m_item.base();
}

} // namespace Orvelle
