#ifndef ORVELLE_TESTS_SUPPORT_FEEDRECORD_H
#define ORVELLE_TESTS_SUPPORT_FEEDRECORD_H

// Everything a caller can read from a parsed feed, written out line by line with the field it
// comes from, so that two ways of reading the same bytes can be compared and a difference
// names its field.

#include <Orvelle/model/feed.h>

#include <QString>
#include <QStringList>

namespace TestSupport {

/// One line per abstract field of \a feed and its parts ("item[2].author[0].name: ..."; a
/// null string as <null>, line breaks escaped), then the additional properties by element
/// name and text, the vocabulary dumps, the feed's and the specific document's dumps. The
/// fields come first, read as a host reads them, before anything that hands out DOM nodes.
QStringList recordFeed(const Orvelle::FeedPtr &feed);

/// The first line where \a left and \a right part, with its number and a few lines before it;
/// a null string when they are equal.
QString firstDifference(const QStringList &left, const QStringList &right, const QString &leftName,
    const QString &rightName);

} // namespace TestSupport

#endif
