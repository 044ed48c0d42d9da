// Media RSS values. Each descriptive element (title, description, thumbnail, ...) is taken
// from the deepest level that has one:
//   content > group > item > channel
// The item's own view reads item > its groups > channel. bestThumbnail: the largest by area,
// the first when none gives a size.
#include <Orvelle/extensions/media.h>

#include "core/dump_p.h"
#include "extensions/convert_p.h"
#include "extensions/extensionvalue_p.h"
#include "extensions/itunes_p.h"
#include <Orvelle/extensions/itunes.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace Orvelle::Media {

using Extensions::Levels;
using Extensions::Node;
using Extensions::Attr;
using Extensions::Vocab;

// parseMedium() of a view: no string is made to read it.
Medium mediumOf(QStringView text);

namespace {

// A few elements, kept on the stack.
using Nodes = QVarLengthArray<Node, 4>;

// The elements `name` of the deepest level that has any.
Nodes deepest(const Levels &levels, QLatin1String name)
{
    // Up to four nodes fit in place; a fifth moves the array to the heap, so longer lists still
    // work, just more slowly.
    Nodes found;
    // Levels are ordered from the element itself outwards, so the first hit is the deepest. The
    // break keeps outer levels out and lists are not merged: one thumbnail on a group hides three
    // on its item.
    for (const Node &level : levels) {
        if (level.has(Vocab::Media, name)) {
            // The callback captures nothing, so the list reaches it through the void pointer. The
            // cast must name exactly the type of `found`, because the compiler cannot check it.
            level.eachChild(Vocab::Media, name, [](void *into, const Node &child) {
                static_cast<Nodes *>(into)->append(child);
            }, &found);
            break;
        }
    }
    return found;
}

// Each child `name` of the first of `levels`, as a T that reads it and then every level.
template<typename T>
QList<T> childValues(const Levels &levels, QLatin1String name)
{
    // Carries both the outer levels and the growing result through the single void pointer that
    // the callback receives.
    struct Context
    {
        const Levels *levels;
        QList<T> values;
    } context { &levels, {} };
    // Unlike deepest(), this looks at the first level alone and does not fall back to outer ones:
    // contents and groups belong to the element they stand under. The list of levels must not be
    // empty.
    levels.first().eachChild(Vocab::Media, name, [](void *into, const Node &child) {
        auto *context = static_cast<Context *>(into);
        // The child goes in front of the levels it was found on, which is what later lets
        // Content::metadata() search the content, then its group, then the item and the channel.
        context->values.append(
                ExtensionValueAccess::make<T>(Extensions::levels(child, *context->levels)));
    }, &context);
    // A member of a local is not moved implicitly on return, hence the explicit move.
    return std::move(context.values);
}

// Inline, so that each accessor's name is folded into the masks' lookups: most ask for an
// element no level holds.
Q_ALWAYS_INLINE Node deepestOne(const Levels &levels, QLatin1String name)
{
    for (const Node &level : levels) {
        // Presence decides, not content: an empty element on a deeper level still ends the search
        // and hides a filled one further out. deepestText() follows the same rule, so both settle
        // on the same level for a given name.
        if (level.has(Vocab::Media, name))
            return level.child(Vocab::Media, name);
    }
    return Node();
}

// The trimmed text of the deepest `name`; null when no level has one.
Q_ALWAYS_INLINE QString deepestText(const Levels &levels, QLatin1String name)
{
    for (const Node &level : levels) {
        if (level.has(Vocab::Media, name))
            return level.childText(Vocab::Media, name);
    }
    return QString();
}

// Reads a size in pixels, with 0 standing for "not given". The value is fetched as 64 bits and
// checked before it is narrowed: -1 gives 0, and 4294967297 gives 0 as well, where a bare cast
// would wrap it to 1.
uint dimension(const Node &node, Attr name)
{
    const qint64 value = node.integerAttribute(name, 0);
    return value > 0 && value <= std::numeric_limits<uint>::max() ? uint(value) : 0;
}

// The name is a template parameter because most callers pass an Attr, while Attributed looks
// attributes up by a Latin-1 string.
template<typename Name>
QString optional(const Node &node, Name name)
{
    QString value = Extensions::trimmed(node.attribute(name));
    // An attribute that holds nothing but white space counts as missing. Returning a null string
    // instead of an empty one lets callers rely on isNull() for "not given".
    if (value.isEmpty())
        return QString();
    return value;
}

// The thumbnail bestThumbnail() chooses among the elements `nodes`, read without a value per
// element; a null node when none has an address, which goes to `url`.
Node bestThumbnailNode(const Nodes &nodes, QString *url)
{
    Node best;
    quint64 bestArea = 0;
    for (const Node &node : nodes) {
        // An element without a usable address is passed over before its size is looked at, so a
        // large thumbnail with no picture cannot win over a small one that has one.
        QString address = node.url(Attr::url);
        if (address.isNull())
            continue;
        // One factor is widened before the multiplication: 100000 by 100000 is 10000000000, too
        // much for 32 bits, while the product of two 32-bit values always fits in 64. If either
        // side is missing the area is 0.
        const quint64 area = quint64(dimension(node, Attr::width)) * dimension(node, Attr::height);
        // The first candidate is taken even with area 0, and later ones must be strictly larger,
        // so ties keep document order. With areas 0, 19200 (160 by 120) and 19200, the second is
        // chosen.
        if (best.isNull() || area > bestArea) {
            best = node;
            bestArea = area;
            *url = std::move(address);
        }
    }
    return best;
}

// The levels an item's own metadata reads: the item, its groups, the channel. Most items
// have no group, and read the levels they stand on; the others, `scratch`.
const Levels &withGroups(const Levels &nodes, Levels &scratch)
{
    // The result refers to either `nodes` or `scratch`, so both must outlive its use, and
    // `scratch` must come in empty. `nodes` needs at least the item at its front.
    const Node &item = nodes.first();
    if (!item.has(Vocab::Media, "group"_L1))
        return nodes;
    // Groups are slotted in right behind the item: item, channel with two groups becomes item,
    // group 1, group 2, channel. As the search stops at the first level that has an element, group
    // 2 is asked only where the item and group 1 have none.
    scratch.append(item);
    Extensions::append(scratch, item.children(Vocab::Media, "group"_L1));
    // Starts at 1 because the item at index 0 has already been placed.
    for (qsizetype i = 1; i < nodes.size(); ++i)
        scratch.append(nodes.at(i));
    return scratch;
}

// A Metadata stands for a whole list of levels, not for one element. Its accessors search that
// list anew on each call, so two of them may answer from different levels.
Metadata metadataOn(const Levels &levels)
{
    return ExtensionValueAccess::make<Metadata>(levels);
}

// A side of 0 means "not given" and gets no line, so a thumbnail with only a width prints only
// that.
void sizeLines(QString &out, uint width, uint height)
{
    if (width)
        Dump::line(out, "width"_L1, QString::number(width));
    if (height)
        Dump::line(out, "height"_L1, QString::number(height));
}

} // namespace

