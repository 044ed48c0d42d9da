#include <Orvelle/extensions/extensionvalue.h>

#include "extensions/extensionvalue_p.h"

namespace Orvelle {

ExtensionValue::ExtensionValue()
    : d(QSharedPointer<ExtensionValuePrivate>::create())
{
}

ExtensionValue::ExtensionValue(const ExtensionValue &other) = default;
ExtensionValue &ExtensionValue::operator=(const ExtensionValue &other) = default;
ExtensionValue::~ExtensionValue() = default;

bool ExtensionValue::isNull() const
{
    return d->null;
}

} // namespace Orvelle
