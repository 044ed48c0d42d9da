#ifndef ORVELLE_RDF_ITEM_P_H
#define ORVELLE_RDF_ITEM_P_H

#include <Orvelle/core/specificitem.h>
#include "rdf/resourcewrapper_p.h"

#include <QSharedPointer>
#include <QString>

#include <ctime>
#include <memory>

namespace Orvelle::RDF {

class Document;
class DublinCore;
using DocumentPtr = QSharedPointer<Document>;

/// An RSS 1.0 item. The document that listed it supplies the markup guesses for title and
/// description.
class Item : public ResourceWrapper, public SpecificItem
{
public:
    Item();
    Item(ResourcePtr resource, DocumentPtr document);
    Item(const Item &other);
    Item &operator=(const Item &other);
    ~Item() override;

    bool accept(SpecificItemVisitor *visitor) override;

    QString title() const;
    QString originalTitle() const;
    QString description() const;
    QString originalDescription() const;
    QString link() const;
    /// The base of the document the item was listed by; null when unknown.
    QString base() const;
    /// content:encoded, unchanged; null when absent.
    QString encodedContent() const;
    DublinCore dublinCore() const;
    /// dublinCore().date(), read once per item: published and updated dates both ask for it.
    time_t date() const;
    QString debugInfo() const;

private:
    class ItemPrivate;
    std::unique_ptr<ItemPrivate> d;
};

} // namespace Orvelle::RDF

#endif
