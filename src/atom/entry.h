#ifndef ORVELLE_ATOM_ENTRY_H
#define ORVELLE_ATOM_ENTRY_H

#include <Orvelle/atom/category.h>
#include <Orvelle/atom/content.h>
#include <Orvelle/atom/link.h>
#include <Orvelle/atom/person.h>
#include <Orvelle/atom/source.h>
#include <Orvelle/core/elementwrapper.h>
#include <Orvelle/core/orvelleglobal.h>
#include <Orvelle/core/specificitem.h>

#include <QDomElement>
#include <QList>
#include <QSharedPointer>
#include <QString>

#include <functional>
#include <memory>

namespace Orvelle {
class SpecificItemVisitor;
}

namespace Orvelle::Atom {

class AtomChildren;

/// An Atom entry; it knows its feed's authors so that it can answer for an entry naming none.
class ORVELLE_EXPORT Entry : public ElementWrapper, public SpecificItem
{
public:
    Entry();
    /// Wraps an atom:entry element.
    explicit Entry(const QDomElement &element);
    /// Reads the element \a element stands on and shares its caches. Over the library's own
    /// reading of a document no DOM element is built until a call hands one out.
    explicit Entry(const ElementWrapper &element);
    ~Entry() override;

    /// The entry's authors, else its source's, else the feed authors set by setFeedAuthors().
    QList<Person> authors() const;
    /// The contributor elements, in document order.
    QList<Person> contributors() const;
    /// The category elements, in document order.
    QList<Category> categories() const;
    /// The link elements, in document order.
    QList<Link> links() const;
    /// A null source when the entry has none.
    Source source() const;
    /// The trimmed atom:id; null when absent.
    QString id() const;
    /// The title as HTML (plain text is escaped, XHTML serialised); null when absent or of an
    /// unknown type.
    QString title() const;
    /// The summary as HTML, like title(); null when absent.
    QString summary() const;
    /// The rights statement as HTML, like title(); null when absent.
    QString rights() const;
    /// Seconds since the epoch; 0 when absent or unreadable.
    time_t published() const;
    /// Seconds since the epoch; 0 when absent or unreadable.
    time_t updated() const;
    /// A null content when the entry has none.
    Content content() const;
    /// Direct child elements that no accessor above reads, extension elements included.
    QList<QDomElement> unhandledElements() const;

    /// The authors authors() gives when neither the entry nor its source names any.
    void setFeedAuthors(const QList<Person> &feedAuthors);

    /// Calls \a visitor's visitAtomEntry() with this entry and returns its result.
    bool accept(SpecificItemVisitor *visitor) override;

    /// A readable dump of every field, in the library's framed style; for debugging only.
    QString debugInfo() const;

private:
    friend const AtomChildren &entryChildren(const Entry &entry);
    friend std::shared_ptr<const void>
    entryExtensionCache(const Entry &entry,
                        const std::function<std::shared_ptr<const void>()> &build);

    class EntryPrivate;
    QSharedPointer<EntryPrivate> d; // shared by copies, like the element wrapper's record
    QList<Person> m_feedAuthors;
};

} // namespace Orvelle::Atom

#endif
