// iTunes values, first non-empty wins:
//   image:      itunes:image href > googleplay:image href > null
//   categories: itunes:category > googleplay:category
//   explicit, author, block: itunes: > googleplay:
//   summary:    itunes:summary > googleplay:description
//   ownerEmail: itunes:owner/itunes:email > googleplay:email > googleplay:owner
//   block, complete, isClosedCaptioned: only "Yes" (any case) sets them
#include <Orvelle/extensions/itunes.h>

#include "core/dump_p.h"
#include "extensions/convert_p.h"
#include "extensions/extensionvalue_p.h"
#include "extensions/itunes_p.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace Orvelle::ITunes {

using Extensions::Node;
using Extensions::Attr;
using Extensions::Vocab;

namespace {

// The fallback turns on isNull(), not isEmpty(), so it relies on childText() giving a null string
// when there is nothing to use. The two names are separate because the vocabularies differ: a
// summary is "summary" in one and "description" in the other.
QString itunesOrPlay(const Node &node, QLatin1String itunesName, QLatin1String playName)
{
    QString value = node.childText(Vocab::ITunes, itunesName);
    if (!value.isNull())
        return value;
    return node.childText(Vocab::GooglePlay, playName);
}

// The order of the vocabularies in the loop is the order of preference. An itunes:image that
// yields no address does not end the search: the loop goes on to googleplay:image, and only when
// both fail is the result null.
QString image(const Node &node)
{
    for (const Vocab vocab : { Vocab::ITunes, Vocab::GooglePlay }) {
        const Node image = node.child(vocab, "image"_L1);
        if (image.isNull())
            continue;
        QString url = image.url(Attr::href);
        if (url.isNull())
            url = image.textUrl(); // a few feeds write the address as text
        if (!url.isNull())
            return url;
    }
    return QString();
}

// Just the one word counts, after trimming: " YES " is true, while "true", "1" and a missing value
// are false.
bool isYes(QStringView text)
{
    return text.trimmed().compare("yes"_L1, Qt::CaseInsensitive) == 0;
}

// The fallback depends on whether itunes:block is there, not on what it says: itunes:block "No"
// beside googleplay:block "Yes" gives false. explicitness() differs, as it also falls back when
// the itunes: word is unknown.
bool blocked(const Node &node)
{
    const Extensions::Word value = node.childWord(Vocab::ITunes, "block"_L1);
    // The conditional yields a Word that lives until the end of this statement, so the view
    // isYes() takes of it stays valid during the comparison.
    return isYes(value.isNull() ? node.childWord(Vocab::GooglePlay, "block"_L1) : value);
}

// An itunes:explicit with an unknown word counts as missing: "maybe" there and "yes" in
// googleplay:explicit gives Explicit. A recognised "no" is an answer and stops the search at
// Clean.
Explicit explicitness(const Node &node)
{
    const Explicit value = explicitOf(node.childWord(Vocab::ITunes, "explicit"_L1));
    if (value != Explicit::Unspecified)
        return value;
    return explicitOf(node.childWord(Vocab::GooglePlay, "explicit"_L1));
}

// Unspecified gives nullptr, which QLatin1String accepts and turns into an empty string, so
// callers can wrap the result without a check.
const char *explicitName(Explicit value)
{
    switch (value) {
    case Explicit::Clean:
        return "clean";
    case Explicit::Explicit:
        return "explicit";
    case Explicit::Unspecified:
        break;
    }
    return nullptr;
}

// Shared by both debugInfo() methods; an empty list adds no line at all.
void keywordsLine(QString &out, const QStringList &keywords)
{
    if (!keywords.isEmpty())
        Dump::line(out, "keywords"_L1, keywords.join(u", "_s));
}

} // namespace

QString Category::text() const
{
    return record()->node().attribute(Attr::text).trimmed();
}

// Subcategories are looked up in the vocabulary of this category's own node, so a
// googleplay:category lists nested googleplay:category elements and an itunes:category nested
// itunes: ones. The two are not mixed within one tree.
QList<Category> Category::subcategories() const
{
    const Node &node = record()->node();
    const Vocab vocab = node.isIn(Vocab::GooglePlay) ? Vocab::GooglePlay : Vocab::ITunes;
    return ExtensionValueAccess::makeAll<Category>(node.children(vocab, "category"_L1));
}

// Recursive: each subcategory writes its own header and trailer between those of its parent, so
// the depth of the dump follows the nesting in the document.
QString Category::debugInfo() const
{
    QString out = Dump::header("iTunes Category"_L1);
    Dump::line(out, "text"_L1, text());
    for (const Category &sub : subcategories())
        out += sub.debugInfo();
    return out + Dump::trailer("iTunes Category"_L1);
}

