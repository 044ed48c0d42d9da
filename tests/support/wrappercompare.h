/*
 * Walks one XML document in two forms, the compact tree and a QDomDocument, and reports the first
 * place where the wrappers over them disagree. wrappersDiffer() lists the elements of both with
 * treeElements() and domElements(), pairs them by position and hands each pair to
 * wrapperDifference(), which puts the same questions to both wrappers. A null string means
 * agreement at both levels; other text describes the first difference and ends the comparison. The
 * pairing relies on both walks going in document order and on the counts being compared first.
 */
#ifndef ORVELLE_TESTS_SUPPORT_WRAPPERCOMPARE_H
#define ORVELLE_TESTS_SUPPORT_WRAPPERCOMPARE_H

// ElementWrapper over the compact tree against ElementWrapper over the DOM of the same bytes:
// every answer, null or not, element by element. Header-only: it reaches internals.

#include <Orvelle/core/constants.h>
#include <Orvelle/core/elementwrapper.h>

#include "core/elementwrapper_p.h"
#include "core/xmltree_p.h"

#include <QDomDocument>
#include <QDomNamedNodeMap>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace TestSupport {

// Every element in document order.
inline std::vector<Orvelle::XmlElement> treeElements(const Orvelle::XmlTree &tree)
{
    std::vector<Orvelle::XmlElement> elements;
    Orvelle::XmlElement node = tree.documentElement();
    // A document without a root element skips the loop and gives an empty list.
    while (!node.isNull()) {
        elements.push_back(node);
        if (!node.firstChildElement().isNull()) {
            node = node.firstChildElement();
            continue;
        }
        // With no child to enter, climb until an element has a next sibling. In
        // <a><b><c/></b><d/></a>, c climbs to b and moves on to d; from d the climb passes a and
        // reaches null, which ends the walk.
        while (!node.isNull() && node.nextSiblingElement().isNull())
            node = node.parent();
        if (!node.isNull())
            node = node.nextSiblingElement();
    }
    return elements;
}

// The same walk as treeElements(), child first, then sibling, then up, so that equal indexes in
// the two lists mean the same element.
inline std::vector<QDomElement> domElements(const QDomDocument &document)
{
    std::vector<QDomElement> elements;
    const QDomElement root = document.documentElement();
    QDomElement node = root;
    while (!node.isNull()) {
        elements.push_back(node);
        if (!node.firstChildElement().isNull()) {
            node = node.firstChildElement();
            continue;
        }
        // The climb has to stop at the root: its parent is the document, which toElement() turns
        // into a null element, and a null element has no sibling and differs from the root, so the
        // loop would not end.
        while (node != root && node.nextSiblingElement().isNull())
            node = node.parentNode().toElement();
        node = node == root ? QDomElement() : node.nextSiblingElement();
    }
    return elements;
}

// The same string, null or not.
inline bool same(const QString &a, const QString &b)
{
    // QString's == takes a null and an empty string as equal, so nullness is compared apart.
    return a == b && a.isNull() == b.isNull();
}