QString Thumbnail::url() const
{
    return record()->node().url(Attr::url);
}

uint Thumbnail::width() const
{
    return dimension(record()->node(), Attr::width);
}

uint Thumbnail::height() const
{
    return dimension(record()->node(), Attr::height);
}

QString Thumbnail::time() const
{
    return optional(record()->node(), Attr::time);
}

QString Thumbnail::debugInfo() const
{
    QString out = Dump::header("Media Thumbnail"_L1);
    Dump::line(out, "url"_L1, url());
    sizeLines(out, width(), height());
    Dump::line(out, "time"_L1, time());
    return out + Dump::trailer("Media Thumbnail"_L1);
}

QString Category::term() const
{
    return record()->node().text();
}

QString Category::scheme() const
{
    return optional(record()->node(), Attr::scheme);
}

QString Category::label() const
{
    return optional(record()->node(), Attr::label);
}

QString Category::debugInfo() const
{
    QString out = Dump::header("Media Category"_L1);
    Dump::line(out, "term"_L1, term());
    Dump::line(out, "scheme"_L1, scheme());
    Dump::line(out, "label"_L1, label());
    return out + Dump::trailer("Media Category"_L1);
}

QString Reference::url() const
{
    // One class serves elements that keep their address in different attributes. `url` is
    // preferred, and `href` is read when `url` yields no address.
    const Node &node = record()->node();
    const QString url = node.url(Attr::url);
    return url.isNull() ? node.url(Attr::href) : url;
}