QString FeedInfo::image() const
{
    return ITunes::image(record()->node());
}

// The choice is made for the whole list, not per entry: a single itunes:category hides all the
// googleplay:category elements, and the two lists are never merged.
QList<Category> FeedInfo::categories() const
{
    const Node &node = record()->node();
    QList<Node> list = node.children(Vocab::ITunes, "category"_L1);
    if (list.isEmpty())
        list = node.children(Vocab::GooglePlay, "category"_L1);
    return ExtensionValueAccess::makeAll<Category>(list);
}

Explicit FeedInfo::explicitness() const
{
    return ITunes::explicitness(record()->node());
}

QString FeedInfo::author() const
{
    return itunesOrPlay(record()->node(), "author"_L1, "author"_L1);
}

QString FeedInfo::title() const
{
    return record()->node().childText(Vocab::ITunes, "title"_L1);
}

QString FeedInfo::summary() const
{
    return itunesOrPlay(record()->node(), "summary"_L1, "description"_L1);
}

QString FeedInfo::subtitle() const
{
    return record()->node().childText(Vocab::ITunes, "subtitle"_L1);
}

QStringList FeedInfo::keywords() const
{
    return Extensions::toList(record()->node().childText(Vocab::ITunes, "keywords"_L1));
}

// The whole text has to match, ignoring case. A null string from a missing element matches neither
// word and ends as Unspecified, the same as an unknown word.
ShowType FeedInfo::type() const
{
    const QString type = record()->node().childText(Vocab::ITunes, "type"_L1);
    if (type.compare("episodic"_L1, Qt::CaseInsensitive) == 0)
        return ShowType::Episodic;
    if (type.compare("serial"_L1, Qt::CaseInsensitive) == 0)
        return ShowType::Serial;
    return ShowType::Unspecified;
}

QString FeedInfo::newFeedUrl() const
{
    return record()->node().child(Vocab::ITunes, "new-feed-url"_L1).textUrl();
}

bool FeedInfo::isBlocked() const
{
    return blocked(record()->node());
}

bool FeedInfo::isComplete() const
{
    return isYes(record()->node().childText(Vocab::ITunes, "complete"_L1));
}

QString FeedInfo::ownerName() const
{
    return record()->node().child(Vocab::ITunes, "owner"_L1).childText(Vocab::ITunes, "name"_L1);
}

// The two vocabularies are built differently: the itunes: address sits in an email element inside
// owner, while the googleplay: ones are direct children of the channel, with the text of owner
// itself used last.
QString FeedInfo::ownerEmail() const
{
    const Node &node = record()->node();
    const QString email =
            node.child(Vocab::ITunes, "owner"_L1).childText(Vocab::ITunes, "email"_L1);
    if (!email.isNull())
        return email;
    const QString playEmail = node.childText(Vocab::GooglePlay, "email"_L1);
    return playEmail.isNull() ? node.childText(Vocab::GooglePlay, "owner"_L1) : playEmail;
}

QString FeedInfo::debugInfo() const
{
    QString out = Dump::header("iTunes FeedInfo"_L1);
    Dump::line(out, "image"_L1, image());
    Dump::line(out, "explicit"_L1, QLatin1String(explicitName(explicitness())));
    Dump::line(out, "author"_L1, author());
    Dump::line(out, "title"_L1, title());
    Dump::line(out, "summary"_L1, summary());
    Dump::line(out, "subtitle"_L1, subtitle());
    keywordsLine(out, keywords());
    const ShowType showType = type();
    // The check has to come first, because the conditional below knows two names and would print
    // Unspecified as "episodic".
    if (showType != ShowType::Unspecified)
        Dump::line(out, "type"_L1, showType == ShowType::Serial ? u"serial"_s : u"episodic"_s);
    Dump::line(out, "newFeedUrl"_L1, newFeedUrl());
    if (isBlocked())
        Dump::line(out, "block"_L1, u"true"_s);
    if (isComplete())
        Dump::line(out, "complete"_L1, u"true"_s);
    Dump::line(out, "ownerName"_L1, ownerName());
    Dump::line(out, "ownerEmail"_L1, ownerEmail());
    for (const Category &category : categories())
        out += category.debugInfo();
    return out + Dump::trailer("iTunes FeedInfo"_L1);
}

// The Word returned by childWord() lasts until the full expression ends, long enough for
// durationOf() to read its view; the result is a plain number and keeps nothing of it.
uint ItemInfo::duration() const
{
    return durationOf(record()->node().childWord(Vocab::ITunes, "duration"_L1));
}

QString ItemInfo::image() const
{
    return ITunes::image(record()->node());
}

