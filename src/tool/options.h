#ifndef ORVELLE_TOOL_OPTIONS_H
#define ORVELLE_TOOL_OPTIONS_H

#include <QString>
#include <QStringList>
#include <QUrl>

namespace Orvelle::Tool {

enum class OutputFormat { Dump, Specific, Json };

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
    int timeoutMsecs = 0; // 0: the retriever's default
    qint64 maximumSize = 0; // 0: the retriever's default
    bool listFeeds = false; // print the feeds SOURCE offers instead of reading it
};

/// Reads the command line (arguments include the program name first).
Options parseOptions(const QStringList &arguments);

/// Turns SOURCE into an address: a file: or http(s): URL, or a local path. An empty URL and
/// a message in error when SOURCE names an unsupported scheme.
QUrl sourceToUrl(const QString &source, QString *error);

} // namespace Orvelle::Tool

#endif
