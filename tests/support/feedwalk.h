#ifndef ORVELLE_TESTS_SUPPORT_FEEDWALK_H
#define ORVELLE_TESTS_SUPPORT_FEEDWALK_H

// Reads what a caller can read from a parsed feed and checks the promises callers build on.

#include <Orvelle/model/feed.h>

#include <QDomElement>
#include <QMultiMap>
#include <QString>
#include <QtGlobal>

namespace TestSupport {

enum class Reach {
    // Every abstract value, as a reader showing the feed would (what bench/ times); not the
    // additional properties, which hand out DOM nodes and so may build the DOM.
    Fields,
    Everything, // besides, every dump, the format-specific objects and the visitors
};

struct WalkResult
{
    quint64 characters = 0; // a sum over what was read, so that nothing is optimised away
    QString problem; // the first broken promise; null when all held

    void fail(const QString &what)
    {
        if (problem.isNull())
            problem = what;
    }
    void add(const QString &text) { characters += quint64(text.size()) + !text.isNull(); }
    void add(qint64 value) { characters += quint64(value); }
};

/// Everything \a reach names of \a feed; a null feed is a broken promise.
WalkResult walkFeed(const Orvelle::FeedPtr &feed, Reach reach = Reach::Everything);

/// The typed vocabulary values (iTunes, Podcasting 2.0, Media RSS, links) of \a feed and its
/// items, read through their dumps (which call every accessor); walkFeed() adds them for
/// Reach::Everything.
void walkVocabularies(const Orvelle::FeedPtr &feed, WalkResult &result);

// The same for parts kept apart from their feed, adding to \a result.
void walkItem(const Orvelle::ItemPtr &item, WalkResult &result, Reach reach = Reach::Everything);
void walkPerson(const Orvelle::PersonPtr &person, WalkResult &result,
                Reach reach = Reach::Everything);
void walkCategory(const Orvelle::CategoryPtr &category, WalkResult &result,
                  Reach reach = Reach::Everything);
void walkEnclosure(const Orvelle::EnclosurePtr &enclosure, WalkResult &result,
                   Reach reach = Reach::Everything);
void walkImage(const Orvelle::ImagePtr &image, const QString &what, WalkResult &result,
               Reach reach = Reach::Everything);
void walkProperties(const QMultiMap<QString, QDomElement> &properties, WalkResult &result,
                    Reach reach = Reach::Everything);

} // namespace TestSupport

#endif
