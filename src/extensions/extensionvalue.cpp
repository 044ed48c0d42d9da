#include <Orvelle/extensions/extensionvalue.h>

#include "extensions/extensionvalue_p.h"

namespace Orvelle {

ExtensionValue::ExtensionValue()
{
    // One record for every null value made on a thread: never written (the vocabularies fill
    // only the records they make), so a value made and then given its record allocates once.
    thread_local const auto none = [] {
        auto record = QSharedPointer<ExtensionValuePrivate>::create();
        record->nodes.append(Extensions::Node());
        record->shared = true;
        return record;
    }();
    d = none;
}

ExtensionValue::ExtensionValue(const ExtensionValue &other) = default;
ExtensionValue &ExtensionValue::operator=(const ExtensionValue &other) = default;
ExtensionValue::~ExtensionValue() = default;

bool ExtensionValue::isNull() const
{
    return d->null;
}

} // namespace Orvelle
