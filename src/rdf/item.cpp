/*
 * Presents one RDF resource as a feed item: each getter asks the wrapped resource for a property
 * from the RSS, content or Dublin Core vocabulary. The title and description come in two forms,
 * the text as stored and a form normalized with a markup guess from the listing document. The
 * private data adds what the resource itself does not hold, namely that document and the cached
 * date. An item without a document still works, but then returns title and description as stored
 * and a null base.
 */
#include "rdf/item_p.h"

#include "core/dump_p.h"
#include "core/oncecache_p.h"
#include <Orvelle/core/specificitemvisitor.h>
#include <Orvelle/core/tools.h>
#include "rdf/contentvocab_p.h"
#include "rdf/document_p.h"
#include "rdf/dublincore_p.h"
#include "rdf/rssvocab_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle::RDF {

class Item::ItemPrivate
{
public:
    // Null for a default-constructed item, so each use tests it first.
    DocumentPtr document;
    OnceCache<time_t> date;
};

Item::Item()
    : d(new ItemPrivate)
{
}

Item::Item(ResourcePtr resource, DocumentPtr document)
    : ResourceWrapper(resource)
    , d(new ItemPrivate)
{
    d->document = document;
}

// SpecificItem is default-constructed rather than copied. Declaring the copy operations also
// suppresses implicit moves, so d is not emptied by a move and can be dereferenced freely.
Item::Item(const Item &other)
    : ResourceWrapper(other)
    , SpecificItem()
    , d(new ItemPrivate(*other.d))
{
}

Item &Item::operator=(const Item &other)
{
    ResourceWrapper::operator=(other);
    *d = *other.d;
    return *this;
}

Item::~Item() = default;

bool Item::accept(SpecificItemVisitor *visitor)
{
    return visitor->visitRDFItem(this);
}

QString Item::title() const
{
    // A null text is returned before the document is asked, which keeps "absent" distinct from an
    // empty title.
    const QString text = originalTitle();
    if (!d->document || text.isNull())
        return text;
    bool containsMarkup = false;
    d->document->guessItemTitleMarkup(&containsMarkup);
    return normalize(text, false, containsMarkup);
}

QString Item::originalTitle() const
{
    return stringValue(RSSVocab::self()->title());
}

QString Item::description() const
{
    const QString text = originalDescription();
    if (!d->document || text.isNull())
        return text;
    // The guess covers the document's items as a group rather than this text alone, so it is asked
    // of the document and passed on to normalize().
    bool containsMarkup = false;
    d->document->guessItemDescriptionMarkup(&containsMarkup);
    return normalize(text, false, containsMarkup);
}

QString Item::originalDescription() const
{
    return stringValue(RSSVocab::self()->description());
}

QString Item::link() const
{
    return trimmedValue(RSSVocab::self()->link());
}

QString Item::base() const
{
    return d->document ? d->document->base() : QString();
}

QString Item::encodedContent() const
{
    return stringValue(ContentVocab::self()->encoded());
}

DublinCore Item::dublinCore() const
{
    // The cast passes the item as its ResourceWrapper part, so the Dublin Core view reads the same
    // resource as the getters above.
    return DublinCore(static_cast<const ResourceWrapper &>(*this));
}

time_t Item::date() const
{
    return d->date.get([this] { return dublinCore().date(); });
}

QString Item::debugInfo() const
{
    QString info = Dump::header("Item"_L1);
    Dump::line(info, "title"_L1, title(), Dump::OmitNothing);
    Dump::line(info, "link"_L1, link(), Dump::OmitNothing);
    Dump::line(info, "description"_L1, description(), Dump::OmitNothing);
    Dump::line(info, "content:encoded"_L1, encodedContent(), Dump::OmitNothing);
    info += dublinCore().debugInfo();
    info += Dump::trailer("Item"_L1);
    return info;
}

} // namespace Orvelle::RDF
