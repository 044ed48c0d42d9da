#ifndef ORVELLE_CORE_CHILDINDEX_P_H
#define ORVELLE_CORE_CHILDINDEX_P_H

#include "core/elementref_p.h"

#include <QDomElement>
#include <QDomNode>
#include <QList>
#include <QStringView>
#include <QVarLengthArray>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace Orvelle {

// A set of the kinds of a ChildIndex, one bit each.
using ChildKindSet = quint32;
template<typename Kind>
constexpr ChildKindSet childKindSet(std::initializer_list<Kind> kinds)
{
    ChildKindSet set = 0;
    for (const Kind kind : kinds)
        set |= ChildKindSet(1) << int(kind);
    return set;
}

// The child elements of one element sorted by kind in one walk, for a record that reads many
// of them (a feed, an item, an entry). Walking every child node and comparing names for each
// accessor made a dozen walks per item. `Kind` is an enum whose last value is `Other`, with
// at most 32 values; `classify` gives a child's kind from its namespace and local name (both
// empty in a DOM built without namespaces).
template<typename Kind>
class ChildIndex
{
public:
    struct Child
    {
        Kind kind;
        ElementRef element;
    };
    // Exactly as many as there are: a feed of a million small items keeps a million indexes,
    // and one of thousands of children in a channel keeps no room to spare.
    using Children = std::vector<Child>;
    using Classify = Kind (*)(QStringView namespaceUri, QStringView localName);

    ChildIndex(const ElementRef &parent, Classify classify)
        : m_parent(parent)
        , m_classify(classify)
    {
        // Children of no kind are not kept: unhandled() walks the element again for them, and
        // a channel of a million unknown elements costs no index of a million entries.
        if (parent.onTree()) {
            const XmlElement first = parent.treeElement().firstChildElement();
            size_t count = 0;
            for (XmlElement child = first; !child.isNull(); child = child.nextSiblingElement())
                count += classify(child.namespaceUri(), child.localName()) != Kind::Other;
            m_children.reserve(count);
            for (XmlElement child = first; !child.isNull(); child = child.nextSiblingElement()) {
                const Kind kind = classify(child.namespaceUri(), child.localName());
                if (kind != Kind::Other)
                    m_children.push_back({ kind, child });
            }
        } else {
            readDom(parent.toDom(), classify);
        }
        std::fill(std::begin(m_first), std::end(m_first), -1);
        for (int i = 0; i < int(m_children.size()); ++i) {
            int &first = m_first[int(m_children[i].kind)];
            if (first < 0)
                first = i;
        }
    }

    // Null when there is no such child.
    ElementRef first(Kind kind) const
    {
        const int position = m_first[int(kind)];
        return position < 0 ? ElementRef() : m_children[position].element;
    }

    // Every child of that kind, in document order.
    QList<ElementRef> all(Kind kind) const
    {
        QList<ElementRef> result;
        const int position = m_first[int(kind)];
        if (position < 0)
            return result;
        for (auto it = m_children.cbegin() + position; it != m_children.cend(); ++it) {
            if (it->kind == kind)
                result.append(it->element);
        }
        return result;
    }

    // The children of no kind in `handled`, those of no kind at all included, in document order.
    QList<ElementRef> unhandled(ChildKindSet handled) const
    {
        QList<ElementRef> result;
        const auto take = [&](Kind kind, const ElementRef &child) {
            if (kind == Kind::Other || !(handled & (ChildKindSet(1) << int(kind))))
                result.append(child);
        };
        if (m_parent.onTree()) {
            for (XmlElement child = m_parent.treeElement().firstChildElement(); !child.isNull();
                 child = child.nextSiblingElement())
                take(m_classify(child.namespaceUri(), child.localName()), child);
        } else {
            for (QDomElement child = m_parent.toDom().firstChildElement(); !child.isNull();
                 child = child.nextSiblingElement())
                take(m_classify(child.namespaceURI(), child.localName()), child);
        }
        return result;
    }

    // Every child element of a kind, in document order.
    const Children &children() const { return m_children; }

private:
    void readDom(const QDomElement &parent, Classify classify)
    {
        // The tree is long cold when a record is first read, and each step along the siblings
        // waits for memory: two walkers, from either end, wait at the same time, and each
        // child's names are read as it is reached, so that their waits overlap with the walk's.
        using Found = QVarLengthArray<Child, 24>;
        const auto take = [classify](Found &into, const QDomNode &node) {
            if (node.isElement())
                into.append({ classify(node.namespaceURI(), node.localName()), node.toElement() });
        };
        Found fromFront;
        Found fromBack;
        QDomNode front = parent.firstChild();
        QDomNode back = parent.lastChild();
        while (!front.isNull()) {
            take(fromFront, front);
            if (front == back)
                break;
            take(fromBack, back);
            const QDomNode next = front.nextSibling();
            if (next == back)
                break;
            back = back.previousSibling();
            if (back == next) {
                take(fromFront, next);
                break;
            }
            front = next;
        }
        const auto kept = [](const Child &child) { return child.kind != Kind::Other; };
        m_children.reserve(size_t(std::count_if(fromFront.cbegin(), fromFront.cend(), kept)
                                  + std::count_if(fromBack.cbegin(), fromBack.cend(), kept)));
        std::copy_if(fromFront.cbegin(), fromFront.cend(), std::back_inserter(m_children), kept);
        std::copy_if(fromBack.crbegin(), fromBack.crend(), std::back_inserter(m_children), kept);
    }

    static constexpr int Kinds = int(Kind::Other) + 1;
    static_assert(Kinds <= 32, "a ChildKindSet holds 32 kinds");
    ElementRef m_parent;
    Classify m_classify;
    Children m_children;
    int m_first[Kinds];
};

} // namespace Orvelle

#endif
