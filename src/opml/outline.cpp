/*
 * Holds one OPML outline in a shared record and reaches its data by field or by attribute name.
 * Copies share the record until one of them writes through d, which detaches it first. Writes by
 * name go through setKnownAttribute(), which fills the matching field or refuses; setAttribute()
 * keeps refused values in the others list, and attribute() searches both places. Whether an
 * outline is a feed, an include or a folder is worked out on request, not stored. Folder paths are
 * set by children() on the copies it returns, so they grow one level per call on the way down.
 */
#include <Orvelle/opml/outline.h>

#include "opml/opml_p.h"
#include <Orvelle/core/tools.h>

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace Orvelle::Opml {

namespace {

// Null, not emptiness, marks a field as unset. Without overwrite the first value stays even if it
// is empty: after text="" a second text is refused with false.
bool setText(QString &field, const QString &value, bool overwrite)
{
    if (!field.isNull() && !overwrite)
        return false;
    field = value;
    return true;
}

// Just the word true counts, in any case and with space around it: " TRUE " is true, while "1",
// "yes" and null are false.
bool isTrue(const QString &value)
{
    return value.trimmed().compare(u"true"_s, Qt::CaseInsensitive) == 0;
}

// Blank pieces are dropped, so "News, ,Tech," gives News and Tech, and an empty or null value
// gives an empty list.
QStringList splitCategories(const QString &value)
{
    QStringList categories;
    for (const QString &part : value.split(u',')) {
        const QString category = part.trimmed();
        if (!category.isEmpty())
            categories.append(category);
    }
    return categories;
}

} // namespace

// Returns true once a field has taken the value. False covers an unknown name, a field already
// filled while overwrite is off, and an unreadable date; the caller cannot tell them apart. Names
// match in any case, so xmlurl fills xmlUrl.
bool setKnownAttribute(
    OutlinePrivate &outline, const QString &name, const QString &value, bool overwrite)
{
    const auto is = [&name](QLatin1StringView known) {
        return name.compare(known, Qt::CaseInsensitive) == 0;
    };
    if (is("text"_L1))
        return setText(outline.text, value, overwrite);
    if (is("title"_L1))
        return setText(outline.title, value, overwrite);
    if (is("type"_L1))
        return setText(outline.type, value, overwrite);
    if (is("xmlUrl"_L1))
        return setText(outline.xmlUrl, value, overwrite);
    if (is("htmlUrl"_L1))
        return setText(outline.htmlUrl, value, overwrite);
    if (is("url"_L1))
        return setText(outline.url, value, overwrite);
    if (is("description"_L1))
        return setText(outline.description, value, overwrite);
    if (is("language"_L1))
        return setText(outline.language, value, overwrite);
    if (is("version"_L1))
        return setText(outline.version, value, overwrite);
    if (is("category"_L1)) {
        if (!outline.categories.isEmpty() && !overwrite)
            return false;
        outline.categories = splitCategories(value);
        return true;
    }
    if (is("created"_L1)) {
        if (outline.created != 0 && !overwrite)
            return false;
        const time_t created = parseDate(value.trimmed(), RFCDate);
        // A result of 0 from non-blank text is refused and the earlier date stays. A blank or null
        // value passes and stores 0, which clears the date.
        if (created == 0 && !value.trimmed().isEmpty())
            return false;
        outline.created = created;
        return true;
    }
    if (is("isComment"_L1)) {
        // A bool has no unset state to test, so overwrite plays no part for the two flags and the
        // latest value stands.
        outline.isComment = isTrue(value);
        return true;
    }
    if (is("isBreakpoint"_L1)) {
        outline.isBreakpoint = isTrue(value);
        return true;
    }
    return false;
}

Outline::Outline()
    : d(new OutlinePrivate)
{
}

// Defaulted here because the header only forward-declares OutlinePrivate, which QSharedDataPointer
// must see whole to copy or delete it. No move operations are declared, so std::move() copies and
// d stays non-null.
Outline::Outline(const Outline &other) = default;
Outline &Outline::operator=(const Outline &other) = default;
Outline::~Outline() = default;

bool Outline::operator==(const Outline &other) const
{
    // Copies that still share a record are equal without comparing the whole tree below them.
    if (d == other.d)
        return true;
    return text() == other.text() && d->title == other.d->title && d->type == other.d->type
        && d->xmlUrl == other.d->xmlUrl && d->htmlUrl == other.d->htmlUrl
        && d->url == other.d->url && d->description == other.d->description
        && d->language == other.d->language && d->version == other.d->version
        && d->categories == other.d->categories && d->created == other.d->created
        && d->isComment == other.d->isComment && d->isBreakpoint == other.d->isBreakpoint
        && d->others == other.d->others && d->children == other.d->children;
}

QString Outline::text() const
{
    // Blank candidates are skipped, but the chosen one is returned untrimmed: text " " with title
    // "News" gives "News".
    for (const QString *candidate : { &d->text, &d->title, &d->xmlUrl, &d->url }) {
        if (!candidate->trimmed().isEmpty())
            return *candidate;
    }
    return d->text.isNull() ? u""_s : d->text;
}

void Outline::setText(const QString &text) { d->text = text; }
QString Outline::title() const { return d->title; }
void Outline::setTitle(const QString &title) { d->title = title; }
QString Outline::type() const { return d->type; }
void Outline::setType(const QString &type) { d->type = type; }
QString Outline::xmlUrl() const { return d->xmlUrl; }
void Outline::setXmlUrl(const QString &url) { d->xmlUrl = url; }
QString Outline::htmlUrl() const { return d->htmlUrl; }
void Outline::setHtmlUrl(const QString &url) { d->htmlUrl = url; }
QString Outline::url() const { return d->url; }
void Outline::setUrl(const QString &url) { d->url = url; }
QString Outline::description() const { return d->description; }
void Outline::setDescription(const QString &description) { d->description = description; }
QString Outline::language() const { return d->language; }
void Outline::setLanguage(const QString &language) { d->language = language; }
QString Outline::version() const { return d->version; }
void Outline::setVersion(const QString &version) { d->version = version; }
QStringList Outline::categories() const { return d->categories; }
void Outline::setCategories(const QStringList &categories) { d->categories = categories; }
time_t Outline::created() const { return d->created; }
void Outline::setCreated(time_t created) { d->created = created; }
bool Outline::isComment() const { return d->isComment; }
void Outline::setComment(bool comment) { d->isComment = comment; }
bool Outline::isBreakpoint() const { return d->isBreakpoint; }
void Outline::setBreakpoint(bool breakpoint) { d->isBreakpoint = breakpoint; }
QList<Attribute> Outline::otherAttributes() const { return d->others; }

// Looks for an exact name in the others first, then a known field, then the others in any case.
// The first step lets an unreadable created value kept there be found.
QString Outline::attribute(const QString &name) const
{
    const auto known = [this](const QString &name) -> QString {
        const auto is = [&name](QLatin1StringView known) {
            return name.compare(known, Qt::CaseInsensitive) == 0;
        };
        if (is("text"_L1))
            return d->text;
        if (is("title"_L1))
            return d->title;
        if (is("type"_L1))
            return d->type;
        if (is("xmlUrl"_L1))
            return d->xmlUrl;
        if (is("htmlUrl"_L1))
            return d->htmlUrl;
        if (is("url"_L1))
            return d->url;
        if (is("description"_L1))
            return d->description;
        if (is("language"_L1))
            return d->language;
        if (is("version"_L1))
            return d->version;
        // Rebuilt from the split list, so "News, Tech" comes back as "News,Tech".
        if (is("category"_L1))
            return d->categories.isEmpty() ? QString() : d->categories.join(u',');
        // The date is written anew in UTC, not in its original wording or offset: 86400 gives "02
        // Jan 1970 00:00:00 +0000".
        if (is("created"_L1) && d->created != 0)
            return QDateTime::fromSecsSinceEpoch(qint64(d->created), Qt::UTC)
                .toString(Qt::RFC2822Date);
        // A false flag falls through to null, the same answer as for an absent attribute.
        if (is("isComment"_L1) && d->isComment)
            return u"true"_s;
        if (is("isBreakpoint"_L1) && d->isBreakpoint)
            return u"true"_s;
        return QString();
    };
    for (const Attribute &attribute : std::as_const(d->others)) {
        if (attribute.first == name)
            return attribute.second;
    }
    const QString value = known(name);
    if (!value.isNull())
        return value;
    for (const Attribute &attribute : std::as_const(d->others)) {
        if (attribute.first.compare(name, Qt::CaseInsensitive) == 0)
            return attribute.second;
    }
    return QString();
}

void Outline::setAttribute(const QString &name, const QString &value)
{
    // Dereferencing the non-const d detaches once here, so the edits below leave other copies
    // alone.
    OutlinePrivate &data = *d;
    // An entry of exactly this name goes first; otherwise an old unreadable date would hide the
    // new one, as attribute() searches this list before the fields.
    for (qsizetype i = 0; i < data.others.size(); ++i) {
        if (data.others.at(i).first == name) {
            data.others.removeAt(i);
            break;
        }
    }
    // A null value clears a known field, which setKnownAttribute() does with overwrite.
    if (setKnownAttribute(data, name, value, true) || value.isNull())
        return;
    // Reached by unknown names and unreadable dates. A replaced attribute therefore moves to the
    // end of the list.
    data.others.append({ name, value });
}

QList<Outline> Outline::children() const
{
    QList<Outline> children = d->children;
    if (children.isEmpty())
        return children;
    QStringList path = d->folderPath;
    path.append(text());
    // Writing to child.d detaches each returned child, so the stored ones keep their own paths.
    // Under "News" the child "Tech" gets [News], and its children get [News, Tech]. Later renaming
    // the parent does not change children already returned.
    for (Outline &child : children)
        child.d->folderPath = path;
    return children;
}

void Outline::setChildren(const QList<Outline> &children) { d->children = children; }
void Outline::appendChild(const Outline &child) { d->children.append(child); }

bool Outline::isFeed() const
{
    return !d->xmlUrl.trimmed().isEmpty();
}

bool Outline::isInclude() const
{
    return d->type.trimmed().compare(u"include"_s, Qt::CaseInsensitive) == 0;
}

bool Outline::isFolder() const
{
    // An outline with both a feed address and children counts as a feed, not a folder.
    return !isFeed() && !isInclude() && !d->children.isEmpty();
}

QStringList Outline::folderPath() const
{
    return d->folderPath;
}

} // namespace Orvelle::Opml
