/*
 * Reads a feed and its parts through their public getters, adds each answer to a WalkResult and
 * reports a failure where a pointer is missing or answers contradict each other. Walk does the
 * work and goes from the feed down to items, persons, categories, enclosures and images; the free
 * functions start it at one of these levels. Reach::Everything adds the dumps, DOM properties,
 * specific objects and vocabularies, while any other reach keeps to the abstract fields. A failure
 * doesn't stop the walk: it leaves out the missing object and goes on with the next.
 */
#include "support/feedwalk.h"

#include <Orvelle/core/documentvisitor.h>
#include <Orvelle/core/specificdocument.h>
#include <Orvelle/core/specificitem.h>
#include <Orvelle/core/specificitemvisitor.h>
#include <Orvelle/extensions/itunes.h>
#include <Orvelle/extensions/links.h>
#include <Orvelle/extensions/media.h>
#include <Orvelle/extensions/podcast.h>
#include <Orvelle/model/category.h>
#include <Orvelle/model/enclosure.h>
#include <Orvelle/model/image.h>
#include <Orvelle/model/item.h>
#include <Orvelle/model/person.h>

#include <QDomElement>
#include <QMultiMap>

using namespace Qt::StringLiterals;

namespace TestSupport {

namespace {

// The visitors' default bodies: every visit is answered, none is handled.
class DocumentTouch : public Orvelle::DocumentVisitor
{
};

class ItemTouch : public Orvelle::SpecificItemVisitor
{
};

// Holds the result by reference and keeps no other state besides the reach, so one WalkResult can
// be passed through several walks and gathers the answers of them all. It must outlive the Walk.
class Walk
{
public:
    Walk(Reach reach, WalkResult &result)
        : m_all(reach == Reach::Everything)
        , r(result)
    {
    }

    void feed(const Orvelle::FeedPtr &feed);
    void person(const Orvelle::PersonPtr &person);
    void category(const Orvelle::CategoryPtr &category);
    void enclosure(const Orvelle::EnclosurePtr &enclosure);
    void image(const Orvelle::ImagePtr &image, const QString &what);
    void properties(const QMultiMap<QString, QDomElement> &properties);
    void item(const Orvelle::ItemPtr &item);

private:
    const bool m_all;
    WalkResult &r;
};

void Walk::person(const Orvelle::PersonPtr &person)
{
    if (!person) {
        r.fail(u"null person in a list"_s);
        return;
    }
    // Kept in locals because the check at the end compares the same answers that were added.
    const bool isNull = person->isNull();
    const QString name = person->name();
    const QString email = person->email();
    r.add(isNull);
    r.add(name);
    r.add(person->uri());
    r.add(email);
    if (m_all)
        r.add(person->debugInfo());
    // A person that calls itself null must have neither name nor e-mail. The URI isn't part of the
    // rule: a null person with just a URI passes.
    if (isNull && !(name.isEmpty() && email.isEmpty()))
        r.fail(u"null person with a name or e-mail"_s);
}

void Walk::category(const Orvelle::CategoryPtr &category)
{
    if (!category) {
        r.fail(u"null category in a list"_s);
        return;
    }
    r.add(category->isNull());
    r.add(category->term());
    r.add(category->scheme());
    r.add(category->label());
    if (m_all)
        r.add(category->debugInfo());
}

void Walk::enclosure(const Orvelle::EnclosurePtr &enclosure)
{
    if (!enclosure) {
        r.fail(u"null enclosure in a list"_s);
        return;
    }
    r.add(enclosure->isNull());
    r.add(enclosure->url());
    r.add(enclosure->title());
    r.add(enclosure->type());
    r.add(enclosure->length());
    r.add(enclosure->duration());
    if (m_all)
        r.add(enclosure->debugInfo());
}

void Walk::image(const Orvelle::ImagePtr &image, const QString &what)
{
    // A feed without an image must still return an object, whose isNull() is then recorded like
    // any other answer. The caller's text tells the image from the icon in the failure.
    if (!image) {
        r.fail(what + u" is a null pointer"_s);
        return;
    }
    r.add(image->isNull());
    r.add(image->url());
    r.add(image->title());
    r.add(image->link());
    r.add(image->description());
    r.add(image->width());
    r.add(image->height());
    if (m_all)
        r.add(image->debugInfo());
}

void Walk::properties(const QMultiMap<QString, QDomElement> &properties)
{
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        r.add(it.key());
        r.add(it.value().isNull());
        // Below full reach only the key and the null flag are read, and the element's content is
        // left alone. feed() and item() call this method only at full reach, so the short form is
        // used through walkProperties().
        if (m_all) {
            r.add(it.value().tagName());
            r.add(it.value().text());
        }
    }
}

void Walk::item(const Orvelle::ItemPtr &item)
{
    if (!item) {
        r.fail(u"null item in a list"_s);
        return;
    }
    r.add(item->title());
    r.add(item->link());
    r.add(item->description());
    r.add(item->content());
    r.add(qint64(item->datePublished()));
    r.add(qint64(item->dateUpdated()));
    r.add(item->id());
    r.add(item->language());
    for (const Orvelle::PersonPtr &author : item->authors())
        person(author);
    for (const Orvelle::CategoryPtr &each : item->categories())
        category(each);
    for (const Orvelle::EnclosurePtr &each : item->enclosures())
        enclosure(each);
    // Counts are taken as the feed writes them, negative ones included.
    r.add(item->commentsCount());
    r.add(item->commentsLink());
    r.add(item->commentsFeed());
    r.add(item->commentPostUri());
    // The additional properties hand out DOM nodes, so a limited walk ends before them.
    if (!m_all)
        return;
    properties(item->additionalProperties());
    const Orvelle::SpecificItemPtr specific = item->specificItem();
    if (!specific) {
        r.fail(u"item without its specific item"_s);
    } else {
        // The visitor overrides nothing, so this runs the dispatch for the item's concrete type
        // and records the answer of the default body.
        ItemTouch touch;
        r.add(touch.visit(specific.data()));
    }
    r.add(item->debugInfo());
}

void Walk::feed(const Orvelle::FeedPtr &feed)
{
    if (!feed) {
        r.fail(u"null feed"_s);
        return;
    }
    // At full reach the specific document is visited and dumped before the first abstract field is
    // read, the reverse of the order in recordFeed(). An invalid document is reported, yet its
    // fields are still walked.
    if (m_all) {
        const Orvelle::SpecificDocumentPtr document = feed->specificDocument();
        if (!document) {
            r.fail(u"feed without its specific document"_s);
        } else {
            if (!document->isValid())
                r.fail(u"a feed was mapped from an invalid document"_s);
            DocumentTouch touch;
            r.add(touch.visit(document.data()));
            r.add(document->debugInfo());
        }
    }
    r.add(feed->title());
    r.add(feed->link());
    r.add(feed->description());
    r.add(feed->language());
    r.add(feed->copyright());
    image(feed->image(), u"feed image"_s);
    image(feed->icon(), u"feed icon"_s);
    for (const Orvelle::PersonPtr &author : feed->authors())
        person(author);
    for (const Orvelle::CategoryPtr &each : feed->categories())
        category(each);
    if (m_all)
        properties(feed->additionalProperties());
    const QList<Orvelle::ItemPtr> items = feed->items();
    for (const Orvelle::ItemPtr &each : items)
        item(each);
    // Null items count here too, although item() has reported them and added nothing.
    r.add(items.size());
    if (!m_all)
        return;
    // The feed dump must open with its begin marker and close with a hash sign and a line break,
    // so a dump cut short at either end is noticed. It is added to the result even when the check
    // fails.
    const QString dump = feed->debugInfo();
    if (!dump.startsWith(u"# Feed begin "_s) || !dump.endsWith(u"#\n"_s))
        r.fail(u"feed dump is not framed"_s);
    r.add(dump);
}

} // namespace

