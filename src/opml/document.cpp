/*
 * Holds an OPML document as an implicitly shared record and edits its tree of outlines. Copies
 * share one record, and a non-const access through d detaches it first, so a setter never changes
 * another copy. The tree is made of values with no parent links: feeds() walks down it with
 * explicit stacks, while addFeed() copies the folders along one path and stores them back up to
 * the body.
 */
#include <Orvelle/opml/document.h>

#include "opml/opml_p.h"

using namespace Qt::StringLiterals;

namespace Orvelle::Opml {

// Starts with null strings and zero dates, which writeDocument() takes as absent and leaves out.
Document::Document()
    : d(new DocumentPrivate)
{
}

// Defaulted here rather than in the header, because QSharedDataPointer needs the complete
// DocumentPrivate to copy or destroy it.
Document::Document(const Document &other) = default;
Document &Document::operator=(const Document &other) = default;
Document::~Document() = default;

bool Document::operator==(const Document &other) const
{
    if (d == other.d)
        return true;
    // QString treats null and empty as equal, so a document without a title equals one with an
    // empty title, though only the latter is written with a title element.
    return d->title == other.d->title && d->ownerName == other.d->ownerName
        && d->ownerEmail == other.d->ownerEmail && d->ownerId == other.d->ownerId
        && d->dateCreated == other.d->dateCreated && d->dateModified == other.d->dateModified
        && d->otherHead == other.d->otherHead && d->outlines == other.d->outlines;
}

QByteArray Document::toOpml() const { return writeDocument(*this); }

QString Document::version() const { return d->version; }
QString Document::title() const { return d->title; }
void Document::setTitle(const QString &title) { d->title = title; }
QString Document::ownerName() const { return d->ownerName; }
void Document::setOwnerName(const QString &name) { d->ownerName = name; }
QString Document::ownerEmail() const { return d->ownerEmail; }
void Document::setOwnerEmail(const QString &email) { d->ownerEmail = email; }
QString Document::ownerId() const { return d->ownerId; }
void Document::setOwnerId(const QString &id) { d->ownerId = id; }
time_t Document::dateCreated() const { return d->dateCreated; }
void Document::setDateCreated(time_t date) { d->dateCreated = date; }
time_t Document::dateModified() const { return d->dateModified; }
void Document::setDateModified(time_t date) { d->dateModified = date; }
QList<Attribute> Document::otherHeadElements() const { return d->otherHead; }

void Document::setHeadElement(const QString &name, const QString &text)
{
    QList<Attribute> &head = d->otherHead;
    for (qsizetype i = 0; i < head.size(); ++i) {
        if (head.at(i).first == name) {
            // Null removes, but an empty text is stored and written as an element without content.
            if (text.isNull())
                head.removeAt(i);
            else
                head[i].second = text;
            return;
        }
    }
    if (!text.isNull())
        head.append({ name, text });
}

QList<Outline> Document::outlines() const { return d->outlines; }
void Document::setOutlines(const QList<Outline> &outlines) { d->outlines = outlines; }
void Document::appendOutline(const Outline &outline) { d->outlines.append(outline); }

QList<Outline> Document::feeds() const
{
    QList<Outline> feeds;
    // Depth first, in document order, without recursion: the depth is bounded only by the
    // reader's limit, or not at all for a document built by hand.
    QList<QList<Outline>> pending { d->outlines };
    QList<qsizetype> next { 0 };
    while (!pending.isEmpty()) {
        const qsizetype index = next.constLast();
        if (index >= pending.constLast().size()) {
            pending.removeLast();
            next.removeLast();
            continue;
        }
        // Advanced before descending, so that the walk resumes at the next sibling. For a folder A
        // holding B, followed by C, next goes {0}, {1, 0}, {1, 1}, {1}, giving A, B, C.
        ++next.last();
        const Outline outline = pending.constLast().at(index);
        if (outline.isComment())
            continue;
        if (outline.isFeed())
            feeds.append(outline);
        // A feed's own children are visited too. children() rather than the raw record, since its
        // copies carry the folderPath.
        const QList<Outline> children = outline.children();
        if (!children.isEmpty()) {
            pending.append(children);
            next.append(0);
        }
    }
    return feeds;
}

namespace {

// Puts outline at index, or after the others when index is one past the end.
void place(QList<Outline> &list, qsizetype index, const Outline &outline)
{
    if (index == list.size())
        list.append(outline);
    else
        list[index] = outline;
}

} // namespace

void Document::addFeed(const Outline &feed, const QStringList &folderPath)
{
    // Finds (or makes) each folder on the way down, then puts the changed folders back from
    // the innermost out: the outlines are values.
    std::vector<Outline> chain;
    std::vector<qsizetype> indexes;
    QList<Outline> level = d->outlines;
    for (const QString &name : folderPath) {
        // The size stands for "not found" and is also the index at which place() appends.
        qsizetype found = level.size();
        for (qsizetype i = 0; i < level.size(); ++i) {
            const Outline &candidate = level.at(i);
            if (!candidate.isFeed() && !candidate.isInclude() && candidate.text() == name) {
                found = i;
                break;
            }
        }
        Outline folder;
        if (found < level.size())
            folder = level.at(found);
        else
            folder.setText(name);
        chain.push_back(folder);
        indexes.push_back(found);
        level = OutlineBuilder::data(folder).children;
    }
    Outline child = feed;
    // The path follows from the position in the tree, so one left from feeds() must not be stored.
    OutlineBuilder::data(child).folderPath.clear();
    qsizetype index = level.size();
    // With path News, Tech, where News is at 1 in the body and has two children but no Tech,
    // indexes is {1, 2}: the feed goes into Tech at 0, Tech is appended to News at 2, and News
    // replaces the old one at 1.
    for (size_t i = chain.size(); i-- > 0;) {
        Outline folder = chain[i];
        place(OutlineBuilder::data(folder).children, index, child);
        child = folder;
        index = indexes[i];
    }
    place(d->outlines, index, child);
}

} // namespace Orvelle::Opml