QString Reference::type() const
{
    return optional(record()->node(), Attr::type);
}

uint Reference::width() const
{
    return dimension(record()->node(), Attr::width);
}

uint Reference::height() const
{
    return dimension(record()->node(), Attr::height);
}

QString Reference::lang() const
{
    return optional(record()->node(), Attr::lang);
}

QString Reference::debugInfo() const
{
    QString out = Dump::header("Media Reference"_L1);
    Dump::line(out, "url"_L1, url());
    Dump::line(out, "type"_L1, type());
    sizeLines(out, width(), height());
    Dump::line(out, "lang"_L1, lang());
    return out + Dump::trailer("Media Reference"_L1);
}

QString Credit::name() const
{
    return record()->node().text();
}

QString Credit::role() const
{
    return optional(record()->node(), Attr::role);
}

QString Credit::scheme() const
{
    return optional(record()->node(), Attr::scheme);
}

QString Credit::debugInfo() const
{
    QString out = Dump::header("Media Credit"_L1);
    Dump::line(out, "name"_L1, name());
    Dump::line(out, "role"_L1, role());
    Dump::line(out, "scheme"_L1, scheme());
    return out + Dump::trailer("Media Credit"_L1);
}

QString Text::text() const
{
    return record()->node().text();
}

QString Text::type() const
{
    return optional(record()->node(), Attr::type);
}

QString Text::lang() const
{
    return optional(record()->node(), Attr::lang);
}

QString Text::start() const
{
    return optional(record()->node(), Attr::start);
}

QString Text::end() const
{
    return optional(record()->node(), Attr::end);
}

QString Text::debugInfo() const
{
    QString out = Dump::header("Media Text"_L1);
    Dump::line(out, "text"_L1, text());
    Dump::line(out, "type"_L1, type());
    Dump::line(out, "lang"_L1, lang());
    Dump::line(out, "start"_L1, start());
    Dump::line(out, "end"_L1, end());
    return out + Dump::trailer("Media Text"_L1);
}

QString Restriction::relationship() const
{
    // Trimmed and lowered so that callers can compare with plain lower-case words: " Allow" reads
    // as "allow".
    return record()->node().attribute(Attr::relationship).trimmed().toLower();
}

QString Restriction::type() const
{
    return optional(record()->node(), Attr::type);
}

QStringList Restriction::entities() const
{
    // Skipping empty parts keeps a run of spaces from producing empty names: "us  ca" gives two
    // entities, not three.
    return record()->node().text().split(u' ', Qt::SkipEmptyParts);
}

QString Restriction::debugInfo() const
{
    QString out = Dump::header("Media Restriction"_L1);
    Dump::line(out, "relationship"_L1, relationship());
    Dump::line(out, "type"_L1, type());
    Dump::line(out, "entities"_L1, entities().join(u' '));
    return out + Dump::trailer("Media Restriction"_L1);
}

QString Attributed::value() const
{
    return record()->node().text();
}

QString Attributed::attribute(const QString &name) const
{
    // QLatin1String is only a view, so the bytes need a named local that lives through the lookup.
    const QByteArray latin = name.toLatin1();
    return optional(record()->node(), QLatin1String(latin));
}