Explicit ItemInfo::explicitness() const
{
    return ITunes::explicitness(record()->node());
}

QString ItemInfo::title() const
{
    return record()->node().childText(Vocab::ITunes, "title"_L1);
}

int ItemInfo::episode() const
{
    return Extensions::toPositive(record()->node().childWord(Vocab::ITunes, "episode"_L1));
}

int ItemInfo::season() const
{
    return Extensions::toPositive(record()->node().childWord(Vocab::ITunes, "season"_L1));
}

// The word is fetched once and compared with each name in turn; a missing element or another word
// falls through to Unspecified.
EpisodeType ItemInfo::episodeType() const
{
    const Extensions::Word type = record()->node().childWord(Vocab::ITunes, "episodeType"_L1);
    if (Extensions::isWord(type, "full"_L1))
        return EpisodeType::Full;
    if (Extensions::isWord(type, "trailer"_L1))
        return EpisodeType::Trailer;
    if (Extensions::isWord(type, "bonus"_L1))
        return EpisodeType::Bonus;
    return EpisodeType::Unspecified;
}

QString ItemInfo::author() const
{
    return itunesOrPlay(record()->node(), "author"_L1, "author"_L1);
}

QString ItemInfo::summary() const
{
    return itunesOrPlay(record()->node(), "summary"_L1, "description"_L1);
}

QString ItemInfo::subtitle() const
{
    return record()->node().childText(Vocab::ITunes, "subtitle"_L1);
}

QStringList ItemInfo::keywords() const
{
    return Extensions::toList(record()->node().childText(Vocab::ITunes, "keywords"_L1));
}

bool ItemInfo::isBlocked() const
{
    return blocked(record()->node());
}

bool ItemInfo::isClosedCaptioned() const
{
    return isYes(record()->node().childWord(Vocab::ITunes, "isClosedCaptioned"_L1));
}

// The value is read as 64 bits and checked before narrowing, so 2147483648 gives 0 instead of
// wrapping to a negative number. Negative orders within range are kept. A result of 0 can
// therefore mean a real 0, a missing value or one out of range.
int ItemInfo::order() const
{
    const qint64 order = Extensions::toInteger(
            record()->node().childWord(Vocab::ITunes, "order"_L1), 0);
    return order >= std::numeric_limits<int>::min() && order <= std::numeric_limits<int>::max()
            ? int(order)
            : 0;
}

QString ItemInfo::debugInfo() const
{
    QString out = Dump::header("iTunes ItemInfo"_L1);
    if (const uint seconds = duration())
        Dump::line(out, "duration"_L1, QString::number(seconds));
    Dump::line(out, "image"_L1, image());
    Dump::line(out, "explicit"_L1, QLatin1String(explicitName(explicitness())));
    Dump::line(out, "title"_L1, title());
    if (episode())
        Dump::line(out, "episode"_L1, QString::number(episode()));
    if (season())
        Dump::line(out, "season"_L1, QString::number(season()));
    // Indexed by the numeric value of EpisodeType, so the entries must stay in the order of the
    // enum: Unspecified is 0 and finds nullptr, Bonus is 3 and finds "bonus". A new enumerator
    // needs an entry here, or the index runs past the end.
    static const char *const types[] = { nullptr, "full", "trailer", "bonus" };
    Dump::line(out, "episodeType"_L1, QLatin1String(types[int(episodeType())]));
    Dump::line(out, "author"_L1, author());
    Dump::line(out, "summary"_L1, summary());
    Dump::line(out, "subtitle"_L1, subtitle());
    keywordsLine(out, keywords());
    if (isBlocked())
        Dump::line(out, "block"_L1, u"true"_s);
    if (isClosedCaptioned())
        Dump::line(out, "closedCaptioned"_L1, u"true"_s);
    // Any value but 0 is printed, negative ones included.
    if (order())
        Dump::line(out, "order"_L1, QString::number(order()));
    return out + Dump::trailer("iTunes ItemInfo"_L1);
}

// The null flag is settled here, once. The getters do not consult it; they read the channel node
// again on every call.
FeedInfo feedInfo(const FeedPtr &feed)
{
    const Node channel = Extensions::channelNode(feed);
    return ExtensionValueAccess::makeNull<FeedInfo>({ channel },
            !channel.hasChildIn({ Vocab::ITunes, Vocab::GooglePlay },
                                { "image"_L1, "author"_L1, "summary"_L1, "explicit"_L1,
                                  "category"_L1, "subtitle"_L1 }));
}

