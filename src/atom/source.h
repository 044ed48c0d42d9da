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
    explicit Source(const QDomElement &element);

    QList<Person> authors() const;
    QList<Person> contributors() const;
    QList<Category> categories() const;
    QList<Link> links() const;
    /// A null generator when the source names none.
    Generator generator() const;
    /// As written, not resolved against xml:base.
    QString icon() const;
    /// As written, not resolved against xml:base.
    QString logo() const;
    QString id() const;
    QString rights() const;
    QString subtitle() const;
    QString title() const;
    /// Seconds since the epoch; 0 when absent or unreadable.
    time_t updated() const;

    QString debugInfo() const;
};

} // namespace Orvelle::Atom

#endif