QString Attributed::debugInfo() const
{
    const Node &node = record()->node();
    // The heading is built from the element's own name, as the same class stands for ratings,
    // hashes, prices and others; a rating is headed "Media rating". `title` has to stay alive
    // until the trailer, since the views passed below point into it.
    const QString name = u"Media "_s + node.localName();
    const QByteArray title = name.toLatin1();
    QString out = Dump::header(QLatin1String(title));
    Dump::line(out, "value"_L1, value());
    // The names are pooled from the different elements this class serves, so a given element will
    // usually carry just a few of them.
    for (const QLatin1String attribute : { "scheme"_L1, "algo"_L1, "type"_L1, "href"_L1,
                                           "state"_L1, "reason"_L1, "status"_L1, "price"_L1,
                                           "currency"_L1, "info"_L1, "description"_L1,
                                           "start"_L1, "end"_L1 })
        Dump::line(out, attribute, optional(node, attribute));
    return out + Dump::trailer(QLatin1String(title));
}

double Community::starAverage() const
{
    return record()->node().child(Vocab::Media, "starRating"_L1).numberAttribute(Attr::average);
}

qint64 Community::starCount() const
{
    // A negative count reads as 0, the value for "not given". The explicit qint64 keeps the
    // comparison and the result 64 bits wide. views() and favorites() do the same.
    return qMax<qint64>(
            0, record()->node().child(Vocab::Media, "starRating"_L1).integerAttribute(Attr::count));
}

double Community::starMin() const
{
    return record()->node().child(Vocab::Media, "starRating"_L1).numberAttribute(Attr::min);
}

double Community::starMax() const
{
    return record()->node().child(Vocab::Media, "starRating"_L1).numberAttribute(Attr::max);
}

qint64 Community::views() const
{
    return qMax<qint64>(
            0, record()->node().child(Vocab::Media, "statistics"_L1).integerAttribute(Attr::views));
}

qint64 Community::favorites() const
{
    return qMax<qint64>(
            0, record()->node().child(Vocab::Media, "statistics"_L1).integerAttribute(Attr::favorites));
}

QStringList Community::tags() const
{
    QStringList result;
    for (const QString &tag :
         Extensions::toList(record()->node().childText(Vocab::Media, "tags"_L1))) {
        // Keeps what stands before the first colon, so "news: 5, abc:3" gives "news" and "abc". A
        // part such as ":3" has no name left and is dropped.
        const QString name = tag.section(u':', 0, 0).trimmed();
        if (!name.isEmpty())
            result.append(name);
    }
    return result;
}

QString Community::debugInfo() const
{
    QString out = Dump::header("Media Community"_L1);
    if (starAverage())
        Dump::line(out, "starAverage"_L1, QString::number(starAverage()));
    if (starCount())
        Dump::line(out, "starCount"_L1, QString::number(starCount()));
    if (views())
        Dump::line(out, "views"_L1, QString::number(views()));
    if (favorites())
        Dump::line(out, "favorites"_L1, QString::number(favorites()));
    if (!tags().isEmpty())
        Dump::line(out, "tags"_L1, tags().join(u", "_s));
    return out + Dump::trailer("Media Community"_L1);
}

QString Metadata::title() const
{
    return deepestText(record()->nodes, "title"_L1);
}

QString Metadata::description() const
{
    return deepestText(record()->nodes, "description"_L1);
}

bool Metadata::isDescriptionHtml() const
{
    // Both this and description() stop at the first level with a description, so the type belongs
    // to the text returned. A deeper description without a type is therefore not HTML, even when
    // the channel's is marked so.
    return deepestOne(record()->nodes, "description"_L1).attribute(Attr::type).trimmed().toLower()
            == "html"_L1;
}

QStringList Metadata::keywords() const
{
    // Keywords of a deeper level replace the outer ones; the two lists are not joined.
    return Extensions::toList(deepestText(record()->nodes, "keywords"_L1));
}

QList<Thumbnail> Metadata::thumbnails() const
{
    return ExtensionValueAccess::makeDeepest<Thumbnail>(record()->nodes, Vocab::Media, "thumbnail"_L1);
}

