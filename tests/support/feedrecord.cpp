/*
 * Turns a parsed feed into a flat list of text lines and finds the first place where two such
 * lists differ. recordFeed() drives a Record, which appends a line per value in call order, with
 * the path of the field in front. That order is part of the result: two recordings can be compared
 * only because both make the same calls in the same sequence. Abstract fields are read before the
 * vocabularies, and DOM nodes and the two closing dumps come last, so that an early read isn't
 * influenced by a later one.
 */
#include "support/feedrecord.h"

#include <Orvelle/core/specificdocument.h>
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
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace TestSupport {

namespace {

// One field per line: line breaks and the escape itself are written as escapes.
QString escaped(const QString &text)
{
    // Null and empty stay distinguishable: null becomes <null> without quotes, empty becomes a
    // pair of quotes.
    if (text.isNull())
        return u"<null>"_s;
    if (!text.contains(u'\\') && !text.contains(u'\n') && !text.contains(u'\r'))
        return u'"' + text + u'"';
    QString out;
    // The two extra characters are the quotes; escapes may still make the string grow.
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        // The backslash is doubled so that a real line break and a literal backslash followed by n
        // don't come out alike: the first is written with one backslash, the second with two.
        case u'\\':
            out += u"\\\\"_s;
            break;
        case u'\n':
            out += u"\\n"_s;
            break;
        case u'\r':
            out += u"\\r"_s;
            break;
        default:
            out += c;
        }
    }
    out += u'"';
    return out;
}

// Collects the lines. The methods only append, and a missing object adds a line of its own, so a
// gap shows up in the comparison as a difference.
class Record
{
public:
    QStringList lines;

    void text(const QString &field, const QString &value)
    {
        lines.append(field + u": "_s + escaped(value));
    }
    // Also takes the isNull() flags, which are written as 0 or 1.
    void number(const QString &field, qint64 value)
    {
        lines.append(field + u": "_s + QString::number(value));
    }
    // A dump is many lines; each keeps its field as a prefix.
    void dump(const QString &field, const QString &value)
    {
        // A null dump gives a <null> line, while an empty one splits into one empty part and gives
        // a line with just the prefix. A dump that ends in a line break therefore closes with such
        // a bare line.
        if (value.isNull()) {
            lines.append(field + u"| <null>"_s);
            return;
        }
        const QStringList parts = value.split(u'\n');
        for (const QString &part : parts)
            lines.append(field + u"| "_s + part);
    }

