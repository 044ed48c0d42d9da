#ifndef ORVELLE_CORE_DOCUMENTSOURCEINTERNAL_P_H
#define ORVELLE_CORE_DOCUMENTSOURCEINTERNAL_P_H

#include <Orvelle/core/documentsource.h>

#include <QSharedPointer>
#include <QString>

#include <memory>
#include <optional>

namespace Orvelle {

namespace JSON {
class Tree;
}
class XmlTree;

/// The document element's name, read from the bytes without building the tree.
struct RootElement
{
    QString namespaceUri;
    QString localName;
    QString qualifiedName;
    QString xmlBase; // its xml:base as written; null when it has none
};

/// What the built-in parsers learn from a source before, or instead of, its tree.
class DocumentSourceInternal
{
public:
    /// The document element of bytes that are read strictly and pass the hostile-input
    /// pre-scan; nothing otherwise (recovery may change the element, and the tree decides).
    /// The element is the tree's own when the tree can be built; a later well-formedness
    /// error is left for the tree to find.
    static std::optional<RootElement> rootElement(const DocumentSource &source);

    /// Whether a reader may take the bytes straight instead of the tree: read strictly, past
    /// the pre-scan, no tree built yet (then the tree is the cheaper way), and not a source set
    /// to readThroughDom().
    static bool mayStream(const DocumentSource &source);

    /// The compact tree of the bytes, read once per source and shared by its copies, on any
    /// thread; null where the readers take the DOM instead: bytes read with recovery, refused
    /// by the pre-scan or not well-formed, a document the tree does not read (a document type,
    /// an entity reference left unexpanded), a DOM that asDomDocument() built first, and a
    /// source set to readThroughDom(). Once a tree exists, asDomDocument() is its DOM.
    static std::shared_ptr<const XmlTree> xmlTree(const DocumentSource &source);

    /// Makes the readers take Qt's DOM for this source and its copies, as they do for a
    /// host's document, so that tests can compare the two ways; to be called before parsing.
    static void readThroughDom(const DocumentSource &source);

    /// Whether asDomDocument() is, or would be, a tree. For bytes a reader may take straight
    /// and no tree yet, one pass of the stream reader answers without building it: an HTML
    /// page that no parser accepts goes to discovery without a tree of its own.
    static bool isWellFormedXml(const DocumentSource &source);

    /// The bytes as every XML reader must take them: those of the source, but where the
    /// declaration names ISO-8859-1 it names windows-1252.
    static QByteArray xmlBytes(const DocumentSource &source);

    /// The JSON reader's tree of the bytes, read once per source; null when they are no JSON
    /// that asJsonDocument() would read, or too large for the tree (then asJsonDocument()
    /// still reads them).
    static QSharedPointer<const JSON::Tree> jsonTree(const DocumentSource &source);

    /// Whether asJsonDocument() is, or would be, a document, without building it.
    static bool isWellFormedJson(const DocumentSource &source);
};

} // namespace Orvelle

#endif
