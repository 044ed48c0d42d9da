#ifndef ORVELLE_OPML_OUTLINE_H
#define ORVELLE_OPML_OUTLINE_H

#include <Orvelle/core/orvelleglobal.h>

#include <QList>
#include <QPair>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>

#include <ctime>

namespace Orvelle::Opml {

class OutlinePrivate;

/// An attribute as written: its name (with any prefix) and its value.
using Attribute = QPair<QString, QString>;

/// One outline element of an OPML document: a feed, a folder of outlines, a link, an include
/// of another OPML file, or plain text. An editable value: copies are cheap and independent.
/// Absent attributes are null strings, an absent date is 0.
class ORVELLE_EXPORT Outline
{
public:
    /// An outline without attributes or children.
    Outline();
    /// A copy that shares the other's data until either is changed.
    Outline(const Outline &other);
    /// Makes this a copy of \a other.
    Outline &operator=(const Outline &other);
    ~Outline();

    /// Equal attributes (text() compared as shown, the folder path left out) and equal
    /// children in the same order.
    bool operator==(const Outline &other) const;
    /// Not operator==().
    bool operator!=(const Outline &other) const { return !(*this == other); }

    /// What a reader shows: the text attribute, else the title, else the feed's address,
    /// else url(); an empty string when all are missing.
    QString text() const;
    /// Sets the text attribute.
    void setText(const QString &text);
    /// The title attribute, which exports write beside or instead of text.
    QString title() const;
    /// Sets the title attribute.
    void setTitle(const QString &title);
    /// The type as written ("rss", "atom", "link", "include"...); null when absent.
    QString type() const;
    /// Sets the type attribute.
    void setType(const QString &type);
    /// The address of the feed (xmlUrl); null when the outline is no feed.
    QString xmlUrl() const;
    /// Sets the feed's address.
    void setXmlUrl(const QString &url);
    /// The address of the site the feed belongs to (htmlUrl).
    QString htmlUrl() const;
    /// Sets the site's address.
    void setHtmlUrl(const QString &url);
    /// The url attribute: the target of a link, or the OPML file an include names.
    QString url() const;
    /// Sets the url attribute.
    void setUrl(const QString &url);
    /// The description attribute.
    QString description() const;
    /// Sets the description attribute.
    void setDescription(const QString &description);
    /// The language attribute.
    QString language() const;
    /// Sets the language attribute.
    void setLanguage(const QString &language);
    /// The version attribute of a feed ("RSS2", "RSS1", "scriptingNews"...).
    QString version() const;
    /// Sets the version attribute.
    void setVersion(const QString &version);
    /// The comma-separated category attribute, split and trimmed; a category may be a path
    /// such as "/Boston/Weather". Empty when absent.
    QStringList categories() const;
    /// Sets the categories; written joined by commas, so a category must not hold one.
    void setCategories(const QStringList &categories);
    /// The created attribute in seconds since the epoch; 0 when absent or unreadable (an
    /// unreadable one stays among otherAttributes()).
    time_t created() const;
    /// Sets the creation time; 0 removes it.
    void setCreated(time_t created);
    /// isComment="true": the outline and its children are commented out.
    bool isComment() const;
    /// Sets isComment.
    void setComment(bool comment);
    /// isBreakpoint="true", for outlines that are scripts.
    bool isBreakpoint() const;
    /// Sets isBreakpoint.
    void setBreakpoint(bool breakpoint);

    /// Any attribute by name: the known ones above as written (text without its stand-ins)
    /// and every other one; a name that matches none exactly matches without regard to case.
    /// Null when there is no such attribute.
    QString attribute(const QString &name) const;
    /// The attributes besides the known ones, in the order they were written.
    QList<Attribute> otherAttributes() const;
    /// Sets an attribute by name: a known one through its setter, another one in
    /// otherAttributes(), replacing one of the same name. A null value removes it.
    void setAttribute(const QString &name, const QString &value);

    /// The outlines inside this one, in document order, each with its folderPath().
    QList<Outline> children() const;
    /// Replaces the children.
    void setChildren(const QList<Outline> &children);
    /// Adds \a child after the others.
    void appendChild(const Outline &child);

    /// Has a feed address (xmlUrl), whatever its type says.
    bool isFeed() const;
    /// No feed, no include, and holds outlines (exports also type folders "rss").
    bool isFolder() const;
    /// type="include": url() names another OPML file to read in its place.
    bool isInclude() const;
    /// The text() of each outline above this one, outermost first, for an outline reached
    /// through Document::outlines(), Document::feeds() or children(); empty at the top level.
    QStringList folderPath() const;

private:
    friend class OutlineBuilder;
    QSharedDataPointer<OutlinePrivate> d;
};

} // namespace Orvelle::Opml

#endif
