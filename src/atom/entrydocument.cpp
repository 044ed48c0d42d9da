/*
 * Presents a standalone Atom entry document as a thin shell over its root element. Being valid
 * means no more than having an element, so a default-built document is invalid.
 */
#include <Orvelle/atom/entrydocument.h>

#include <Orvelle/core/documentvisitor.h>
#include "core/dump_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle::Atom {

EntryDocument::EntryDocument() = default;

EntryDocument::EntryDocument(const QDomElement &element)
    : ElementWrapper(element)
{
}

EntryDocument::~EntryDocument() = default;

Entry EntryDocument::entry() const
{
    // The cast selects the constructor that shares this wrapper's caches.
    return Entry(static_cast<const ElementWrapper &>(*this));
}

bool EntryDocument::accept(DocumentVisitor *visitor)
{
    return visitor->visitAtomEntryDocument(this);
}

bool EntryDocument::isValid() const
{
    return !isNull();
}

QString EntryDocument::debugInfo() const
{
    QString info = Dump::header("EntryDocument"_L1, 18);
    // A null document dumps as an empty frame.
    if (!isNull())
        info += entry().debugInfo();
    info += Dump::trailer("EntryDocument"_L1, 15);
    return info;
}

} // namespace Orvelle::Atom
