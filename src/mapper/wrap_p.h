#ifndef ORVELLE_MAPPER_WRAP_P_H
#define ORVELLE_MAPPER_WRAP_P_H

#include <QList>
#include <QSharedPointer>

namespace Orvelle {

// Each of `values` behind a new Impl(context..., value), in order.
template <typename Interface, typename Impl, typename Value, typename... Context>
QList<QSharedPointer<Interface>> wrapAll(const QList<Value> &values, const Context &...context)
{
    QList<QSharedPointer<Interface>> result;
    result.reserve(values.size());
    for (const Value &value : values)
        result.append(QSharedPointer<Interface>(new Impl(context..., value)));
    return result;
}

} // namespace Orvelle

#endif
