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
    /// Wraps an atom:feed element.
    explicit FeedDocument(const QDomElement &element);
    /// Reads the element \a element stands on and shares its caches. Over the library's own
    /// reading of a document no DOM element is built until a call hands one out.
    explicit FeedDocument(const ElementWrapper &element);
    ~FeedDocument() override;

    /// The feed's author elements, in document order.
    QList<Person> authors() const;
    /// The feed's contributor elements, in document order.
    QList<Person> contributors() const;
    /// The feed's category elements, in document order.
    QList<Category> categories() const;
    /// The feed's link elements, in document order.
    QList<Link> links() const;
    /// A null generator when the feed names none.
    Generator generator() const;
    /// Resolved against xml:base; null when absent or empty.
    QString icon() const;
    /// Resolved against xml:base; null when absent or empty.
    QString logo() const;
    /// The trimmed atom:id; null when absent.
    QString id() const;
    /// The rights statement as HTML (plain text is escaped, XHTML serialised); null when absent.
    QString rights() const;
    /// The title as HTML, like rights(); null when absent or of an unknown type.
    QString title() const;
    /// The subtitle as HTML, like rights(); null when absent.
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
