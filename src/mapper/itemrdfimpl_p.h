/*
 * Adapts an RSS 0.90 or 1.0 item to the format-neutral Item interface, so that code holding an
 * ItemPtr need not know the format. The adapter keeps an RDF::Item as its one member and overrides
 * every pure virtual operation of Item, plus contentBase(), whose default is a null string. The
 * inherited debugInfo() reaches these overrides through virtual calls.
 */
#ifndef ORVELLE_MAPPER_ITEMRDFIMPL_P_H
#define ORVELLE_MAPPER_ITEMRDFIMPL_P_H

#include <Orvelle/model/item.h>
#include "rdf/item_p.h"

#include <QList>

namespace Orvelle {

namespace RDF {
// The forward declaration is enough because the function below takes the type by reference.
class DublinCore;
}

/// Authors from Dublin Core: every dc:creator, then every dc:contributor, as persons.
QList<PersonPtr> authorsFromDublinCore(const RDF::DublinCore &dc);

/// An RSS 0.90 or 1.0 item as an abstract item.
class ItemRDFImpl : public Item
{
public:
    explicit ItemRDFImpl(const RDF::Item &item);
    ~ItemRDFImpl() override;

    SpecificItemPtr specificItem() const override;
    QString title() const override;
    QString link() const override;
    QString description() const override;
    QString content() const override;
    time_t datePublished() const override;
    time_t dateUpdated() const override;
    QString id() const override;
    QList<PersonPtr> authors() const override;
    QString language() const override;
    QList<EnclosurePtr> enclosures() const override;
    QList<CategoryPtr> categories() const override;
    int commentsCount() const override;
    QString commentsLink() const override;
    QString commentsFeed() const override;
    QString commentPostUri() const override;
    QMultiMap<QString, QDomElement> additionalProperties() const override;
    QString contentBase() const override;

private:
    RDF::Item m_item;
};

} // namespace Orvelle

#endif