Thumbnail Metadata::bestThumbnail() const
{
    // The helper needs somewhere to put the address, but here it is not used: the Thumbnail reads
    // it again from its node. ItemInfo::thumbnail() is the caller that wants the string itself.
    QString url;
    return ExtensionValueAccess::make<Thumbnail>(
            bestThumbnailNode(deepest(record()->nodes, "thumbnail"_L1), &url));
}

QList<Category> Metadata::categories() const
{
    return ExtensionValueAccess::makeDeepest<Category>(record()->nodes, Vocab::Media, "category"_L1);
}

Reference Metadata::player() const
{
    return ExtensionValueAccess::make<Reference>(deepestOne(record()->nodes, "player"_L1));
}

QList<Credit> Metadata::credits() const
{
    return ExtensionValueAccess::makeDeepest<Credit>(record()->nodes, Vocab::Media, "credit"_L1);
}

QString Metadata::copyright() const
{
    return deepestText(record()->nodes, "copyright"_L1);
}

QList<Text> Metadata::texts() const
{
    return ExtensionValueAccess::makeDeepest<Text>(record()->nodes, Vocab::Media, "text"_L1);
}

QList<Restriction> Metadata::restrictions() const
{
    return ExtensionValueAccess::makeDeepest<Restriction>(record()->nodes, Vocab::Media, "restriction"_L1);
}

QList<Attributed> Metadata::ratings() const
{
    return ExtensionValueAccess::makeDeepest<Attributed>(record()->nodes, Vocab::Media, "rating"_L1);
}

QList<Attributed> Metadata::hashes() const
{
    return ExtensionValueAccess::makeDeepest<Attributed>(record()->nodes, Vocab::Media, "hash"_L1);
}

Community Metadata::community() const
{
    return ExtensionValueAccess::make<Community>(deepestOne(record()->nodes, "community"_L1));
}

QStringList Metadata::comments() const
{
    QStringList result;
    // The level is chosen by the enclosing media:comments element, and all comments come from that
    // one. Comments without text are kept too, so positions match the elements.
    const QList<Node> comments =
            deepestOne(record()->nodes, "comments"_L1).children(Vocab::Media, "comment"_L1);
    for (const Node &comment : comments)
        result.append(comment.text());
    return result;
}

Reference Metadata::embed() const
{
    return ExtensionValueAccess::make<Reference>(deepestOne(record()->nodes, "embed"_L1));
}

QList<Attributed> Metadata::licenses() const
{
    return ExtensionValueAccess::makeDeepest<Attributed>(record()->nodes, Vocab::Media, "license"_L1);
}

QList<Attributed> Metadata::prices() const
{
    return ExtensionValueAccess::makeDeepest<Attributed>(record()->nodes, Vocab::Media, "price"_L1);
}

Attributed Metadata::status() const
{
    return ExtensionValueAccess::make<Attributed>(deepestOne(record()->nodes, "status"_L1));
}

QList<Reference> Metadata::subTitles() const
{
    return ExtensionValueAccess::makeDeepest<Reference>(record()->nodes, Vocab::Media, "subTitle"_L1);
}

QList<Reference> Metadata::peerLinks() const
{
    return ExtensionValueAccess::makeDeepest<Reference>(record()->nodes, Vocab::Media, "peerLink"_L1);
}

QList<Attributed> Metadata::locations() const
{
    return ExtensionValueAccess::makeDeepest<Attributed>(record()->nodes, Vocab::Media, "location"_L1);
}

Attributed Metadata::rights() const
{
    return ExtensionValueAccess::make<Attributed>(deepestOne(record()->nodes, "rights"_L1));
}

