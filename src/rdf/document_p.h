#ifndef ORVELLE_RDF_DOCUMENT_P_H
#define ORVELLE_RDF_DOCUMENT_P_H

#include <Orvelle/core/specificdocument.h>
#include "rdf/resourcewrapper_p.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

#include <memory>

namespace Orvelle::RDF {

class Document;
class DublinCore;
class Image;
class Item;
class OrvelleInfo;
class TextInput;

using DocumentPtr = QSharedPointer<Document>;

/// An RSS 1.0 channel (RSS 0.90 documents are converted to this form when read).
class Document : public SpecificDocument, public ResourceWrapper
{
public:
    /// A null document: no channel, not valid.
    Document();
    explicit Document(ResourcePtr channel);
    /// Shares the graph; the markup guesses are copied, then cached separately.
    Document(const Document &other);
    Document &operator=(const Document &other);
    ~Document() override;

    bool accept(DocumentVisitor *visitor) override;
    bool isValid() const override;
    QString debugInfo() const override;

    QString title() const;
    QString link() const;
    QString description() const;
    DublinCore dublinCore() const;
    OrvelleInfo orvelleInfo() const;
    /// A null image when the channel has none.
    Image image() const;
    /// A null text input when the channel has none.
    TextInput textInput() const;
    /// In the order of the channel's items sequence, unlisted items first; without a
    /// sequence, by URI.
    QList<Item> items() const;

    /// Whether the first ten item titles carry markup, guessed once per document object.
    void guessItemTitleMarkup(bool *containsMarkup) const;
    void guessItemDescriptionMarkup(bool *containsMarkup) const;

    /// The base of the document's relative URLs: its address and the document element's
    /// xml:base; null when neither is known.
    QString base() const;
    void setBase(const QString &base);

private:
    class DocumentPrivate;
    std::unique_ptr<DocumentPrivate> d;
};

} // namespace Orvelle::RDF

#endif
