#ifndef ORVELLE_ATOM_FEEDDOCUMENT_H
#define ORVELLE_ATOM_FEEDDOCUMENT_H

#include <Orvelle/atom/category.h>
#include <Orvelle/atom/entry.h>
#include <Orvelle/atom/generator.h>
#include <Orvelle/atom/link.h>
#include <Orvelle/atom/person.h>
#include <Orvelle/core/elementwrapper.h>
#include <Orvelle/core/orvelleglobal.h>
#include <Orvelle/core/specificdocument.h>

#include <QDomElement>
#include <QList>
#include <QSharedPointer>
#include <QString>

namespace Orvelle {
class DocumentVisitor;
}

namespace Orvelle::Atom {

class AtomChildren;

/// An Atom feed document: the feed element with its metadata and entries.
class ORVELLE_EXPORT FeedDocument : public SpecificDocument, public ElementWrapper
{
public:
    FeedDocument();
    explicit FeedDocument(const QDomElement &element);
    ~FeedDocument() override;

    QList<Person> authors() const;
    QList<Person> contributors() const;
    QList<Category> categories() const;
    QList<Link> links() const;
    /// A null generator when the feed names none.
    Generator generator() const;
    /// Resolved against xml:base; null when absent or empty.
    QString icon() const;
    /// Resolved against xml:base; null when absent or empty.
    QString logo() const;
    QString id() const;
    QString rights() const;
    QString title() const;
    QString subtitle() const;
    /// Seconds since the epoch; 0 when absent or unreadable.
    time_t updated() const;
    /// The entries in document order, each knowing the feed's authors.
    QList<Entry> entries() const;
    /// Direct child elements that no accessor above reads, extension elements included.
    QList<QDomElement> unhandledElements() const;

    bool accept(DocumentVisitor *visitor) override;
    bool isValid() const override;
    QString debugInfo() const override;

private:
    friend const AtomChildren &feedChildren(const FeedDocument &feed);

    class FeedDocumentPrivate;
    QSharedPointer<FeedDocumentPrivate> d;
};

} // namespace Orvelle::Atom

#endif
