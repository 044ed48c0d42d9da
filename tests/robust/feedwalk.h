/*
 * walkFeed() is the way in: it goes through the specific document, the feed's own fields and then
 * its items, handing one Result by reference to the helpers. A helper adds what it reads to a
 * running sum and records a broken promise instead of stopping the walk, so the rest is still
 * read. Null pointers are reported before anything is read through them. Callers look at the
 * problem text afterwards.
 */
#ifndef ORVELLE_TESTS_ROBUST_FEEDWALK_H
#define ORVELLE_TESTS_ROBUST_FEEDWALK_H

// Reads every field and every dump of a parsed feed, as a curious caller would, and checks the
// promises callers build on. Shared by the hostile-input tests and the parse fuzzer.

#include <Orvelle/core/documentvisitor.h>
#include <Orvelle/core/specificdocument.h>
#include <Orvelle/core/specificitem.h>
#include <Orvelle/core/specificitemvisitor.h>
#include <Orvelle/model/category.h>
#include <Orvelle/model/enclosure.h>
#include <Orvelle/model/feed.h>
#include <Orvelle/model/image.h>
#include <Orvelle/model/item.h>
#include <Orvelle/model/person.h>

#include <QDomElement>
#include <QString>

namespace FeedWalk {

struct Result
{
    // Flags, sizes and counts are added as well as text lengths, so this is a running sum rather
    // than a true length. A negative count lowers it.
    qsizetype characters = 0; // read text, so that nothing is optimised away
    QString problem; // the first broken promise; null when all held

    void fail(const QString &what)
    {
        // Tests for null, not empty, so even an empty message would be kept as the first problem.
        if (problem.isNull())
            problem = what;
    }
    void add(const QString &text) { characters += text.size(); }
};

// Overrides nothing, so a visit runs through the base class's own handlers. ItemTouch does the
// same for items.
class DocumentTouch : public Orvelle::DocumentVisitor
{
};

class ItemTouch : public Orvelle::SpecificItemVisitor
{
};

inline void walkPerson(const Orvelle::PersonPtr &person, Result &r)
{
    if (!person) {
        r.fail(QStringLiteral("null person in a list"));
        return;
    }
    r.add(person->name());
    r.add(person->uri());
    r.add(person->email());
    r.add(person->debugInfo());
    // The URI is left out of the rule: a person with only a URI may call itself null, but one with
    // a name or an e-mail may not.
    if (person->isNull() && !(person->name().isEmpty() && person->email().isEmpty()))
        r.fail(QStringLiteral("null person with a name or e-mail"));
}

inline void walkCategory(const Orvelle::CategoryPtr &category, Result &r)
{
    if (!category) {
        r.fail(QStringLiteral("null category in a list"));
        return;
    }
    // Adds 0 or 1, which is enough to make the call count.
    r.characters += category->isNull();
    r.add(category->term());
    r.add(category->scheme());
    r.add(category->label());
    r.add(category->debugInfo());
}

// A feed without a picture must still hand out an object, whose isNull() tells; a null pointer is
// a broken promise. The text in what says which of the feed's two images failed.
inline void walkImage(const Orvelle::ImagePtr &image, const QString &what, Result &r)
{
    if (!image) {
        r.fail(what + QStringLiteral(" is a null pointer"));
        return;
    }
    r.characters += image->isNull() + image->width() + image->height();
    r.add(image->url());
    r.add(image->title());
    r.add(image->link());
    r.add(image->description());
    r.add(image->debugInfo());
}

inline void walkProperties(const QMultiMap<QString, QDomElement> &properties, Result &r)
{
    // Iterators give the key along with the value, and a key that occurs several times is visited
    // once for each value.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        r.add(it.key());
        r.add(it.value().tagName());
        r.add(it.value().text());
    }
}

// The dates enter the sum modulo 7, so that a large timestamp does not swamp it: 1700000000 adds
// 6.
inline void walkItem(const Orvelle::ItemPtr &item, Result &r)
{
    if (!item) {
        r.fail(QStringLiteral("null item in a list"));
        return;
    }
    r.add(item->title());
    r.add(item->link());
    r.add(item->description());
    r.add(item->content());
    r.add(item->id());
    r.add(item->language());
    r.add(item->commentsLink());
    r.add(item->commentsFeed());
    r.add(item->commentPostUri());
    // Counts are taken as the feed writes them, negative ones included.
    r.characters += qsizetype(item->datePublished() % 7) + qsizetype(item->dateUpdated() % 7)
        + item->commentsCount();
    for (const Orvelle::PersonPtr &person : item->authors())
        walkPerson(person, r);
    for (const Orvelle::CategoryPtr &category : item->categories())
        walkCategory(category, r);
    for (const Orvelle::EnclosurePtr &enclosure : item->enclosures()) {
        if (!enclosure) {
            r.fail(QStringLiteral("null enclosure in a list"));
            // Goes on with the next enclosure, where a return would leave the rest of the item
            // unread.
            continue;
        }
        r.characters += enclosure->isNull() + enclosure->length() + enclosure->duration();
        r.add(enclosure->url());
        r.add(enclosure->title());
        r.add(enclosure->type());
        r.add(enclosure->debugInfo());
    }
    walkProperties(item->additionalProperties(), r);
    const Orvelle::SpecificItemPtr specific = item->specificItem();
    if (!specific) {
        r.fail(QStringLiteral("item without its specific item"));
    } else {
        ItemTouch touch;
        // The visitor gets a bare pointer, and the local shared pointer keeps the object alive
        // during the visit.
        r.characters += touch.visit(specific.data());
    }
    r.add(item->debugInfo());
}

/// Everything a caller can read from \a feed.
inline Result walkFeed(const Orvelle::FeedPtr &feed)
{
    Result r;
    // No feed at all counts as a problem here, so callers whose input may be refused have to test
    // for that first.
    if (!feed) {
        r.fail(QStringLiteral("null feed"));
        return r;
    }
    const Orvelle::SpecificDocumentPtr document = feed->specificDocument();
    // Does not return, since the feed's own fields can still be read without the document.
    if (!document) {
        r.fail(QStringLiteral("feed without its specific document"));
    } else {
        // An invalid document should end in an error, never in a feed.
        if (!document->isValid())
            r.fail(QStringLiteral("a feed was mapped from an invalid document"));
        DocumentTouch touch;
        r.characters += touch.visit(document.data());
        r.add(document->debugInfo());
    }
    r.add(feed->title());
    r.add(feed->link());
    r.add(feed->description());
    r.add(feed->language());
    r.add(feed->copyright());
    walkImage(feed->image(), QStringLiteral("feed image"), r);
    walkImage(feed->icon(), QStringLiteral("feed icon"), r);
    for (const Orvelle::PersonPtr &person : feed->authors())
        walkPerson(person, r);
    for (const Orvelle::CategoryPtr &category : feed->categories())
        walkCategory(category, r);
    walkProperties(feed->additionalProperties(), r);
    for (const Orvelle::ItemPtr &item : feed->items())
        walkItem(item, r);

    const QString dump = feed->debugInfo();
    // Checking both ends catches a dump that was cut short as well as one that begins wrongly.
    if (!dump.startsWith(QStringLiteral("# Feed begin ")) || !dump.endsWith(QStringLiteral("#\n")))
        r.fail(QStringLiteral("feed dump is not framed"));
    r.add(dump);
    return r;
}

} // namespace FeedWalk

#endif
