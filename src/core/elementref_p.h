#ifndef ORVELLE_CORE_ELEMENTREF_P_H
#define ORVELLE_CORE_ELEMENTREF_P_H

#include <Orvelle/core/elementwrapper.h>

#include "core/xmltree_p.h"

#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringView>

#include <new>

namespace Orvelle {

class ElementWrapper;

// A handle on one element, of the library's compact tree or of a DOM (a host's element, or a
// document the tree does not read: a document type, recovery). The readers take this, so that
// one set of reading rules serves both; over the DOM every answer is what the DOM gives, and
// over the tree the same answer without it. Only the calls that hand out DOM nodes build the
// document's DOM, once. Cheap to copy; a tree handle is valid while a wrapper or record keeps
// its tree.
class ElementRef
{
public:
    ElementRef() : m_tree(nullptr) { }
    ElementRef(const XmlElement &element) : m_tree(element.m_tree), m_node(element.m_node) { }
    // A null DOM element makes the null handle, which holds no DOM node.
    ElementRef(const QDomElement &element);
    ElementRef(const ElementRef &other) { copyFrom(other); }
    ElementRef &operator=(const ElementRef &other)
    {
        if (m_kind == Dom && other.m_kind == Dom) {
            m_dom = other.m_dom;
        } else if (this != &other) {
            release();
            copyFrom(other);
        }
        return *this;
    }
    ~ElementRef() { release(); }
    // The element a wrapper stands on: its tree element, else its DOM element.
    static ElementRef of(const ElementWrapper &wrapper);

    bool isNull() const { return m_kind == Tree && !m_tree; }
    bool onTree() const { return m_kind == Tree && m_tree; }
    // Null unless onTree().
    XmlElement treeElement() const
    {
        return m_kind == Tree ? XmlElement(m_tree, m_node) : XmlElement();
    }
    // The DOM element; over the tree, its element in the DOM of the same bytes, which the
    // first such call builds for the whole document.
    QDomElement toDom() const;
    // A wrapper on the same element; over the tree it keeps the tree alive and answers from it.
    ElementWrapper wrapper() const;

    bool operator==(const ElementRef &other) const
    {
        if (m_kind == Tree && other.m_kind == Tree)
            return m_tree == other.m_tree && m_node == other.m_node;
        return m_kind == Dom && other.m_kind == Dom && m_dom == other.m_dom;
    }
    bool operator!=(const ElementRef &other) const { return !(*this == other); }

    // Empty for none; over a DOM built without namespaces the local name is empty too.
    QString namespaceUri() const;
    QString localName() const;
    // The qualified name as written.
    QString tagName() const;

    ElementRef parent() const;
    ElementRef firstChildElement() const;
    ElementRef nextSiblingElement() const;
    // The first child with that namespace (empty for none) and local name.
    ElementRef firstChildElement(QStringView namespaceUri, QStringView localName) const;
    // Every such child, in document order.
    QList<ElementRef> childElements(QStringView namespaceUri, QStringView localName) const;

    // The text of all text and CDATA inside, untrimmed; empty for an element without text and
    // for a null handle.
    QString text() const;
    // The trimmed text; null for a null handle.
    QString trimmedText() const;
    // Whether the first child that is not text of spacing alone is a CDATA section.
    bool opensWithCdata() const;
    // Whether an element stands among the children: inline markup in a text.
    bool hasChildElement() const;

    // Lookups by the DOM's rules: a plain name finds an attribute by local name first, so
    // `base` also finds xml:base; a namespaced lookup finds prefixed attributes only. Where an
    // element makes those rules matter, the tree asks the DOM.
    QString attribute(const QString &name, const QString &defValue = QString()) const;
    bool hasAttribute(const QString &name) const;
    QString attributeNS(const QString &namespaceUri, const QString &localName,
                        const QString &defValue = QString()) const;
    bool hasAttributeNS(const QString &namespaceUri, const QString &localName) const;

private:
    // Whether the tree answers a lookup of that plain name exactly as the DOM would.
    bool treeAnswers(const QString &name) const;
    QString treeAttribute(QStringView namespaceUri, QStringView localName) const;

    enum Kind : quint8 { Tree, Dom };

    void copyFrom(const ElementRef &other)
    {
        if (other.m_kind == Dom) {
            new (&m_dom) QDomElement(other.m_dom);
        } else {
            m_tree = other.m_tree;
            m_node = other.m_node;
        }
        m_kind = other.m_kind;
    }
    // Leaves the null handle.
    void release()
    {
        if (m_kind == Dom) {
            m_dom.~QDomElement();
            m_tree = nullptr;
            m_kind = Tree;
        }
    }
    // Only for onTree().
    XmlElement tree() const { return XmlElement(m_tree, m_node); }
    // The DOM element; a null one for the null handle.
    const QDomElement &dom() const;

    // The tree element is kept as its two parts, not as an XmlElement, so that the DOM element
    // shares the pointer's bytes and the kind fits in the padding: a tree handle is then copied,
    // built and dropped inline, without the DOM's out-of-line copy and destructor, and is as
    // small as an XmlElement. Tree: m_tree, null for the null handle. Dom: m_dom, never null.
    union {
        const XmlTree *m_tree;
        QDomElement m_dom;
    };
    quint32 m_node = 0;
    Kind m_kind = Tree;
};

static_assert(sizeof(ElementRef) == 16);

// Each of `elements` as T, built from a wrapper on it.
template<typename T>
QList<T> wrappedRefs(const QList<ElementRef> &elements)
{
    QList<T> result;
    result.reserve(elements.size());
    for (const ElementRef &element : elements)
        result.append(T(element.wrapper()));
    return result;
}

// The DOM elements of `elements`, for the calls that hand them out.
QList<QDomElement> domElements(const QList<ElementRef> &elements);

// The trimmed text of a text element; where it holds elements, its children written as HTML.
// Null for a null handle.
QString textOrInlineMarkup(const ElementRef &element);

// The children of `parent` as markup that HTML and XML parsers read alike, each child
// element carrying the xml:base in scope; as ElementWrapper::childNodesAsXML() writes it.
QString childNodesAsXML(const ElementRef &parent);

} // namespace Orvelle

// A tree pointer and node number, or a DOM element's one pointer: moved by copying its bytes.
Q_DECLARE_TYPEINFO(Orvelle::ElementRef, Q_RELOCATABLE_TYPE);

#endif
