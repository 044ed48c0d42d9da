#include <Orvelle/extensions/extensionvalue.h>

#include "extensions/extensionvalue_p.h"

namespace Orvelle {

// A null value holds no record and costs no allocation, nor a reference count to copy.
ExtensionValue::ExtensionValue() = default;

const ExtensionValue::ExtensionValuePrivate *ExtensionValue::nullRecord()
{
    // Never written (the vocabularies fill only the records they make) and never freed, so
    // every thread reads it without a reference count.
    static const ExtensionValuePrivate *const none = [] {
        auto *record = new ExtensionValuePrivate;
        record->nodes.append(Extensions::Node());
        record->shared = true;
        return record;
    }();
    return none;
}

ExtensionValue::ExtensionValue(const ExtensionValue &other) = default;
ExtensionValue &ExtensionValue::operator=(const ExtensionValue &other) = default;
ExtensionValue::ExtensionValue(ExtensionValue &&other) noexcept = default;
ExtensionValue &ExtensionValue::operator=(ExtensionValue &&other) noexcept = default;
ExtensionValue::~ExtensionValue() = default;

bool ExtensionValue::isNull() const
{
    return !d || d->null;
}

} // namespace Orvelle