    void person(const QString &at, const Orvelle::PersonPtr &person)
    {
        // A null pointer and an object whose isNull() is true are different answers: the first
        // ends the record here, the second is recorded with isNull 1 and its fields. The other
        // part methods follow the same rule.
        if (!person) {
            lines.append(at + u": null pointer"_s);
            return;
        }
        number(at + u".isNull"_s, person->isNull());
        text(at + u".name"_s, person->name());
        text(at + u".uri"_s, person->uri());
        text(at + u".email"_s, person->email());
    }
    void category(const QString &at, const Orvelle::CategoryPtr &category)
    {
        if (!category) {
            lines.append(at + u": null pointer"_s);
            return;
        }
        number(at + u".isNull"_s, category->isNull());
        text(at + u".term"_s, category->term());
        text(at + u".scheme"_s, category->scheme());
        text(at + u".label"_s, category->label());
    }
    void enclosure(const QString &at, const Orvelle::EnclosurePtr &enclosure)
    {
        if (!enclosure) {
            lines.append(at + u": null pointer"_s);
            return;
        }
        number(at + u".isNull"_s, enclosure->isNull());
        text(at + u".url"_s, enclosure->url());
        text(at + u".title"_s, enclosure->title());
        text(at + u".type"_s, enclosure->type());
        number(at + u".length"_s, enclosure->length());
        number(at + u".duration"_s, enclosure->duration());
    }
    void image(const QString &at, const Orvelle::ImagePtr &image)
    {
        if (!image) {
            lines.append(at + u": null pointer"_s);
            return;
        }
        number(at + u".isNull"_s, image->isNull());
        text(at + u".url"_s, image->url());
        text(at + u".title"_s, image->title());
        text(at + u".link"_s, image->link());
        text(at + u".description"_s, image->description());
        number(at + u".width"_s, image->width());
        number(at + u".height"_s, image->height());
    }
    // Takes the Record method for one element as a member pointer, so lists of any part type share
    // this loop. The second of three authors is passed on as feed.author[1], to which person()
    // adds .name and so on.
    template <class List, class Each> void list(const QString &at, const List &values, Each each)
    {
        // The count goes first, so lists of different length differ on this line before their
        // elements get out of step.
        number(at + u".count"_s, values.size());
        for (qsizetype i = 0; i < values.size(); ++i)
            (this->*each)(at + u'[' + QString::number(i) + u']', values.at(i));
    }
    // By key, element name and text: the elements themselves are the DOM's either way.
    void properties(const QString &at, const QMultiMap<QString, QDomElement> &properties)
    {
        number(at + u".count"_s, properties.size());
        // The index is the position in the map, not in the document. QMultiMap goes through keys
        // in sorted order, and through values of one key from the last inserted to the first.
        int i = 0;
        for (auto it = properties.cbegin(); it != properties.cend(); ++it, ++i) {
            const QString here = at + u'[' + QString::number(i) + u']';
            const QDomElement &element = it.value();
            text(here + u".key"_s, it.key());
            number(here + u".isNull"_s, element.isNull());
            text(here + u".namespaceURI"_s, element.namespaceURI());
            text(here + u".localName"_s, element.localName());
            text(here + u".tagName"_s, element.tagName());
            text(here + u".text"_s, element.text());
            // A null element has no markup and is written as <null>, not as an empty string.
            text(here + u".markup"_s, element.isNull() ? QString() : toMarkup(element));
        }
    }
    static QString toMarkup(const QDomElement &element)
    {
        QString markup;
        QTextStream stream(&markup);
        // An indent of -1 makes save() add no whitespace, so the markup shows only what the
        // element holds. Line breaks within its text are escaped later by text().
        element.save(stream, -1);
        return markup;
    }

    // Stays with the abstract fields. The item's additional properties are left to recordFeed(),
    // which reads them in a later pass, after the abstract fields of the whole feed.
    void item(const QString &at, const Orvelle::ItemPtr &item)
    {
        if (!item) {
            lines.append(at + u": null pointer"_s);
            return;
        }
        text(at + u".title"_s, item->title());
        text(at + u".link"_s, item->link());
        text(at + u".description"_s, item->description());
        text(at + u".content"_s, item->content());
        text(at + u".contentBase"_s, item->contentBase());
        number(at + u".datePublished"_s, qint64(item->datePublished()));
        number(at + u".dateUpdated"_s, qint64(item->dateUpdated()));
        text(at + u".id"_s, item->id());
        text(at + u".language"_s, item->language());
        list(at + u".author"_s, item->authors(), &Record::person);
        list(at + u".category"_s, item->categories(), &Record::category);
        list(at + u".enclosure"_s, item->enclosures(), &Record::enclosure);
        number(at + u".commentsCount"_s, item->commentsCount());
        text(at + u".commentsLink"_s, item->commentsLink());
        text(at + u".commentsFeed"_s, item->commentsFeed());
        text(at + u".commentPostUri"_s, item->commentPostUri());
        // Only the presence of the specific item is recorded; nothing is read from it.
        number(at + u".hasSpecificItem"_s, !item->specificItem().isNull());
    }
};

} // namespace

