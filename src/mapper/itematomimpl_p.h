/*
 * Presents one Atom entry as an abstract item, computing each field from the stored entry on call.
 * description() consults content() before it tries the media fallback. The date getters stand in
 * for each other: published 0 and updated 500 give 500 from both.
 */
#ifndef ORVELLE_MAPPER_ITEMATOMIMPL_P_H
#define ORVELLE_MAPPER_ITEMATOMIMPL_P_H

#include <Orvelle/atom/entry.h>
#include <Orvelle/core/parse.h>
#include <Orvelle/model/item.h>

namespace Orvelle {

class ItemAtomImpl : public Item
{
public:
    explicit ItemAtomImpl(const Atom::Entry &entry);

    SpecificItemPtr specificItem() const override;
    QString title() const override;
    QString link() const override;
    QString description() const override;
    QString content() const override;
    time_t datePublished() const override;
    time_t dateUpdated() const override;
    // An entry without an id of its own gets a hash of its texts, so editing its title changes the
    // id.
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

    // The entry read, for the vocabulary readers: specificItem() makes a new one on each call.
    const Atom::Entry &entry() const { return m_entry; }

private:
    Atom::Entry m_entry;
};

} // namespace Orvelle

#endif