QString Metadata::debugInfo() const
{
    QString out = Dump::header("Media Metadata"_L1);
    Dump::line(out, "title"_L1, title());
    Dump::line(out, "description"_L1, description());
    if (!keywords().isEmpty())
        Dump::line(out, "keywords"_L1, keywords().join(u", "_s));
    Dump::line(out, "copyright"_L1, copyright());
    for (const Thumbnail &thumbnail : thumbnails())
        out += thumbnail.debugInfo();
    for (const Category &category : categories())
        out += category.debugInfo();
    Dump::value(out, player());
    for (const Credit &credit : credits())
        out += credit.debugInfo();
    for (const Text &text : texts())
        out += text.debugInfo();
    for (const Restriction &restriction : restrictions())
        out += restriction.debugInfo();
    // These five lists share one type and can go through one loop; the heading that
    // Attributed::debugInfo() takes from the element name tells them apart in the dump.
    for (const QList<Attributed> &list : { ratings(), hashes(), licenses(), prices(), locations() })
        Dump::values(out, list);
    Dump::value(out, community());
    for (const QString &comment : comments())
        Dump::line(out, "comment"_L1, comment);
    Dump::value(out, embed());
    Dump::value(out, status());
    Dump::values(out, subTitles());
    Dump::values(out, peerLinks());
    Dump::value(out, rights());
    return out + Dump::trailer("Media Metadata"_L1);
}

QString Content::url() const
{
    return record()->node().url(Attr::url);
}

qint64 Content::fileSize() const
{
    return qMax<qint64>(0, record()->node().integerAttribute(Attr::fileSize));
}

QString Content::type() const
{
    return optional(record()->node(), Attr::type);
}

Medium Content::medium() const
{
    // The word is a temporary that lasts until the end of this statement, which is long enough
    // because mediumOf() returns a plain enum value and keeps no view.
    return mediumOf(record()->node().attributeWord(Attr::medium));
}

bool Content::isDefault() const
{
    return Extensions::toFlag(record()->node().attributeWord(Attr::isDefault));
}

Expression Content::expression() const
{
    // Held in a local because `value` below is a view taken from it and must stay valid for both
    // comparisons.
    const Extensions::Word word = record()->node().attributeWord(Attr::expression);
    const QStringView value = word.view().trimmed();
    if (Extensions::isWord(value, "sample"_L1))
        return Expression::Sample;
    if (Extensions::isWord(value, "nonstop"_L1))
        return Expression::Nonstop;
    // An unknown word ends up here just as a missing attribute does.
    return Expression::Full;
}

double Content::bitrate() const
{
    // A negative rate is treated as not given. The frame and sampling rates below follow the same
    // rule.
    return qMax(0.0, record()->node().numberAttribute(Attr::bitrate));
}

double Content::framerate() const
{
    return qMax(0.0, record()->node().numberAttribute(Attr::framerate));
}

double Content::samplingrate() const
{
    return qMax(0.0, record()->node().numberAttribute(Attr::samplingrate));
}

int Content::channels() const
{
    return Extensions::toPositive(record()->node().attributeWord(Attr::channels));
}

uint Content::duration() const
{
    // Shares the reader used for iTunes durations, so a change to ITunes::durationOf() also
    // changes what is accepted here.
    return ITunes::durationOf(record()->node().attributeWord(Attr::duration));
}

uint Content::height() const
{
    return dimension(record()->node(), Attr::height);
}

uint Content::width() const
{
    return dimension(record()->node(), Attr::width);
}

QString Content::lang() const
{
    return optional(record()->node(), Attr::lang);
}

Metadata Content::metadata() const
{
    return metadataOn(record()->nodes);
}

