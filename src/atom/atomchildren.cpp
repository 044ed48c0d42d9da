#include "atom/atomchildren_p.h"

#include <Orvelle/core/constants.h>

#include <QDomNode>

#include <algorithm>
#include <iterator>

namespace Orvelle::Atom {

namespace {

AtomChild atomKind(const QString &name)
{
    // Lengths first: most names are told apart without looking at a character.
    switch (name.size()) {
    case 2:
        if (name == u"id")
            return AtomChild::Id;
        break;
    case 4:
        if (name == u"link")
            return AtomChild::Link;
        if (name == u"icon")
            return AtomChild::Icon;
        if (name == u"logo")
            return AtomChild::Logo;
        break;
    case 5:
        if (name == u"entry")
            return AtomChild::Entry;
        if (name == u"title")
            return AtomChild::Title;
        break;
    case 6:
        if (name == u"author")
            return AtomChild::Author;
        if (name == u"rights")
            return AtomChild::Rights;
        if (name == u"source")
            return AtomChild::Source;
        break;
    case 7:
        if (name == u"updated")
            return AtomChild::Updated;
        if (name == u"summary")
            return AtomChild::Summary;
        if (name == u"content")
            return AtomChild::Content;
        break;
    case 8:
        if (name == u"category")
            return AtomChild::Category;
        if (name == u"subtitle")
            return AtomChild::Subtitle;
        break;
    case 9:
        if (name == u"published")
            return AtomChild::Published;
        if (name == u"generator")
            return AtomChild::Generator;
        break;
    case 11:
        if (name == u"contributor")
            return AtomChild::Contributor;
        break;
    default:
        break;
    }
    return AtomChild::Other;
}

AtomChild kindOf(const QDomNode &node)
{
    static const QString atom = atom1Namespace();
    static const QString slash = slashNamespace();
    static const QString commentApi = commentApiNamespace();
    const QString ns = node.namespaceURI();
    if (ns == atom)
        return atomKind(node.localName());
    if (ns == slash)
        return node.localName() == u"comments" ? AtomChild::SlashComments : AtomChild::Other;
    if (ns == commentApi) {
        const QString name = node.localName();
        if (name == u"commentRss")
            return AtomChild::CommentRss;
        if (name == u"comment")
            return AtomChild::Comment;
    }
    return AtomChild::Other;
}

} // namespace

AtomChildren::AtomChildren(const QDomElement &parent)
{
    // The tree is long cold when a feed or entry is first read, and each step along the
    // siblings waits for memory: two walkers, from either end, wait at the same time, and each
    // child's names are read as it is reached, so that their waits overlap with the walk's.
    const auto take = [](Children &into, const QDomNode &node) {
        if (node.isElement())
            into.append({ kindOf(node), node.toElement() });
    };
    Children fromBack;
    QDomNode front = parent.firstChild();
    QDomNode back = parent.lastChild();
    while (!front.isNull()) {
        take(m_children, front);
        if (front == back)
            break;
        take(fromBack, back);
        const QDomNode next = front.nextSibling();
        if (next == back)
            break;
        back = back.previousSibling();
        if (back == next) {
            take(m_children, next);
            break;
        }
        front = next;
    }
    for (auto it = fromBack.crbegin(); it != fromBack.crend(); ++it)
        m_children.append(*it);
    std::fill(std::begin(m_first), std::end(m_first), -1);
    for (int i = 0; i < int(m_children.size()); ++i) {
        int &first = m_first[int(m_children[i].kind)];
        if (first < 0)
            first = i;
    }
}

QDomElement AtomChildren::first(AtomChild kind) const
{
    const int position = m_first[int(kind)];
    return position < 0 ? QDomElement() : m_children[position].element;
}

QList<QDomElement> AtomChildren::all(AtomChild kind) const
{
    QList<QDomElement> result;
    const int position = m_first[int(kind)];
    if (position < 0)
        return result;
    for (auto it = m_children.cbegin() + position; it != m_children.cend(); ++it) {
        if (it->kind == kind)
            result.append(it->element);
    }
    return result;
}

QList<QDomElement> AtomChildren::unhandled(AtomChildSet handled) const
{
    QList<QDomElement> result;
    for (const Child &child : m_children) {
        if (!(handled & (AtomChildSet(1) << int(child.kind))))
            result.append(child.element);
    }
    return result;
}

} // namespace Orvelle::Atom
