#ifndef ORVELLE_TOOL_OPTIONS_H
#define ORVELLE_TOOL_OPTIONS_H

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Orvelle::Tool {

enum class OutputFormat { Dump, Specific, Json, Opml };

struct Options
{
    enum Action { Run, Help, Version, UsageError };

    Action action = Run;
    QString error; // set for UsageError
    QString helpText; // set for Help

    QString source; // as typed, for messages
    bool fromStdin = false;
    QUrl url; // file: or http(s): address of the source unless fromStdin
    OutputFormat format = OutputFormat::Dump;
    QString prefer; // null: no preferred format
    bool follow = false;
    bool recover = false; // read documents that are not well-formed by repairing them
    int timeoutMsecs = 0; // 0: the retriever's default
    qint64 maximumSize = 0; // 0: the retriever's default
    QByteArray ifNoneMatch; // validators of an earlier fetch, for http(s)
    QDateTime ifModifiedSince;
    QByteArray userAgent; // empty: the retriever's default
    bool listFeeds = false; // print the feeds SOURCE offers instead of reading it
    bool sanitize = false; // HTML fields through the HTML sanitiser

    // Several sources: each one is run as above (source, fromStdin and url set per source);
    // the results are printed in this order, JSON one object per line.
    QStringList sources;
    int jobs = 0; // sources loaded and parsed at once; 0: one per core
    bool jsonLines = false;

    // Subscriptions (see sourcelist.h, streamrun.h, state.h).
    QString sourcesFrom; // a file of sources, one per line; "-" for standard input
    QString opmlFile; // every feed of an OPML file as a source
    QString stateFile; // validators and next fetch times kept across runs
    bool force = false; // with stateFile: load sources that are not due yet as well
    // Set per source by the stream run:
    QStringList folderPath; // of the source in the OPML file
    bool annotate = false; // JSON names the source (and its folder) as listed
    int failures = 0; // failed fetches in a row before this one, from the state
    QByteArray previousDigest; // of the document the state last saw; empty: none
    qint64 feedInterval = 0; // what the feed's own hints asked for when last read; 0: none

    /// Whether the sources go through the streaming run: a list, an OPML file, a state file,
    /// or one OPML document for all of them.
    bool streams() const
    {
        return !sourcesFrom.isNull() || !opmlFile.isNull() || !stateFile.isNull()
            || format == OutputFormat::Opml;
    }
};

/// Reads the command line (arguments include the program name first).
Options parseOptions(const QStringList &arguments);

/// The command line as bytes, for file names that are not UTF-8.
void setRawArguments(int argc, char **argv);

/// \a source with the password of a URL's user information left out, for messages.
QString withoutPassword(const QString &source);

/// \a options for one source (as typed on the command line, checked already).
Options withSource(Options options, const QString &source);

/// Turns SOURCE into an address: a file: or http(s): URL, or a local path. An empty URL and
/// a message in error when SOURCE names an unsupported scheme.
QUrl sourceToUrl(const QString &source, QString *error);

} // namespace Orvelle::Tool

#endif
