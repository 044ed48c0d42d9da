#ifndef ORVELLE_OPML_OPML_P_H
#define ORVELLE_OPML_OPML_P_H

#include <Orvelle/opml/document.h>
#include <Orvelle/opml/outline.h>

#include <QSharedData>

namespace Orvelle::Opml {

class OutlinePrivate : public QSharedData
{
public:
    QString text; // as written; text() adds the stand-ins
    QString title;
    QString type;
    QString xmlUrl;
    QString htmlUrl;
    QString url;
    QString description;
    QString language;
    QString version;
    QStringList categories;
    time_t created = 0;
    bool isComment = false;
    bool isBreakpoint = false;
    QList<Attribute> others;
    QList<Outline> children;
    QStringList folderPath; // set on the copies children() and feeds() hand out
};

class DocumentPrivate : public QSharedData
{
public:
    QString version;
    QString title;
    QString ownerName;
    QString ownerEmail;
    QString ownerId;
    time_t dateCreated = 0;
    time_t dateModified = 0;
    QList<Attribute> otherHead;
    QList<Outline> outlines;
};

// The reader and writer reach the records through these.
class OutlineBuilder
{
public:
    static OutlinePrivate &data(Outline &outline) { return *outline.d; }
    static const OutlinePrivate &data(const Outline &outline) { return *outline.d; }
};

class DocumentBuilder
{
public:
    static DocumentPrivate &data(Document &document) { return *document.d; }
    static const DocumentPrivate &data(const Document &document) { return *document.d; }
};

// Sets the field an attribute name stands for, its name compared without regard to case
// (exports write xmlurl, XMLURL...). False for a name Outline does not know, for a date it
// cannot read, and, unless overwrite is set, for a field already set: such an attribute is
// kept among the others, so nothing read is lost.
bool setKnownAttribute(OutlinePrivate &outline, const QString &name, const QString &value,
    bool overwrite);

QByteArray writeDocument(const Document &document);

} // namespace Orvelle::Opml

#endif
