#ifndef ORVELLE_EXTENSIONS_EXTENSIONVALUE_H
#define ORVELLE_EXTENSIONS_EXTENSIONVALUE_H
#include <Orvelle/core/orvelleglobal.h>

#include <QExplicitlySharedDataPointer>

namespace Orvelle {

class ExtensionValueAccess;

/// Base of the typed values of the podcast, media and link vocabularies (Orvelle::ITunes,
/// Orvelle::Podcast, Orvelle::Media): a handle on the element a value stands on, shared by
/// every copy. Nothing is read in advance; each accessor reads the element when called.
class ORVELLE_EXPORT ExtensionValue
{
public:
    /// A null value: the feed does not hold the element.
    ExtensionValue();
    /// Shares the element of \a other.
    ExtensionValue(const ExtensionValue &other);
    /// Shares the element of \a other.
    ExtensionValue &operator=(const ExtensionValue &other);
    /// Takes the element of \a other, which becomes null.
    ExtensionValue(ExtensionValue &&other) noexcept;
    /// Takes the element of \a other, which becomes null.
    ExtensionValue &operator=(ExtensionValue &&other) noexcept;
    ~ExtensionValue();

    /// True when the feed does not hold the element (or, for a group of values, any of them).
    bool isNull() const;

protected:
    /// Not API: the element and what a value needs besides it.
    class ExtensionValuePrivate;
    /// Not API: shared by every copy, never detached; null for a null value.
    QExplicitlySharedDataPointer<ExtensionValuePrivate> d;
    /// Not API: the record, or for a null value the one every null value shares.
    const ExtensionValuePrivate *record() const { return d ? d.data() : nullRecord(); }
    /// Not API: the record of null values: made once, never written.
    static const ExtensionValuePrivate *nullRecord();

private:
    friend class ExtensionValueAccess;
};

} // namespace Orvelle
#endif
