#ifndef ORVELLE_RSS2_ITEM_P_H
#define ORVELLE_RSS2_ITEM_P_H

#include <Orvelle/core/elementwrapper.h>
#include <Orvelle/core/specificitem.h>
#include "core/elementref_p.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

#include <functional>
#include <memory>

class QDomElement;

namespace Orvelle {

class SpecificItemVisitor;
template<typename Kind>
class ChildIndex;

namespace RSS2 {

class Category;
class Document;
class Enclosure;
class Source;

// The child elements of an item that it or its mapping reads, by namespace and local name.
enum class ItemChild : quint8 {
    Title,
    Link,
    Description,
    PubDate,
    ExpirationDate,
    Rating,
    Source,
    Guid,
    Comments,
    Author,
    Category,
    Enclosure,
    DublinCoreDate,
    DublinCoreCreator,
    DublinCoreTitle,
    DublinCoreDescription,
    DublinCoreSubject,
    DublinCoreLanguage,
    TermsIssued,
    TermsCreated,
    TermsModified,
    ContentEncoded,
    XhtmlBody,
    XhtmlDiv,
    AtomUpdated,
    ItunesDuration,
    SlashComments,
    CommentRss,
    CommentRSS, // a common misspelling
    Comment,
    Other,
};

class Item : public ElementWrapper, public SpecificItem
{
public:
    Item(const QDomElement &element, const QSharedPointer<Document> &document);
    /// Over the item a wrapper stands on, of the compact tree or of a DOM.
    Item(const ElementWrapper &element, const QSharedPointer<Document> &document);
    Item(const Item &other);
    Item &operator=(const Item &other);
    ~Item() override;

    QString title() const; ///< normalised with the channel-wide flags; dc:title when missing
    QString rawTitle() const;
    QString link() const; ///< completed with the channel link; null when missing or empty
    /// `uri` resolved against the channel link, else the xml:base in scope and the
    /// document's address; empty stays empty.
    QString completeURL(const QString &uri) const;
    /// What completeURL() resolves against: the channel link when it is absolute, else the
    /// xml:base in scope and the document's address; null when none is known.
    QString base() const;
    /// Normalised with the channel-wide flags; dc:description when missing.
    QString description() const;
    QString rawDescription() const;
    QString content() const; ///< content:encoded, else an XHTML body or div; null when none
    QList<Category> categories() const; ///< category elements, else dc:subject elements
    /// The kind of the elements categories() wraps: category, else dc:subject.
    ItemChild categoryKind() const;
    QString comments() const;
    QString author() const; ///< author, else Dublin Core creator
    QList<Enclosure> enclosures() const;
    QString guid() const;
    bool isGuidPermaLink() const; ///< true also when there is no guid
    /// pubDate, else dc:date, dcterms:issued, dcterms:created (the first present decides);
    /// 0 when missing or unreadable.
    time_t pubDate() const;
    /// dcterms:modified; 0 when missing or unreadable.
    time_t modifiedDate() const;
    QString language() const; ///< dc:language; null when missing
    Source source() const;
    QList<QDomElement> unhandledElements() const;

    /// The first child of that kind; null when there is none.
    ElementRef child(ItemChild kind) const;
    /// Its trimmed text; null when there is none.
    QString childText(ItemChild kind) const;
    /// How many children of that kind there are.
    qsizetype childCount(ItemChild kind) const;
    /// Each child of that kind in document order, without a list of them.
    void forEachChild(ItemChild kind, const std::function<void(const ElementRef &)> &visit) const;

    /// What the vocabulary readers (src/extensions) keep of this item, built by \a build on
    /// first use and shared by every copy of the item.
    std::shared_ptr<const void>
    extensionCache(const std::function<std::shared_ptr<const void>()> &build) const;

    /// The same kept by the channel document of the item; \a build's value, uncached, when
    /// the item has no document.
    std::shared_ptr<const void>
    channelExtensionCache(const std::function<std::shared_ptr<const void>()> &build) const;

    bool accept(SpecificItemVisitor *visitor) override;

    QString debugInfo() const;

private:
    const ChildIndex<ItemChild> &children() const;

    class ItemPrivate;
    QSharedPointer<ItemPrivate> d;
};

} // namespace RSS2
} // namespace Orvelle

#endif
