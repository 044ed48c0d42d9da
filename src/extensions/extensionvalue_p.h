#ifndef ORVELLE_EXTENSIONS_EXTENSIONVALUE_P_H
#define ORVELLE_EXTENSIONS_EXTENSIONVALUE_P_H

#include <Orvelle/extensions/extensionvalue.h>
#include "extensions/elementaccess_p.h"
#include <Orvelle/extensions/links.h>

#include <QList>
#include <QSharedData>

namespace Orvelle {

// One reference count, of the record alone: values are made and dropped by the thousand.
class ExtensionValue::ExtensionValuePrivate : public QSharedData
{
public:
    // The element the value stands on; for a value read over several levels (an item and its
    // channel, a Media RSS content and what holds it) the deepest first.
    Extensions::Levels nodes;
    // The first node (a null one where the value stands on none).
    const Extensions::Node &node() const { return nodes.first(); }
    // The document lives as long as one value read from it does.
    Extensions::Owner owner;
    // For values that build format objects (podcast:liveItem as an item).
    SpecificDocumentPtr document;
    // Links that come from outside the document (an HTTP Link header).
    QList<Links::Link> links;
    bool null = true;
    // The record every null value shares: never written.
    bool shared = false;
};

class ExtensionValueAccess
{
    // A record held by one value: its count set before any other thread can see it, with no
    // atomic step.
    static QExplicitlySharedDataPointer<ExtensionValue::ExtensionValuePrivate>
    fresh(ExtensionValue::ExtensionValuePrivate *record = new ExtensionValue::ExtensionValuePrivate)
    {
        record->ref.storeRelaxed(1);
        return QExplicitlySharedDataPointer<ExtensionValue::ExtensionValuePrivate>(
                record, QAdoptSharedDataTag());
    }

public:
    // A value on `nodes`, null when the first of them is.
    template<typename T>
    static T make(const Extensions::Levels &nodes, const SpecificDocumentPtr &document = {})
    {
        return make<T>(Extensions::Levels(nodes), document);
    }
    template<typename T>
    static T make(Extensions::Levels &&nodes, const SpecificDocumentPtr &document = {})
    {
        T value;
        QExplicitlySharedDataPointer<ExtensionValue::ExtensionValuePrivate> d = fresh();
        d->nodes = std::move(nodes);
        if (d->nodes.isEmpty())
            d->nodes.append(Extensions::Node());
        d->document = document;
        d->null = d->nodes.first().isNull();
        for (const Extensions::Node &node : d->nodes) {
            if (!node.isNull()) {
                d->owner = node.owner();
                break;
            }
        }
        static_cast<ExtensionValue &>(value).d = std::move(d);
        return value;
    }
    template<typename T>
    static T make(const Extensions::Node &node)
    {
        T value;
        if (node.isNull())
            return value; // the shared null record
        QExplicitlySharedDataPointer<ExtensionValue::ExtensionValuePrivate> d = fresh();
        d->nodes.append(node);
        d->null = false;
        d->owner = node.owner();
        static_cast<ExtensionValue &>(value).d = std::move(d);
        return value;
    }
    // A value that stands on `nodes` but is null as a whole (no element of its vocabulary).
    template<typename T>
    static T makeNull(Extensions::Levels &&nodes, bool null)
    {
        T value = make<T>(std::move(nodes));
        record(value).null = null;
        return value;
    }
    // Gives a replies link its thr:count and thr:updated.
    static void setThread(Links::Link &link, int count, time_t updated);
    // The value's record, for the vocabularies to fill.
    static ExtensionValue::ExtensionValuePrivate &record(ExtensionValue &value)
    {
        if (!value.d || value.d->shared) {
            QExplicitlySharedDataPointer<ExtensionValue::ExtensionValuePrivate> d =
                    fresh(new ExtensionValue::ExtensionValuePrivate(*value.record()));
            d->shared = false;
            value.d = std::move(d);
        }
        return *value.d;
    }
    // Each child of `node` of that name as a T.
    template<typename T>
    static QList<T> makeChildren(const Extensions::Node &node, Extensions::Vocab vocab,
                                 QLatin1String localName)
    {
        QList<T> result;
        node.eachChild(vocab, localName, [](void *into, const Extensions::Node &child) {
            static_cast<QList<T> *>(into)->append(make<T>(child));
        }, &result);
        return result;
    }
    // The children of that name of the first level that has any, each as a T.
    template<typename T>
    static QList<T> makeDeepest(const Extensions::Levels &levels, Extensions::Vocab vocab,
                                QLatin1String localName)
    {
        for (const Extensions::Node &level : levels) {
            if (level.has(vocab, localName))
                return makeChildren<T>(level, vocab, localName);
        }
        return QList<T>();
    }
    // Each of `nodes` as a T.
    template<typename T>
    static QList<T> makeAll(const QList<Extensions::Node> &nodes)
    {
        QList<T> result;
        result.reserve(nodes.size());
        for (const Extensions::Node &node : nodes)
            result.append(make<T>(node));
        return result;
    }
};

} // namespace Orvelle

#endif