// Where the two wrappers answer apart; null when they agree.
inline QString wrapperDifference(const Orvelle::ElementWrapper &ours,
                                 const Orvelle::ElementWrapper &theirs)
{
    // The null flags are part of the message because two texts can look alike and differ in
    // nullness alone.
    const auto differs = [](const QString &what, const QString &a, const QString &b) {
        return QStringLiteral("%1: '%2' (null %3) against '%4' (null %5)")
            .arg(what, a)
            .arg(a.isNull())
            .arg(b)
            .arg(b.isNull());
    };
    if (ours.isNull() != theirs.isNull())
        return QStringLiteral("isNull");
    if (!same(ours.xmlBase(), theirs.xmlBase()))
        return differs(QStringLiteral("xmlBase"), ours.xmlBase(), theirs.xmlBase());
    if (!same(ours.xmlLang(), theirs.xmlLang()))
        return differs(QStringLiteral("xmlLang"), ours.xmlLang(), theirs.xmlLang());
    if (!same(ours.text(), theirs.text()))
        return differs(QStringLiteral("text"), ours.text(), theirs.text());
    if (!same(ours.childNodesAsXML(), theirs.childNodesAsXML()))
        return differs(QStringLiteral("childNodesAsXML"), ours.childNodesAsXML(),
                       theirs.childNodesAsXML());
    const QString relative = QStringLiteral("a/b");
    if (!same(ours.completeURI(relative), theirs.completeURI(relative)))
        return QStringLiteral("completeURI");
    const QDomNamedNodeMap attributes = theirs.element().attributes();
    // These three are asked of every element, so the absent case is covered even where there are
    // no attributes. The bare "base" and "lang" stand apart from the xml:base and xml:lang asked
    // for by namespace below.
    QStringList names { QStringLiteral("missing"), QStringLiteral("base"),
                        QStringLiteral("lang") };
    // nodeName() keeps the prefix, so a prefixed attribute is looked up here by its full name,
    // such as xml:lang.
    for (int i = 0; i < attributes.count(); ++i)
        names.append(attributes.item(i).nodeName());
    for (const QString &name : std::as_const(names)) {
        const QString fallback = QStringLiteral("default");
        // hasAttribute() tells an absent attribute from one whose value happens to equal the
        // fallback.
        if (!same(ours.attribute(name, fallback), theirs.attribute(name, fallback))
            || ours.hasAttribute(name) != theirs.hasAttribute(name))
            return differs(QStringLiteral("attribute ") + name, ours.attribute(name),
                           theirs.attribute(name));
    }
    QList<std::pair<QString, QString>> qualified {
        { Orvelle::xmlNamespace(), QStringLiteral("base") },
        { Orvelle::xmlNamespace(), QStringLiteral("lang") },
        { QString(), QStringLiteral("missing") },
    };
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        qualified.append({ attribute.namespaceURI(), attribute.localName() });
    }
    for (const auto &[ns, localName] : std::as_const(qualified)) {
        if (!same(ours.attributeNS(ns, localName), theirs.attributeNS(ns, localName))
            || ours.hasAttributeNS(ns, localName) != theirs.hasAttributeNS(ns, localName))
            return differs(QStringLiteral("attributeNS ") + ns + u' ' + localName,
                           ours.attributeNS(ns, localName), theirs.attributeNS(ns, localName));
    }
    // The absent child comes first; the rest are the names of the DOM element's own children. A
    // name that occurs twice is merely asked twice.
    QList<std::pair<QString, QString>> children { { QString(), QStringLiteral("missing") } };
    for (QDomElement child = theirs.element().firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        children.append({ child.namespaceURI(), child.localName() });
    for (const auto &[ns, localName] : std::as_const(children)) {
        if (!same(ours.extractElementTextNS(ns, localName),
                  theirs.extractElementTextNS(ns, localName)))
            return differs(QStringLiteral("extractElementTextNS ") + localName,
                           ours.extractElementTextNS(ns, localName),
                           theirs.extractElementTextNS(ns, localName));
        // The lists are compared by length; their elements are not matched here.
        if (ours.elementsByTagNameNS(ns, localName).size()
            != theirs.elementsByTagNameNS(ns, localName).size())
            return QStringLiteral("elementsByTagNameNS ") + localName;
    }
    // Null rather than empty, because wrappersDiffer() tests the result with isNull().
    return QString();
}

// Where a wrapper over an element of `tree` answers apart from one over the same element of
// `dom` (the DOM of the same bytes and address); null when every element agrees.
inline QString wrappersDiffer(const std::shared_ptr<const Orvelle::XmlTree> &tree,
                              const QDomDocument &dom)
{
    const std::vector<Orvelle::XmlElement> ours = treeElements(*tree);
    const std::vector<QDomElement> theirs = domElements(dom);
    // The loop below indexes both lists with one counter, so unequal lengths must end here.
    if (ours.size() != theirs.size())
        return QStringLiteral("the element count differs");
    for (size_t i = 0; i < ours.size(); ++i) {
        const Orvelle::ElementWrapper wrapper
            = Orvelle::ElementWrapperInternal::onTree(ours[i], tree);
        const QString found = wrapperDifference(wrapper, Orvelle::ElementWrapper(theirs[i]));
        if (!found.isNull())
            return QStringLiteral("element %1 (%2): ").arg(i).arg(theirs[i].tagName()) + found;
        // The element handed out is the one the tree's DOM holds at that place.
        if (!(wrapper.element() == tree->domElement(ours[i].number())))
            return QStringLiteral("element %1: another DOM element handed out").arg(i);
    }
    return QString();
}

} // namespace TestSupport

#endif