QString Content::debugInfo() const
{
    QString out = Dump::header("Media Content"_L1);
    Dump::line(out, "url"_L1, url());
    if (fileSize())
        Dump::line(out, "fileSize"_L1, QString::number(fileSize()));
    Dump::line(out, "type"_L1, type());
    // Indexed by the numeric value of Medium, so the order must match the enum; index 0,
    // Unspecified, has no name. A new enumerator needs an entry here and in mediumOf(), or the
    // lookup runs past the end.
    static const char *const media[] = { nullptr, "image", "audio", "video", "document",
                                         "executable" };
    Dump::line(out, "medium"_L1, QLatin1String(media[int(medium())]));
    if (isDefault())
        Dump::line(out, "isDefault"_L1, u"true"_s);
    if (expression() != Expression::Full)
        Dump::line(out, "expression"_L1,
                   expression() == Expression::Sample ? u"sample"_s : u"nonstop"_s);
    if (bitrate())
        Dump::line(out, "bitrate"_L1, QString::number(bitrate()));
    if (framerate())
        Dump::line(out, "framerate"_L1, QString::number(framerate()));
    if (samplingrate())
        Dump::line(out, "samplingrate"_L1, QString::number(samplingrate()));
    if (channels())
        Dump::line(out, "channels"_L1, QString::number(channels()));
    if (duration())
        Dump::line(out, "duration"_L1, QString::number(duration()));
    sizeLines(out, width(), height());
    Dump::line(out, "lang"_L1, lang());
    return out + Dump::trailer("Media Content"_L1);
}

QList<Content> Group::contents() const
{
    return childValues<Content>(record()->nodes, "content"_L1);
}

Content Group::defaultContent() const
{
    const QList<Content> all = contents();
    // If several contents carry the flag, the first in document order is returned.
    for (const Content &content : all) {
        if (content.isDefault())
            return content;
    }
    // value(0) gives a null Content for an empty group, where first() would require an element.
    return all.value(0);
}

Metadata Group::metadata() const
{
    return metadataOn(record()->nodes);
}

QString Group::debugInfo() const
{
    QString out = Dump::header("Media Group"_L1);
    Dump::values(out, contents());
    out += metadata().debugInfo();
    return out + Dump::trailer("Media Group"_L1);
}

QList<Content> FeedInfo::contents() const
{
    return childValues<Content>(record()->nodes, "content"_L1);
}

Metadata FeedInfo::metadata() const
{
    return metadataOn(record()->nodes);
}

QString FeedInfo::channelId() const
{
    return record()->node().childText(Vocab::YouTube, "channelId"_L1);
}

QString FeedInfo::playlistId() const
{
    return record()->node().childText(Vocab::YouTube, "playlistId"_L1);
}

QString FeedInfo::debugInfo() const
{
    QString out = Dump::header("Media FeedInfo"_L1);
    Dump::line(out, "channelId"_L1, channelId());
    Dump::line(out, "playlistId"_L1, playlistId());
    Dump::values(out, contents());
    out += metadata().debugInfo();
    return out + Dump::trailer("Media FeedInfo"_L1);
}

QList<Content> ItemInfo::contents() const
{
    return childValues<Content>(record()->nodes, "content"_L1);
}

QList<Group> ItemInfo::groups() const
{
    return childValues<Group>(record()->nodes, "group"_L1);
}

Metadata ItemInfo::metadata() const
{
    Levels scratch;
    // Only the item's own view has the groups added. contents() hands on the plain levels, so a
    // content straight under the item does not pick up a title from a neighbouring group.
    return metadataOn(withGroups(record()->nodes, scratch));
}

QString ItemInfo::thumbnail() const
{
    QString best;
    Levels scratch;
    const Levels &levels = withGroups(record()->nodes, scratch);
    // First choice: thumbnails of the item, its groups or the channel, whichever level has them
    // first. A thumbnail inside a media:content is considered only when that level yields no
    // address.
    if (!bestThumbnailNode(deepest(levels, "thumbnail"_L1), &best).isNull())
        return best;
    // contents() builds a new list, so it can be extended here without touching the item.
    QList<Content> all = contents();
    for (const Group &group : groups()) {
        const Content content = group.defaultContent();
        // Prepending puts the groups' contents ahead of those straight under the item, and the
        // last group foremost: content c with groups A and B gives B's default, A's default, c.
        // Groups without contents add nothing.
        if (!content.isNull())
            all.prepend(content);
    }
    for (const Content &content : std::as_const(all)) {
        // Sizes are compared within one content; between contents the order of the list decides,
        // and the first with a thumbnail address ends the search.
        QString url = Media::bestThumbnail(content.metadata().thumbnails()).url();
        if (!url.isNull())
            return url;
    }
    // A separate pass, so that a real thumbnail on a later content still comes before an earlier
    // content that is itself a picture.
    for (const Content &content : std::as_const(all)) {
        // The MIME type is a second way to recognise a picture when the medium is missing or says
        // something else; "IMAGE/PNG" passes too.
        if (content.medium() == Medium::Image
            || content.type().startsWith("image/"_L1, Qt::CaseInsensitive)) {
            QString url = content.url();
            // A picture without an address does not end the search; the next content gets its
            // turn.
            if (!url.isNull())
                return url;
        }
    }
    return QString();
}

