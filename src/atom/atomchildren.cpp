/*
 * Sorts the child elements of a feed or an entry into AtomChild kinds by namespace and local name.
 * AtomChildren hands kindOf to its ChildIndex base, kindOf chooses by namespace, and atomKind
 * settles the names in the Atom 1.0 namespace. Whatever matches nothing becomes Other.
 */
#include "atom/atomchildren_p.h"

#include <Orvelle/core/constants.h>

#include <QDomNode>

namespace Orvelle::Atom {

namespace {

// A name is compared only with those of its own length, so a new one must go under the case for
// its exact character count or it is never found. "subtitle" has 8 characters: it is compared with
// "category", then matches. Case counts, so "Title" gives Other.
AtomChild atomKind(QStringView name)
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

AtomChild kindOf(QStringView ns, QStringView localName)
{
    // Initialised once, on the first call and thread-safely, so classifying a child only compares
    // strings.
    static const QString atom = atom1Namespace();
    static const QString slash = slashNamespace();
    static const QString commentApi = commentApiNamespace();
    if (ns == atom)
        return atomKind(localName);
    // The namespace decides before the name does: "comments" counts only here and "comment" only
    // in the comment API namespace, while either one in the Atom namespace is Other.
    if (ns == slash)
        return localName == u"comments" ? AtomChild::SlashComments : AtomChild::Other;
    if (ns == commentApi) {
        const QStringView name = localName;
        if (name == u"commentRss")
            return AtomChild::CommentRss;
        if (name == u"comment")
            return AtomChild::Comment;
    }
    return AtomChild::Other;
}

} // namespace

AtomChildren::AtomChildren(const ElementRef &parent)
    : ChildIndex(parent, kindOf)
{
}

} // namespace Orvelle::Atom