QStringList recordFeed(const Orvelle::FeedPtr &feed)
{
    Record r;
    // Two failed parses give the same single line and so compare as equal.
    if (!feed) {
        r.lines.append(u"feed: null"_s);
        return r.lines;
    }
    r.text(u"feed.title"_s, feed->title());
    r.text(u"feed.link"_s, feed->link());
    r.text(u"feed.description"_s, feed->description());
    r.text(u"feed.language"_s, feed->language());
    r.text(u"feed.copyright"_s, feed->copyright());
    r.image(u"feed.image"_s, feed->image());
    r.image(u"feed.icon"_s, feed->icon());
    r.list(u"feed.author"_s, feed->authors(), &Record::person);
    r.list(u"feed.category"_s, feed->categories(), &Record::category);
    // Fetched once and used for three passes: fields, vocabularies, properties. An index such as
    // item[2] thus means the same item throughout.
    const QList<Orvelle::ItemPtr> items = feed->items();
    r.list(u"item"_s, items, &Record::item);

    // The vocabularies, then what hands out DOM nodes, then the dumps.
    r.dump(u"itunes"_s, Orvelle::ITunes::feedInfo(feed).debugInfo());
    r.dump(u"podcast"_s, Orvelle::Podcast::feedInfo(feed).debugInfo());
    r.dump(u"media"_s, Orvelle::Media::feedInfo(feed).debugInfo());
    r.dump(u"links"_s, Orvelle::Links::feedLinks(feed).debugInfo());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString at = u"item["_s + QString::number(i) + u']';
        r.dump(at + u".itunes"_s, Orvelle::ITunes::itemInfo(items.at(i)).debugInfo());
        r.dump(at + u".podcast"_s, Orvelle::Podcast::itemInfo(items.at(i)).debugInfo());
        r.dump(at + u".media"_s, Orvelle::Media::itemInfo(items.at(i)).debugInfo());
        r.dump(at + u".thread"_s, Orvelle::Links::thread(items.at(i)).debugInfo());
    }
    r.properties(u"feed.additionalProperties"_s, feed->additionalProperties());
    for (qsizetype i = 0; i < items.size(); ++i) {
        // A null item already has its null pointer line from Record::item(), so it is skipped
        // here, and the indexes of the others don't shift.
        if (items.at(i))
            r.properties(u"item["_s + QString::number(i) + u"].additionalProperties"_s,
                items.at(i)->additionalProperties());
    }
    r.dump(u"feed.debugInfo"_s, feed->debugInfo());
    const Orvelle::SpecificDocumentPtr document = feed->specificDocument();
    // A missing document and an invalid one both give 0. The dump line that follows is <null> when
    // the document is missing.
    r.number(u"document.isValid"_s, document && document->isValid());
    r.dump(u"document.debugInfo"_s, document ? document->debugInfo() : QString());
    return r.lines;
}

QString firstDifference(const QStringList &left, const QStringList &right, const QString &leftName,
    const QString &rightName)
{
    // Only the shared length can be compared by index. If one list is a prefix of the other, the
    // loop stops at its end and the size check below tells that case from equality.
    const qsizetype common = qMin(left.size(), right.size());
    qsizetype at = 0;
    while (at < common && left.at(at) == right.at(at))
        ++at;
    if (at == common && left.size() == right.size())
        return QString();
    QString text = u"first difference at line %1 of %2 / %3\n"_s.arg(at + 1)
                       .arg(left.size())
                       .arg(right.size());
    // Up to two lines of context, taken from the left list because both are equal up to here. With
    // a difference at index 1 the start is clamped to 0 and one line is shown.
    for (qsizetype i = qMax<qsizetype>(0, at - 2); i < at; ++i)
        text += u"    "_s + left.at(i) + u'\n';
    text += u"  - "_s + leftName + u": "_s + (at < left.size() ? left.at(at) : u"<end>"_s) + u'\n';
    text += u"  + "_s + rightName + u": "_s + (at < right.size() ? right.at(at) : u"<end>"_s);
    return text;
}

} // namespace TestSupport
