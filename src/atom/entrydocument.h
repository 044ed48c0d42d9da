#ifndef ORVELLE_ATOM_ENTRYDOCUMENT_H
#define ORVELLE_ATOM_ENTRYDOCUMENT_H

#include <Orvelle/atom/entry.h>
#include <Orvelle/core/elementwrapper.h>
#include <Orvelle/core/orvelleglobal.h>
#include <Orvelle/core/specificdocument.h>

#include <QDomElement>
#include <QString>

namespace Orvelle {
class DocumentVisitor;
}

namespace Orvelle::Atom {

/// A standalone Atom entry document.
class ORVELLE_EXPORT EntryDocument : public SpecificDocument, public ElementWrapper
{
public:
    EntryDocument();
    /// Wraps an atom:entry element that is the document's root.
    explicit EntryDocument(const QDomElement &element);
    ~EntryDocument() override;

    /// The wrapped entry; it has no feed authors to inherit.
    Entry entry() const;

    bool accept(DocumentVisitor *visitor) override;
    bool isValid() const override;
    QString debugInfo() const override;
};

} // namespace Orvelle::Atom

#endif
