/*
 * Gives typed access to one entry of a feed's items. Text, dates and lists are read from the
 * wrapped JSON object at each call, and the address is kept beside it because it isn't a member of
 * that object. Most getters return the member's text unchanged; id() also accepts numbers, and the
 * two dates are parsed. accept() passes the item to a visitor, and debugInfo() goes through the
 * same getters that callers use.
 */
#include <Orvelle/json/item.h>

#include <Orvelle/core/specificitemvisitor.h>
#include <Orvelle/core/tools.h>
#include "json/jsontools_p.h"
#include "core/dump_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle::JSON {

Item::Item() = default;

Item::Item(const QJsonObject &object) : Object(object) { }

// Items made with the other constructors have a null address.
Item::Item(const QJsonObject &object, const QString &address)
    : Object(object)
    , m_address(address)
{
}

QString Item::address() const
{
    return m_address;
}

Item::Item(const Item &other) = default;
Item &Item::operator=(const Item &other) = default;
Item::~Item() = default;

QString Item::id() const
{
    // A string id is returned exactly as written, so "007" keeps its zeros; only a JSON number
    // goes through numberText().
    if (memberIsString(*this, "id"_L1))
        return stringMember("id"_L1);
    // Some feeds write numeric ids; the format says to read them as text.
    const QJsonValue value = scalarMember(*this, "id"_L1);
    if (value.isDouble())
        return numberText(value);
    // A missing id, or one that is a boolean, array or object, ends here as a null string.
    return QString();
}

QString Item::url() const
{
    return stringMember("url"_L1);
}

QString Item::externalUrl() const
{
    return stringMember("external_url"_L1);
}

QString Item::title() const
{
    return stringMember("title"_L1);
}

QString Item::contentHtml() const
{
    return stringMember("content_html"_L1);
}

QString Item::contentText() const
{
    return stringMember("content_text"_L1);
}

QString Item::summary() const
{
    return stringMember("summary"_L1);
}

QString Item::image() const
{
    return stringMember("image"_L1);
}

QString Item::bannerImage() const
{
    return stringMember("banner_image"_L1);
}

// The text is parsed anew at each call, so code that compares dates repeatedly, as a sort does,
// should keep the result.
time_t Item::datePublished() const
{
    return parseDate(stringMember("date_published"_L1), ISODate);
}

time_t Item::dateModified() const
{
    return parseDate(stringMember("date_modified"_L1), ISODate);
}

Author Item::author() const
{
    return objectOf<Author>(*this, "author"_L1);
}

QList<Author> Item::authors() const
{
    return objectsOf<Author>(*this, "authors"_L1);
}

QStringList Item::tags() const
{
    return stringsOf(*this, "tags"_L1);
}

QString Item::language() const
{
    return stringMember("language"_L1);
}

QList<Attachment> Item::attachments() const
{
    return objectsOf<Attachment>(*this, "attachments"_L1);
}

bool Item::accept(SpecificItemVisitor *visitor)
{
    return visitor->visitJSONItem(this);
}

QString Item::debugInfo() const
{
    QString info = Dump::header("Item"_L1);
    Dump::line(info, "id"_L1, id());
    Dump::line(info, "url"_L1, url());
    Dump::line(info, "external_url"_L1, externalUrl());
    Dump::line(info, "title"_L1, title());
    Dump::line(info, "content_html"_L1, contentHtml());
    Dump::line(info, "content_text"_L1, contentText());
    Dump::line(info, "summary"_L1, summary());
    Dump::line(info, "image"_L1, image());
    Dump::line(info, "banner_image"_L1, bannerImage());
    // The dates pass through the getters, so the dump shows the time that was understood and not
    // the text in the feed.
    Dump::line(info, "date_published"_L1, dateTimeToString(datePublished()));
    Dump::line(info, "date_modified"_L1, dateTimeToString(dateModified()));
    Dump::line(info, "language"_L1, language());
    // The local list hides the method of the same name, hence `this->`. Being const, it is
    // iterated without a detach. Each tag gets its own line, and an item without tags gets none.
    const QStringList tags = this->tags();
    for (const QString &tag : tags)
        Dump::line(info, "tag"_L1, tag);
    // Both forms of authorship are dumped separately, the single author first; neither getter
    // falls back on the other.
    Dump::value(info, author());
    Dump::values(info, authors());
    Dump::values(info, attachments());
    info += Dump::trailer("Item"_L1);
    return info;
}

} // namespace Orvelle::JSON