QString ItemInfo::videoId() const
{
    return record()->node().childText(Vocab::YouTube, "videoId"_L1);
}

QString ItemInfo::channelId() const
{
    return record()->node().childText(Vocab::YouTube, "channelId"_L1);
}

QString ItemInfo::debugInfo() const
{
    QString out = Dump::header("Media ItemInfo"_L1);
    Dump::line(out, "videoId"_L1, videoId());
    Dump::line(out, "channelId"_L1, channelId());
    Dump::line(out, "thumbnail"_L1, thumbnail());
    Dump::values(out, contents());
    Dump::values(out, groups());
    out += metadata().debugInfo();
    return out + Dump::trailer("Media ItemInfo"_L1);
}

FeedInfo feedInfo(const FeedPtr &feed)
{
    const Node channel = Extensions::channelNode(feed);
    // Whether the value is null is settled by a test for the presence of these elements in either
    // vocabulary, before any accessor runs.
    return ExtensionValueAccess::makeNull<FeedInfo>({ channel },
            !channel.hasChildIn({ Vocab::Media, Vocab::YouTube },
                                { "thumbnail"_L1, "content"_L1, "title"_L1, "channelId"_L1 }));
}

ItemInfo itemInfo(const ItemPtr &item)
{
    Extensions::Levels levels = Extensions::itemLevels(item);
    // Must be worked out before the call below: the levels are moved there, and the order in which
    // arguments are evaluated is not fixed, so testing them in the same call could read an emptied
    // list.
    const bool none = !levels.first().hasChildIn({ Vocab::Media, Vocab::YouTube },
            { "thumbnail"_L1, "content"_L1, "group"_L1, "videoId"_L1 });
    return ExtensionValueAccess::makeNull<ItemInfo>(std::move(levels), none);
}

Medium parseMedium(const QString &text)
{
    return mediumOf(text);
}

Medium mediumOf(QStringView text)
{
    const QStringView value = text.trimmed();
    static const QLatin1String names[] = { "image"_L1, "audio"_L1, "video"_L1, "document"_L1,
                                           "executable"_L1 };
    // The names follow the enum's order, shifted by one because 0 is Unspecified: "video" is at
    // index 2 and gives Medium(3), Video. The bound of 5 has to grow with the table.
    for (int i = 0; i < 5; ++i) {
        if (Extensions::isWord(value, names[i]))
            return Medium(i + 1);
    }
    return Medium::Unspecified;
}

// Applies the same rule as bestThumbnailNode(), but to finished values a caller already holds. The
// two should be changed together, or Metadata::bestThumbnail() and this function would pick
// different pictures from the same list.
Thumbnail bestThumbnail(const QList<Thumbnail> &thumbnails)
{
    Thumbnail best;
    quint64 bestArea = 0;
    for (const Thumbnail &thumbnail : thumbnails) {
        if (thumbnail.url().isNull())
            continue;
        const quint64 area = quint64(thumbnail.width()) * thumbnail.height();
        // `best` is null until a thumbnail with an address turns up, so an empty list, or one
        // without addresses, returns a null Thumbnail.
        if (best.isNull() || area > bestArea) {
            best = thumbnail;
            bestArea = area;
        }
    }
    return best;
}

} // namespace Orvelle::Media
