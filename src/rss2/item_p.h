#ifndef ORVELLE_RSS2_ITEM_P_H
#define ORVELLE_RSS2_ITEM_P_H

#include <Orvelle/core/elementwrapper.h>
#include <Orvelle/core/specificitem.h>

#include <QList>
#include <QSharedPointer>
#include <QString>

class QDomElement;

namespace Orvelle {

class SpecificItemVisitor;

namespace RSS2 {

class Category;
class Document;
class Enclosure;
class Source;

class Item : public ElementWrapper, public SpecificItem
{
public:
    Item(const QDomElement &element, const QSharedPointer<Document> &document);
    Item(const Item &other);
    Item &operator=(const Item &other);
    ~Item() override;

    QString title() const; ///< normalised with the channel-wide flags
    QString rawTitle() const;
    QString link() const; ///< completed with the channel link; null when missing or empty
    QString description() const; ///< normalised with the channel-wide flags
    QString rawDescription() const;
    QString content() const; ///< content:encoded, else an XHTML body or div; null when none
    QList<Category> categories() const;
    QString comments() const;
    QString author() const; ///< author, else Dublin Core creator
    QList<Enclosure> enclosures() const;
    QString guid() const;
    bool isGuidPermaLink() const; ///< true also when there is no guid
    uint pubDate() const; ///< 0 when missing or unreadable
    Source source() const;
    QList<QDomElement> unhandledElements() const;

    bool accept(SpecificItemVisitor *visitor) override;

    QString debugInfo() const;

private:
    class ItemPrivate;
    QSharedPointer<ItemPrivate> d;
};

/// Full content of an item: content:encoded, else the children of an XHTML body or div.
QString contentFromElement(const ElementWrapper &element);

} // namespace RSS2
} // namespace Orvelle

#endif
