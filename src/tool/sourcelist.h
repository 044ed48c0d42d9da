#ifndef ORVELLE_TOOL_SOURCELIST_H
#define ORVELLE_TOOL_SOURCELIST_H

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace Orvelle::Tool {

/// One source of a list, as listed.
struct ListedSource
{
    QString text; // as typed, trimmed
    QStringList folderPath; // in the OPML file it came from
    QString problem; // set when the line cannot be a source; text is then empty
    qint64 line = 0; // in a list file; 0 otherwise
};

/// Where the sources of a run come from: arguments, a list read as it is consumed, or an OPML
/// file. next() is called from the worker threads, one at a time.
class SourceList
{
public:
    virtual ~SourceList();
    /// The next source; false at the end of the list (or when it can be read no further,
    /// which error() then tells).
    virtual bool next(ListedSource *source) = 0;
    /// Why the list ended early; null when it did not.
    QString error() const { return m_error; }

    /// The list the options name; null, with \a error and the exit \a status, when it cannot
    /// be opened or read. \a title is the OPML file's.
    static std::unique_ptr<SourceList> open(const QStringList &arguments,
        const QString &sourcesFrom, const QString &opmlFile, QString *error, int *status,
        QString *title);

protected:
    QString m_error;
};

} // namespace Orvelle::Tool

#endif
