#ifndef ORVELLE_TESTS_SUPPORT_TREECOMPARE_H
#define ORVELLE_TESTS_SUPPORT_TREECOMPARE_H

// The library's own readers of XML against what they stand in for: the DOM builder against
// Qt's setContent, the compact tree against the DOM. Header-only, as it reaches internals that
// the benchmark, which links the shipped library, may not. Each check gives a null string when
// the two agree and says where they part otherwise.

#include "core/dombuilder_p.h"
#include "core/domtext_p.h"
#include "core/xmltree_p.h"

#include <QBuffer>
#include <QDomDocument>
#include <QStringList>

namespace TestSupport {

// What setContent leaves out: text (not CDATA) of Unicode spaces alone, no-break spaces too.
inline bool isSpacingNode(const QDomNode &node)
{
    return node.isText() && !node.isCDATASection() && node.nodeValue().trimmed().isEmpty();
}

inline QString domAttributes(const QDomNode &element)
{
    QStringList names;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        names.append(u'{' + attribute.namespaceURI() + u'}' + attribute.nodeName() + u'='
                     + attribute.nodeValue());
    }
    names.sort(); // the DOM keeps them in a hash
    return names.join(QStringLiteral(", "));
}

// One line per node in document order; with `spacing` false, text of spacing alone left out.
inline void describeNodes(const QDomNode &parent, int depth, bool spacing, QStringList *lines)
{
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!spacing && isSpacingNode(node))
            continue;
        QString line = QString(depth, u' ') + QString::number(int(node.nodeType())) + u' '
            + node.nodeName() + QStringLiteral(" {") + node.namespaceURI() + QStringLiteral("} ") + node.prefix() + u'|'
            + node.localName() + QStringLiteral(" = ") + node.nodeValue();
        if (node.isElement())
            line += QStringLiteral(" [") + domAttributes(node) + u']';
        lines->append(line);
        describeNodes(node, depth + 1, spacing, lines);
    }
}

inline QStringList describeDocument(const QDomDocument &document, bool spacing)
{
    const QDomDocumentType type = document.doctype();
    QStringList lines { QStringLiteral("doctype ") + type.name() + QStringLiteral(" | ") + type.publicId() + QStringLiteral(" | ")
                        + type.systemId() + QStringLiteral(" | ") + type.internalSubset() };
    describeNodes(document, 0, spacing, &lines);
    return lines;
}

inline QString firstDifference(const QStringList &actual, const QStringList &expected)
{
    for (qsizetype i = 0; i < qMax(actual.size(), expected.size()); ++i) {
        const QString a = actual.value(i, QStringLiteral("(nothing)"));
        const QString e = expected.value(i, QStringLiteral("(nothing)"));
        if (a != e)
            return QStringLiteral("line ") + QString::number(i) + QStringLiteral(": ") + a + QStringLiteral("\ninstead of\n") + e;
    }
    return QString();
}

// The DOM builder gives setContent's tree with the spacing kept, and setContent's errors.
inline QString builderDiffersFromQt(const QByteArray &bytes)
{
    QBuffer qtDevice;
    qtDevice.setData(bytes);
    qtDevice.open(QIODevice::ReadOnly);
    QDomDocument qt;
    QString message;
    int line = 0;
    int column = 0;
    const bool qtRead = qt.setContent(&qtDevice, true, &message, &line, &column);

    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QDomDocument ours;
    Orvelle::DomBuildError error;
    const bool read = Orvelle::buildDomDocument(&device, &ours, &error);
    if (read != qtRead)
        return read ? QStringLiteral("read what setContent refuses: ") + message : QStringLiteral("refused: ") + error.message;
    if (!read) {
        if (error.message != message || error.line != line || error.column != column)
            return QStringLiteral("refused with ") + error.message + u' ' + QString::number(error.line) + u':'
                + QString::number(error.column) + QStringLiteral(" instead of ") + message + u' '
                + QString::number(line) + u':' + QString::number(column);
        return QString();
    }
    return firstDifference(describeDocument(ours, false), describeDocument(qt, false));
}