ItemInfo itemInfo(const ItemPtr &item)
{
    Extensions::Levels levels;
    levels.append(Extensions::itemNode(item));
    // Must be worked out before the return statement, which moves levels away; levels.first()
    // could not be relied on after that.
    const bool none = !levels.first().hasChildIn({ Vocab::ITunes, Vocab::GooglePlay },
            { "duration"_L1, "image"_L1, "episode"_L1, "summary"_L1, "explicit"_L1,
              "subtitle"_L1 });
    return ExtensionValueAccess::makeNull<ItemInfo>(std::move(levels), none);
}

namespace {

// parseDuration() of plain digits in up to three parts, a fraction of digits after the last
// (the forms feeds write); -1 for anything else, which the full reading takes.
qint64 plainDuration(QStringView text)
{
    // seconds holds the finished fields, part the field being read, and digits the number of
    // digits in it. For "1:02:03" seconds goes 0, 1, 62 at the colons and the end adds the last
    // field: 62 * 60 + 3 = 3723.
    qint64 seconds = 0;
    qint64 part = 0;
    int digits = 0;
    int parts = 1;
    bool fraction = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            if (!fraction) {
                part = part * 10 + (u - u'0');
                // Nine digits keep part below 10^9, so even three full fields total less than 4 *
                // 10^12 and cannot overflow 64 bits. Leading zeros count too; a longer field is
                // left to the full reading.
                if (++digits > 9)
                    return -1;
            }
        } else if (u == u':' && !fraction && digits && parts < 3) {
            // A colon is accepted just after at least one digit, before any fraction and while
            // fewer than three fields have begun. "1::3" and "1:2:3:4" thus leave by the last
            // branch with -1.
            seconds = seconds * 60 + part;
            part = 0;
            digits = 0;
            ++parts;
        } else if (u == u'.' && !fraction) {
            fraction = true;
        } else {
            return -1;
        }
    }
    // Catches text that ends in a colon, such as "1:". A fraction without digits before it is
    // allowed: ".5" gives 0 and "1:.5" gives 60.
    if (!digits && !fraction)
        return -1;
    return seconds * 60 + part;
}

} // namespace

uint parseDuration(const QString &text)
{
    return durationOf(text);
}

// Tries the single pass of plainDuration() first, which takes the common forms without splitting,
// and turns to the slower reading for padded fields, surplus fields and long numbers. Both apply
// the same upper limit, returning 0 beyond it.
uint durationOf(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    if (const qint64 plain = plainDuration(trimmed); plain >= 0)
        return plain > std::numeric_limits<uint>::max() ? 0 : uint(plain);
    // Surplus fields are cut before the loop, so the third field counts as the last one and may
    // carry the fraction: "1:02:03:04" is read as "1:02:03", which is 3723.
    QList<QStringView> parts = trimmed.split(u':');
    if (parts.size() > 3)
        parts.resize(3);
    qint64 seconds = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QStringView part = parts.at(i).trimmed();
        // Only the seconds may carry a fraction; it is dropped, not rounded.
        const bool last = i == parts.size() - 1;
        // In the earlier fields a dot is left in place and makes toInt() fail, so "1.5:30" gives
        // 0.
        const qsizetype dot = last ? part.indexOf(u'.') : -1;
        if (dot >= 0) {
            const QStringView fraction = part.mid(dot + 1);
            for (const QChar c : fraction) {
                if (!c.isDigit())
                    return 0;
            }
            // The fraction was checked before it is cut, so "5.x" is rejected rather than read as
            // 5. An empty whole part stands for 0, as in "1: .5", which gives 60.
            part = part.left(dot);
            if (part.isEmpty())
                part = u"0";
        }
        bool ok = false;
        // An empty field fails here too, so "1::3" gives 0 for the whole duration, not a sum of
        // the readable fields.
        const int value = part.toInt(&ok, 10);
        if (!ok)
            return 0;
        seconds = seconds * 60 + qMax(value, 0);
    }
    if (seconds > std::numeric_limits<uint>::max())
        return 0;
    return uint(seconds);
}

Explicit parseExplicit(const QString &text)
{
    return explicitOf(text);
}

// Compares the whole trimmed value with each word. Unspecified, not Clean, is the answer for
// unknown text, and explicitness() needs that difference to know when to try the other vocabulary.
Explicit explicitOf(QStringView text)
{
    const QStringView value = text.trimmed();
    for (const QLatin1String word : { "yes"_L1, "true"_L1, "explicit"_L1 }) {
        if (Extensions::isWord(value, word))
            return Explicit::Explicit;
    }
    for (const QLatin1String word : { "no"_L1, "false"_L1, "clean"_L1 }) {
        if (Extensions::isWord(value, word))
            return Explicit::Clean;
    }
    return Explicit::Unspecified;
}

} // namespace Orvelle::ITunes
