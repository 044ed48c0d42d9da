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
    explicit Entry(const QDomElement &element);
    ~Entry() override;

    /// The entry's authors, else its source's, else the feed authors set by setFeedAuthors().
    QList<Person> authors() const;
    QList<Person> contributors() const;
    QList<Category> categories() const;
    QList<Link> links() const;
    /// A null source when the entry has none.
    Source source() const;
    QString id() const;
    QString title() const;
    QString summary() const;
    QString rights() const;
    /// Seconds since the epoch; 0 when absent or unreadable.
    time_t published() const;
    /// Seconds since the epoch; 0 when absent or unreadable.
    time_t updated() const;
    /// A null content when the entry has none.
    Content content() const;
    /// Direct child elements that no accessor above reads, extension elements included.
    QList<QDomElement> unhandledElements() const;

    void setFeedAuthors(const QList<Person> &feedAuthors);

    bool accept(SpecificItemVisitor *visitor) override;

    QString debugInfo() const;

private:
    friend const AtomChildren &entryChildren(const Entry &entry);

    class EntryPrivate;
    QSharedPointer<EntryPrivate> d; // shared by copies, like the element wrapper's record
    QList<Person> m_feedAuthors;
};

} // namespace Orvelle::Atom

#endif
