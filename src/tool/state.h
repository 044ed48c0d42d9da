#ifndef ORVELLE_TOOL_STATE_H
#define ORVELLE_TOOL_STATE_H

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>

#include <ctime>

namespace Orvelle::Tool {

/// What a run keeps about one source for the next run.
struct SourceState
{
    QUrl url; // where it moved for good; empty when it did not
    QByteArray etag;
    QByteArray lastModified;
    QByteArray digest; // SHA-256 of the last document read, in hex
    time_t nextFetch = 0; // not loaded before this time; 0: at once
    int failures = 0; // failed loads in a row
    qint64 feedInterval = 0; // what the feed asked for itself when last read; 0: nothing
};

/// The --state file: JSON, one entry per source as listed. Written whole into a new file that
/// is synced and renamed over the old one, so that a crash leaves either the old state or the
/// new, never a mixture; a lock beside it keeps two runs from sharing it.
class StateFile
{
public:
    explicit StateFile(const QString &path);
    ~StateFile();

    /// Takes the lock and reads the file; a missing file is an empty state. False, with a
    /// message naming the file, for a file that cannot be read, is not a state file, or was
    /// written by another version: such a file is never overwritten.
    bool load(QString *error);
    /// Writes the state (the entries read, with \a updates over them). False, with a
    /// message, when it cannot: the old file is then left as it was.
    bool save(const QHash<QString, SourceState> &updates, QString *error) const;

    /// The entry of a source as listed; a default one for a source never seen.
    SourceState value(const QString &source) const { return m_sources.value(source); }

private:
    QString m_path;
    QHash<QString, SourceState> m_sources;
    int m_lock = -1;
};

} // namespace Orvelle::Tool

#endif
