#ifndef ORVELLE_TESTS_SUPPORT_MARKUPCOMPARE_H
#define ORVELLE_TESTS_SUPPORT_MARKUPCOMPARE_H

// The markup written from an element of the compact tree against the markup written from the
// same element of the DOM of the same bytes, for every element. Header-only: it reaches
// internals.

#include "core/markupwriter_p.h"
#include "core/xmltree_p.h"
#include "support/wrappercompare.h"

#include <QDomElement>
#include <QString>

namespace TestSupport {

// Where the two writers part on `markup` of element `number`; null when they agree.
inline QString markupDifference(const char *what, quint32 number, const QString &ours,
                                const QString &theirs)
{
    if (ours == theirs && ours.isNull() == theirs.isNull())
        return QString();
    qsizetype at = 0;
    while (at < ours.size() && at < theirs.size() && ours.at(at) == theirs.at(at))
        ++at;
    return QStringLiteral("element %1, %2, from character %3: '%4' (null %5) against '%6' "
                          "(null %7)")
        .arg(number)
        .arg(QLatin1StringView(what))
        .arg(at)
        .arg(ours.mid(at, 60))
        .arg(ours.isNull())
        .arg(theirs.mid(at, 60))
        .arg(theirs.isNull());
}

// Every element's child markup (declared and not, with and without a top-level base), its
// inline markup and whether it holds elements, from the tree and from the tree's DOM; null
// when they agree everywhere. Elements are compared in document order until `budget`
// characters have been written: every element writes all that is inside it, and deep nesting
// would make that quadratic.
inline QString markupDiffers(const Orvelle::XmlTree &tree, qsizetype budget = -1)
{
    using Orvelle::NamespaceDeclarations;
    const QString base = QStringLiteral("http://example.com/a?b=\"c\"&d");
    const bool limited = budget >= 0;
    for (const Orvelle::XmlElement &element : treeElements(tree)) {
        const QDomElement dom = element.domElement();
        if (dom.isNull())
            return QStringLiteral("element %1 has no DOM element").arg(element.number());
        for (const NamespaceDeclarations declarations :
             { NamespaceDeclarations::Written, NamespaceDeclarations::Omitted }) {
            for (const QString &topLevelBase : { QString(), base }) {
                QString ours;
                QString theirs;
                Orvelle::appendChildMarkup(ours, element, declarations, topLevelBase);
                Orvelle::appendChildMarkup(theirs, dom, declarations, topLevelBase);
                const char *what = declarations == NamespaceDeclarations::Written
                        ? (topLevelBase.isEmpty() ? "declared" : "declared, with a base")
                        : (topLevelBase.isEmpty() ? "undeclared" : "undeclared, with a base");
                const QString difference = markupDifference(what, element.number(), ours, theirs);
                if (!difference.isNull())
                    return difference;
                budget -= ours.size();
            }
        }
        if (Orvelle::hasChildElement(element) != Orvelle::hasChildElement(dom))
            return QStringLiteral("element %1, hasChildElement").arg(element.number());
        const QString inlineMarkup = markupDifference("textOrInlineMarkup", element.number(),
                                                 Orvelle::textOrInlineMarkup(element),
                                                 Orvelle::textOrInlineMarkup(dom));
        if (!inlineMarkup.isNull())
            return inlineMarkup;
        if (limited && budget <= 0)
            break;
    }
    return QString();
}

} // namespace TestSupport

#endif