WalkResult walkFeed(const Orvelle::FeedPtr &feed, Reach reach)
{
    WalkResult result;
    Walk(reach, result).feed(feed);
    // walkVocabularies() dereferences the feed, so a null one, already reported by feed(), must
    // not get there.
    if (feed && reach == Reach::Everything)
        walkVocabularies(feed, result);
    return result;
}

// Needs a non-null feed. Can also be called by itself to add the vocabularies to a result that a
// limited walk has filled.
void walkVocabularies(const Orvelle::FeedPtr &feed, WalkResult &result)
{
    // A generic lambda, because the vocabulary values have different types and share only isNull()
    // and debugInfo().
    const auto add = [&result](const auto &value) {
        result.add(value.isNull());
        result.add(value.debugInfo());
    };
    add(Orvelle::ITunes::feedInfo(feed));
    add(Orvelle::Podcast::feedInfo(feed));
    add(Orvelle::Media::feedInfo(feed));
    add(Orvelle::Links::feedLinks(feed));
    for (const Orvelle::ItemPtr &item : feed->items()) {
        add(Orvelle::ITunes::itemInfo(item));
        add(Orvelle::Podcast::itemInfo(item));
        add(Orvelle::Media::itemInfo(item));
        add(Orvelle::Links::thread(item));
    }
}

// This and the functions below walk a single part that the caller already holds. They add to the
// caller's result instead of returning a new one, and null pointers are reported just as in a full
// walk.
void walkItem(const Orvelle::ItemPtr &item, WalkResult &result, Reach reach)
{
    Walk(reach, result).item(item);
}

void walkPerson(const Orvelle::PersonPtr &person, WalkResult &result, Reach reach)
{
    Walk(reach, result).person(person);
}

void walkCategory(const Orvelle::CategoryPtr &category, WalkResult &result, Reach reach)
{
    Walk(reach, result).category(category);
}

void walkEnclosure(const Orvelle::EnclosurePtr &enclosure, WalkResult &result, Reach reach)
{
    Walk(reach, result).enclosure(enclosure);
}

// The text in what opens the failure message when the pointer is null, so it should name the
// image's place, as feed image does in the full walk.
void walkImage(const Orvelle::ImagePtr &image, const QString &what, WalkResult &result,
               Reach reach)
{
    Walk(reach, result).image(image, what);
}

void walkProperties(const QMultiMap<QString, QDomElement> &properties, WalkResult &result,
                    Reach reach)
{
    Walk(reach, result).properties(properties);
}

} // namespace TestSupport
