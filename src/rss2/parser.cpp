#include "rss2/parser_p.h"

#include <Orvelle/core/documentsource.h>
#include "core/documentsourceinternal_p.h"
#include "core/elementwrapper_p.h"
#include "core/xmltree_p.h"
#include "rss2/document_p.h"

#include <QDomAttr>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>

using namespace Qt::StringLiterals;

namespace Orvelle::RSS2 {

namespace {

// Some generators put RSS 2.0 in a namespace of its own; its elements mean those in none.
bool isRss2Namespace(QStringView ns)
{
    if (ns.endsWith(u'/'))
        ns.chop(1);
    return ns == u"http://backend.userland.com/rss2" || ns == u"https://backend.userland.com/rss2";
}

// A copy of `node` for `doc` without its children, out of the RSS 2.0 namespace.
QDomNode withoutRss2Namespace(QDomDocument &doc, const QDomNode &node)
{
    if (!node.isElement())
        return doc.importNode(node, true);
    const QDomElement old = node.toElement();
    const QString prefix = old.prefix();
    QDomElement element = isRss2Namespace(old.namespaceURI())
        ? doc.createElementNS(QString(), old.localName())
        : doc.createElementNS(old.namespaceURI(),
                              prefix.isEmpty() ? old.localName() : prefix + u':' + old.localName());
    const QDomNamedNodeMap attributes = old.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attr = attributes.item(i).toAttr();
        // The qualified name keeps the prefix: without it the attribute serialises as ":base".
        if (!attr.namespaceURI().isEmpty())
            element.setAttributeNS(attr.namespaceURI(), attr.nodeName(), attr.value());
        else
            element.setAttribute(attr.name(), attr.value());
    }
    return element;
}

// The tree again with the RSS 2.0 namespace taken off; walks with sibling and parent links, so
// that a deep document cannot exhaust the stack. The source keeps the tree it parsed.
QDomDocument withoutRss2Namespace(const QDomDocument &document)
{
    QDomDocument converted = document.cloneNode(false).toDocument();
    const QDomNode root = document.documentElement();
    QDomNode copyParent = converted.appendChild(withoutRss2Namespace(converted, root));
    QDomNode old = root.firstChild();
    while (!old.isNull()) {
        const QDomNode copy = copyParent.appendChild(withoutRss2Namespace(converted, old));
        if (old.isElement() && old.hasChildNodes()) {
            old = old.firstChild();
            copyParent = copy;
            continue;
        }
        while (old.nextSibling().isNull()) {
            old = old.parentNode();
            if (old == root)
                return converted;
            copyParent = copyParent.parentNode();
        }
        old = old.nextSibling();
    }
    return converted;
}

} // namespace

Parser::Parser() = default;
Parser::~Parser() = default;

bool Parser::accept(const DocumentSource &source) const
{
    // Told by the document element alone where the bytes are read strictly: by local name, in
    // any namespace, as the DOM's tag name gives it. Bytes that then turn out broken give an
    // invalid document, reported as not well-formed.
    if (const std::optional<RootElement> root = DocumentSourceInternal::rootElement(source))
        return root->localName == u"rss" || root->qualifiedName == u"rss";
    const QDomDocument dom = source.asDomDocument();
    if (dom.isNull())
        return false;
    // The version attribute is never read: 0.90 to 2.0 share one model.
    return dom.documentElement().tagName() == u"rss";
}

SpecificDocumentPtr Parser::parse(const DocumentSource &source) const
{
    if (const std::shared_ptr<const XmlTree> tree = DocumentSourceInternal::xmlTree(source)) {
        // The channel of the rss root, both found by local name as the DOM path finds them.
        const XmlElement root = tree->documentElement();
        XmlElement channel;
        if (root.localName() == u"rss") {
            channel = root.firstChildElement();
            while (!channel.isNull() && channel.localName() != u"channel")
                channel = channel.nextSiblingElement();
        }
        // The namespaced variant is rewritten through the DOM.
        if (!isRss2Namespace(root.namespaceUri()) && !isRss2Namespace(channel.namespaceUri()))
            return SpecificDocumentPtr(
                new Document(ElementWrapperInternal::onTree(channel, tree)));
    }
    QDomDocument dom = source.asDomDocument();
    const QDomElement root = dom.documentElement();
    // The namespace may be declared on the root or on the channel only.
    if (isRss2Namespace(root.namespaceURI())
        || isRss2Namespace(root.firstChildElement(u"channel"_s).namespaceURI()))
        dom = withoutRss2Namespace(dom);
    return SpecificDocumentPtr(new Document(Document::fromDomDocument(dom)));
}

QString Parser::format() const
{
    return u"rss2"_s;
}

} // namespace Orvelle::RSS2
