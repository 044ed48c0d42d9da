/*
 * Gives typed access to the top level of a JSON Feed. Getters look their member up in the wrapped
 * object when called, and the list getters build new lists of wrappers, so a caller that needs a
 * list repeatedly should hold on to it. The address is the one value stored outside the JSON.
 * accept() hands the document to a visitor, and isValid() is a separate check that no getter
 * performs.
 */
#include <Orvelle/json/document.h>

#include <Orvelle/core/documentvisitor.h>
#include "json/jsontools_p.h"
#include "core/dump_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle::JSON {

Document::Document() = default;

Document::Document(const QJsonObject &object) : Object(object) { }

Document::Document(const QJsonObject &object, const QString &address)
    : Object(object)
    , m_address(address)
{
}

QString Document::address() const
{
    return m_address;
}

// Because the copy operations are declared, the class has no implicit move: std::move() on a
// Document still copies the wrapped object and the address.
Document::Document(const Document &other) = default;
Document &Document::operator=(const Document &other) = default;
Document::~Document() = default;

QString Document::version() const
{
    return stringMember("version"_L1);
}

QString Document::title() const
{
    return stringMember("title"_L1);
}

QString Document::homePageUrl() const
{
    return stringMember("home_page_url"_L1);
}

QString Document::feedUrl() const
{
    return stringMember("feed_url"_L1);
}

QString Document::description() const
{
    return stringMember("description"_L1);
}

QString Document::userComment() const
{
    return stringMember("user_comment"_L1);
}

QString Document::nextUrl() const
{
    return stringMember("next_url"_L1);
}

QString Document::icon() const
{
    return stringMember("icon"_L1);
}

QString Document::favicon() const
{
    return stringMember("favicon"_L1);
}

Author Document::author() const
{
    return objectOf<Author>(*this, "author"_L1);
}

QList<Author> Document::authors() const
{
    return objectsOf<Author>(*this, "authors"_L1);
}

QString Document::language() const
{
    return stringMember("language"_L1);
}

// Only a JSON true counts; the string "true" gives false.
bool Document::expired() const
{
    return scalarMember(*this, "expired"_L1).toBool(false);
}

QList<Hub> Document::hubs() const
{
    return objectsOf<Hub>(*this, "hubs"_L1);
}

QList<Item> Document::items() const
{
    QList<Item> items;
    // The entry count is an upper bound, since entries that aren't objects yield no item: an array
    // of two objects and a number reserves 3 and fills 2.
    items.reserve(entriesOf(*this, "items"_L1));
    forEachItemOf(*this, [&items](Item &&item) { items.append(std::move(item)); });
    return items;
}

// `visitor` must not be null, as it is called unconditionally.
bool Document::accept(DocumentVisitor *visitor)
{
    return visitor->visitJSONDocument(this);
}

bool Document::isValid() const
{
    // The version isn't consulted, so a feed without one can be valid, and the kinds of the
    // entries inside items don't matter either.
    return !isNull() && memberIsString(*this, "title"_L1) && memberIsArray(*this, "items"_L1);
}

QString Document::debugInfo() const
{
    QString info = Dump::header("Document"_L1);
    Dump::line(info, "version"_L1, version());
    Dump::line(info, "title"_L1, title());
    Dump::line(info, "home_page_url"_L1, homePageUrl());
    Dump::line(info, "feed_url"_L1, feedUrl());
    Dump::line(info, "description"_L1, description());
    Dump::line(info, "user_comment"_L1, userComment());
    Dump::line(info, "next_url"_L1, nextUrl());
    Dump::line(info, "icon"_L1, icon());
    Dump::line(info, "favicon"_L1, favicon());
    Dump::line(info, "language"_L1, language());
    // Written only when true, so the dump doesn't tell an explicit false from a missing member.
    if (expired())
        Dump::line(info, "expired"_L1, u"true"_s);
    Dump::value(info, author());
    Dump::values(info, authors());
    Dump::values(info, hubs());
    Dump::values(info, items());
    info += Dump::trailer("Document"_L1);
    return info;
}

} // namespace Orvelle::JSON
