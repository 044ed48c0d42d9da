#ifndef ORVELLE_RSS2_DOCUMENT_P_H
#define ORVELLE_RSS2_DOCUMENT_P_H

#include <functional>
#include <memory>

#include <Orvelle/core/elementwrapper.h>
#include <Orvelle/core/specificdocument.h>

#include <QList>
#include <QSharedPointer>
#include <QString>

class QDomDocument;
class QDomElement;

namespace Orvelle {

class DocumentVisitor;

namespace RSS2 {

class Category;
class Cloud;
class Image;
class Item;
class TextInput;

class Document : public SpecificDocument, public ElementWrapper
{
public:
    explicit Document(const QDomElement &channel);
    /// Over the channel a wrapper stands on, of the compact tree or of a DOM.
    explicit Document(const ElementWrapper &channel);
    Document(const Document &other); ///< shares the element and the item analyses
    Document &operator=(const Document &other);
    ~Document() override;

    /// The channel of the document's rss root; an invalid document when either is missing.
    static Document fromDomDocument(const QDomDocument &document);

    QString title() const; ///< title, else dc:title
    QString link() const;
    /// description, else dc:description, normalised to an HTML fragment
    QString description() const;
    QString language() const;
    QString copyright() const;
    QString managingEditor() const;
    QString webMaster() const;
    time_t pubDate() const; ///< 0 when missing or unreadable
    time_t lastBuildDate() const; ///< 0 when missing or unreadable
    QList<Category> categories() const; ///< category elements, else dc:subject elements
    Cloud cloud() const;
    Image image() const;
    TextInput textInput() const;
    QList<Item> items() const;
    QList<QDomElement> unhandledElements() const;

    /// Whether the first item's title is CDATA and the first ten titles carry markup.
    void itemTitleFormat(bool *isCDATA, bool *containsMarkup) const;
    /// The same over the items' descriptions.
    void itemDescriptionFormat(bool *isCDATA, bool *containsMarkup) const;

    /// What the vocabulary readers (src/extensions) keep of the channel, built by \a build on
    /// first use and shared by every copy of the document.
    std::shared_ptr<const void>
    extensionCache(const std::function<std::shared_ptr<const void>()> &build) const;

    bool accept(DocumentVisitor *visitor) override;
    bool isValid() const override;
    QString debugInfo() const override;

private:
    class DocumentPrivate;
    QSharedPointer<DocumentPrivate> d;
};

/// `uri` resolved against the link of the channel that `context` is or sits in, else the
/// xml:base in scope of `context` and the document's address; empty stays empty.
QString completeInChannel(const ElementWrapper &context, const QString &uri);

} // namespace RSS2
} // namespace Orvelle

#endif
