#ifndef ORVELLE_ATOM_SOURCE_H
#define ORVELLE_ATOM_SOURCE_H

#include <Orvelle/atom/category.h>
#include <Orvelle/atom/generator.h>
#include <Orvelle/atom/link.h>
#include <Orvelle/atom/person.h>
#include <Orvelle/core/elementwrapper.h>
#include <Orvelle/core/orvelleglobal.h>

#include <QList>
#include <QString>

class QDomElement;

namespace Orvelle::Atom {

/// The source element of an entry copied from another feed: that feed's metadata.
class ORVELLE_EXPORT Source : public ElementWrapper
{
public:
    Source();
    /// Wraps an atom:source element.
    explicit Source(const QDomElement &element);
    /// Reads the element \a element stands on and shares its caches. Over the library's own
    /// reading of a document no DOM element is built until a call hands one out.
    explicit Source(const ElementWrapper &element);

    /// The source feed's author elements, in document order.
    QList<Person> authors() const;
    /// The source feed's contributor elements, in document order.
    QList<Person> contributors() const;
    /// The source feed's category elements, in document order.
    QList<Category> categories() const;
    /// The source feed's link elements, in document order.
    QList<Link> links() const;
    /// A null generator when the source names none.
    Generator generator() const;
    /// As written, not resolved against xml:base.
    QString icon() const;
    /// As written, not resolved against xml:base.
    QString logo() const;
    /// The trimmed atom:id of the source feed; null when absent.
    QString id() const;
    /// The rights statement as HTML (plain text is escaped, XHTML serialised); null when absent.
    QString rights() const;
    /// The subtitle as HTML, like rights(); null when absent.
    QString subtitle() const;
    /// The title as HTML, like rights(); null when absent.
    QString title() const;
    /// Seconds since the epoch; 0 when absent or unreadable.
    time_t updated() const;

    /// A readable dump of every field, in the library's framed style; for debugging only.
    QString debugInfo() const;
};

} // namespace Orvelle::Atom

#endif