// Every element of the compact tree, in document order, against the DOM the tree builds.
inline QString treeDiffersFromDom(const QByteArray &bytes)
{
    const std::shared_ptr<const Orvelle::XmlTree> tree = Orvelle::XmlTree::read(bytes);
    if (!tree) {
        // Only what the DOM refuses, or reads with a document type declaration, is left to it.
        QBuffer device;
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        QDomDocument dom;
        Orvelle::DomBuildError error;
        if (Orvelle::buildDomDocument(&device, &dom, &error) && dom.doctype().name().isEmpty())
            return QStringLiteral("the tree refuses what the DOM reads");
        return QString();
    }
    const QDomDocument dom = tree->domDocument();
    Orvelle::XmlElement ours = tree->documentElement();
    QDomElement theirs = dom.documentElement();
    quint32 count = 0;
    while (!ours.isNull() || !theirs.isNull()) {
        if (ours.isNull() || theirs.isNull())
            return QStringLiteral("element ") + QString::number(count) + QStringLiteral(" missing on one side");
        QStringList attributes;
        const QDomNamedNodeMap domAttributes = theirs.attributes();
        for (int i = 0; i < domAttributes.count(); ++i) {
            const QDomNode a = domAttributes.item(i);
            if (ours.attribute(a.namespaceURI(), a.localName()) != a.nodeValue())
                attributes.append(a.nodeName());
        }
        if (ours.number() != count || ours.namespaceUri() != theirs.namespaceURI()
            || ours.localName() != theirs.localName() || ours.prefix() != theirs.prefix()
            || ours.attributeCount() != domAttributes.count() || !attributes.isEmpty()
            || ours.text() != theirs.text()
            || ours.opensWithCdata() != Orvelle::firstContentChild(theirs).isCDATASection()
            || !(ours.domElement() == theirs))
            return QStringLiteral("element ") + QString::number(count) + u' ' + theirs.nodeName() + QStringLiteral(" differs ")
                + attributes.join(u' ');
        ++count;
        Orvelle::XmlElement child = ours.firstChildElement();
        QDomElement domChild = theirs.firstChildElement();
        if (!child.isNull() || !domChild.isNull()) {
            ours = child;
            theirs = domChild;
            continue;
        }
        while (!ours.isNull() && ours.nextSiblingElement().isNull()) {
            ours = ours.parent();
            theirs = theirs.parentNode().toElement();
        }
        if (ours.isNull())
            break;
        ours = ours.nextSiblingElement();
        theirs = theirs.nextSiblingElement();
    }
    if (tree->elementCount() != count || !tree->domElement(count).isNull())
        return QStringLiteral("the element count differs");
    return QString();
}

// A name or value as a line writes it, null told apart from empty: the DOM splits a qualified
// name only when a namespace is given, even an empty one.
inline QString strictString(const QString &value)
{
    return value.isNull() ? QStringLiteral("(null)") : u'"' + value + u'"';
}

inline QString strictNode(const QDomNode &node)
{
    return QString::number(int(node.nodeType())) + u' ' + strictString(node.nodeName()) + u' '
        + strictString(node.namespaceURI()) + u' ' + strictString(node.prefix()) + u' '
        + strictString(node.localName()) + QStringLiteral(" = ") + strictString(node.nodeValue());
}

// Every node of the document, the document type and the nodes around the document element
// too, with every name's nullness: one line each, in document order.
inline void describeStrictly(const QDomNode &parent, int depth, QStringList *lines)
{
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        QString line = QString(depth, u' ') + strictNode(node);
        if (node.isElement()) {
            QStringList attributes;
            const QDomNamedNodeMap map = node.attributes();
            for (int i = 0; i < map.count(); ++i)
                attributes.append(strictNode(map.item(i)));
            attributes.sort(); // the DOM keeps them in a hash
            line += QStringLiteral(" [") + attributes.join(QStringLiteral(", ")) + u']';
        }
        lines->append(line);
        describeStrictly(node, depth + 1, lines);
    }
}

// The DOM the compact tree builds against the one the DOM builder reads from the same bytes,
// with the same address applied; null too when there is no tree.
inline QString domFromTreeDiffers(const QByteArray &bytes, const QString &address = QString())
{
    const std::shared_ptr<const Orvelle::XmlTree> tree = Orvelle::XmlTree::read(bytes, address);
    if (!tree)
        return QString();
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QDomDocument expected;
    Orvelle::DomBuildError error;
    if (!Orvelle::buildDomDocument(&device, &expected, &error))
        return QStringLiteral("the DOM builder refuses what the tree reads: ") + error.message;
    Orvelle::applyDocumentAddress(expected, address);
    const QDomDocument actual = tree->domDocument();
    QStringList ours { describeDocument(actual, true).constFirst() };
    QStringList theirs { describeDocument(expected, true).constFirst() };
    describeStrictly(actual, 0, &ours);
    describeStrictly(expected, 0, &theirs);
    return firstDifference(ours, theirs);
}

} // namespace TestSupport

#endif
