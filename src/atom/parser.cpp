#include <Orvelle/atom/parser.h>

#include <Orvelle/atom/content.h>
#include <Orvelle/atom/entrydocument.h>
#include <Orvelle/atom/feeddocument.h>
#include <Orvelle/core/constants.h>
#include <Orvelle/core/documentsource.h>
#include "core/documentsourceinternal_p.h"
#include "core/elementref_p.h"
#include "core/elementwrapper_p.h"
#include "core/xmltree_p.h"

#include <QDomAttr>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QHash>
#include <QSharedPointer>

using namespace Qt::StringLiterals;

namespace Orvelle::Atom {

namespace {

using RenameTable = QHash<QString, QString>;

// A copy of `node` for `doc` without its children; Atom 0.3 elements come out as Atom 1.0.
QDomNode convertShallow(QDomDocument &doc, const QDomNode &node, const RenameTable &renames)
{
    if (!node.isElement())
        return node.cloneNode(true);

    const QDomElement old = node.toElement();
    const bool isAtom0_3 = old.namespaceURI() == atom0_3Namespace();
    const QString ns = isAtom0_3 ? atom1Namespace() : old.namespaceURI();
    const QString name
        = isAtom0_3 ? renames.value(old.localName(), old.localName()) : old.localName();
    QDomElement element = doc.createElementNS(ns, name);

    const QDomNamedNodeMap attributes = old.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attr = attributes.item(i).toAttr();
        // The qualified name keeps the prefix: without it the attribute serialises as ":base".
        if (!attr.namespaceURI().isEmpty())
            element.setAttributeNS(attr.namespaceURI(), attr.nodeName(), attr.value());
        else
            element.setAttribute(attr.name(), attr.value());
    }

    if (ns != atom1Namespace())
        return element;
    // Base64 text keeps its media type, whose charset tells how to decode it.
    if ((name == u"title" || name == u"rights" || name == u"summary" || name == u"subtitle")
        && element.attribute(u"mode"_s) != u"base64") {
        const QString type = element.attribute(u"type"_s, u"text/plain"_s);
        switch (Content::mapTypeToFormat(type, QString())) {
        case Content::EscapedHTML:
            element.setAttribute(u"type"_s, u"html"_s);
            break;
        case Content::XML:
            element.setAttribute(u"type"_s, u"xhtml"_s);
            break;
        case Content::PlainText:
        case Content::Binary:
            element.setAttribute(u"type"_s, u"text"_s);
            break;
        }
    } else if (name == u"generator" && element.hasAttribute(u"url"_s)) {
        element.setAttribute(u"uri"_s, element.attribute(u"url"_s));
    }
    return element;
}

// Walks the subtree with sibling and parent links instead of recursion, so that a deeply
// nested document cannot exhaust the stack.
QDomNode convertAtomNode(QDomDocument &doc, const QDomNode &root, const RenameTable &renames)
{
    const QDomNode newRoot = convertShallow(doc, root, renames);
    if (!root.isElement())
        return newRoot;

    QDomNode old = root.firstChild();
    // Throughout the walk newParent is the copy of old's parent, so both must move up and down
    // together.
    QDomNode newParent = newRoot;
    while (!old.isNull()) {
        const QDomNode copy = newParent.appendChild(convertShallow(doc, old, renames));
        if (old.isElement() && old.hasChildNodes()) {
            old = old.firstChild();
            newParent = copy;
            continue;
        }
        // Climbs until a node with a next sibling is found. In a feed holding title and then entry
        // with an id, the climb from id goes to entry, then to feed, which is the root, and the
        // walk ends.
        while (old.nextSibling().isNull()) {
            old = old.parentNode();
            // Has to come before the step to the next sibling, or the walk would leave the subtree
            // and copy what follows the root.
            if (old == root)
                return newRoot;
            newParent = newParent.parentNode();
        }
        old = old.nextSibling();
    }
    return newRoot;
}

QDomDocument convertAtom0_3(const QDomDocument &document)
{
    // QDomDocument copies share one tree, so a new empty document is needed to leave the caller's
    // tree untouched.
    QDomDocument converted = document.cloneNode(false).toDocument();
    const RenameTable renames = {
        { u"issued"_s, u"published"_s },
        { u"modified"_s, u"updated"_s },
        { u"url"_s, u"uri"_s },
        { u"copyright"_s, u"rights"_s },
        { u"tagline"_s, u"subtitle"_s },
    };
    // Goes over all top-level nodes, so comments and processing instructions beside the feed
    // element are kept.
    for (QDomNode child = document.firstChild(); !child.isNull(); child = child.nextSibling())
        converted.appendChild(convertAtomNode(converted, child, renames));
    return converted;
}

} // namespace

Parser::Parser() = default;
Parser::~Parser() = default;

bool Parser::accept(const DocumentSource &source) const
{
    // A document of another format is told apart without building its tree.
    const std::optional<RootElement> element = DocumentSourceInternal::rootElement(source);
    if (element && element->namespaceUri != atom1Namespace()
        && element->namespaceUri != atom0_3Namespace())
        return false;
    // Plain bytes take the compact tree, which parse() reads; the DOM only where it is none.
    if (element && DocumentSourceInternal::xmlTree(source))
        return true;
    const QDomElement root = source.asDomDocument().documentElement();
    if (root.isNull())
        return false;
    const QString ns = root.namespaceURI();
    return ns == atom1Namespace() || ns == atom0_3Namespace();
}

SpecificDocumentPtr Parser::parse(const DocumentSource &source) const
{
    // Atom 1.0 is read from the compact tree; Atom 0.3, renamed below, and every document
    // without a tree take the DOM.
    if (const std::shared_ptr<const XmlTree> tree = DocumentSourceInternal::xmlTree(source)) {
        const XmlElement root = tree->documentElement();
        const ElementRef rootRef(root);
        const bool isFeed = root.localName() == u"feed";
        if (root.namespaceUri() == atom1Namespace()
            && !(isFeed && rootRef.attribute(u"version"_s) == u"0.3")) {
            if (isFeed)
                return SpecificDocumentPtr(
                    new FeedDocument(ElementWrapperInternal::onTree(root, tree)));
            // Standalone entries are recognised but not read: the entry document stays invalid.
            if (root.localName() == u"entry")
                return SpecificDocumentPtr(new EntryDocument());
            return SpecificDocumentPtr(new FeedDocument());
        }
    }

    QDomDocument document = source.asDomDocument();
    if (document.isNull())
        return SpecificDocumentPtr(new FeedDocument());

    // The document element, not the first child by that name: a processing instruction
    // named feed must not hide the feed.
    QDomElement root = document.documentElement();
    if (root.localName() == u"feed" && root.attribute(u"version"_s) == u"0.3") {
        // The source keeps the tree it parsed; the converted one lives in the returned document.
        document = convertAtom0_3(document);
        root = document.documentElement();
    }

    if (root.localName() == u"feed" && root.namespaceURI() == atom1Namespace())
        return SpecificDocumentPtr(new FeedDocument(root));

    // Standalone entries are recognised but not read: the entry document stays invalid.
    if (root.localName() == u"entry" && root.namespaceURI() == atom1Namespace())
        return SpecificDocumentPtr(new EntryDocument());

    return SpecificDocumentPtr(new FeedDocument());
}

QString Parser::format() const
{
    return u"atom"_s;
}

} // namespace Orvelle::Atom
