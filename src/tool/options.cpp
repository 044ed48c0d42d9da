#include "options.h"

#include <Orvelle/core/tools.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits>

using namespace Qt::StringLiterals;

namespace Orvelle::Tool {

QString withoutPassword(const QString &source)
{
    // scheme://user:password@host: the password goes, the rest stays as typed.
    static const QRegularExpression userInfo(u"^([A-Za-z][A-Za-z0-9+.-]*://[^/?#@:]*):[^/?#@]*@"_s);
    QString shown = source;
    return shown.replace(userInfo, u"\\1@"_s);
}

namespace {

QList<QByteArray> &rawArguments()
{
    static QList<QByteArray> arguments;
    return arguments;
}

// A name that is not UTF-8 reaches us as a QString with U+FFFD in place of its bytes, which
// names no file: the command line's own bytes do, and a file: URL carries them percent-encoded.
QUrl localFileUrl(const QString &source)
{
    if (source.contains(QChar::ReplacementCharacter)) {
        for (const QByteArray &raw : std::as_const(rawArguments())) {
            if (raw.isEmpty() || QFile::decodeName(raw) != source)
                continue;
            const QByteArray path = raw.startsWith('/')
                ? raw
                : QFile::encodeName(QDir::currentPath()) + '/' + raw;
            return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"));
        }
    }
    return QUrl::fromLocalFile(QFileInfo(source).absoluteFilePath());
}

} // namespace

void setRawArguments(int argc, char **argv)
{
    rawArguments().clear();
    for (int i = 1; i < argc; ++i)
        rawArguments().append(QByteArray(argv[i]));
}

QUrl sourceToUrl(const QString &source, QString *error)
{
    static const QRegularExpression schemeRe(u"^([A-Za-z][A-Za-z0-9+.-]*):"_s);
    const QRegularExpressionMatch match = schemeRe.match(source);
    if (match.hasMatch()) {
        const QString scheme = match.captured(1).toLower();
        if (scheme == u"http"_s || scheme == u"https"_s) {
            const QUrl url(source);
            if (!url.isValid() || url.host().isEmpty()) {
                *error = u"'%1' is not a valid URL"_s.arg(withoutPassword(source));
                return QUrl();
            }
            return url;
        }
        if (scheme == u"file"_s) {
            const QUrl url(source);
            if (!url.isValid() || !url.isLocalFile() || url.toLocalFile().isEmpty()) {
                *error = u"'%1' is not a valid file URL"_s.arg(withoutPassword(source));
                return QUrl();
            }
            return url;
        }
        // "name:x.xml" is a file name; "scheme://..." is an address we cannot fetch.
        if (source.mid(match.capturedLength()).startsWith(u"//"_s)) {
            *error = u"unsupported URL scheme '%1' (use a file path, file:, http: or https:)"_s.arg(
                match.captured(1));
            return QUrl();
        }
    }
    return localFileUrl(source);
}

static Options usageError(const QString &message)
{
    Options options;
    options.action = Options::UsageError;
    options.error = message;
    return options;
}

Options withSource(Options options, const QString &source)
{
    options.source = source;
    options.fromStdin = source == u"-"_s;
    QString error;
    options.url = options.fromStdin ? QUrl() : sourceToUrl(source, &error);
    return options;
}

Options parseOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Reads a web feed (RSS 0.90-2.0, RSS 1.0, Atom 0.3/1.0, JSON Feed 1.0/1.1) and prints it.\n\n"
        "Exit status: 0 success, 2 usage error, 3 the source could not be read,\n"
        "4 the source is not a feed, 5 not modified (HTTP 304 to --if-none-match or\n"
        "--if-modified-since)."_s);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption formatOption(u"format"_s,
        u"Output: dump (the abstract feed, default), specific (the format's own "
        "document), json, or opml (the feeds read as one OPML 2.0 subscription list)."_s,
        u"dump|specific|json|opml"_s);
    const QCommandLineOption preferOption(u"prefer"_s,
        u"Format to try first when several could read the document."_s, u"rss2|atom|rdf|json"_s);
    const QCommandLineOption followOption(u"follow"_s,
        u"When SOURCE is a web page that links to a feed, load that feed once (http and "
        "https, or a local file from a local page)."_s);
    const QCommandLineOption timeoutOption(u"timeout"_s,
        u"Give up on an http(s) request after this many seconds (default 30)."_s, u"SECONDS"_s);
    const QCommandLineOption maxSizeOption(
        u"max-size"_s, u"Refuse a document larger than this (default 52428800)."_s, u"BYTES"_s);
    const QCommandLineOption ifNoneMatchOption(u"if-none-match"_s,
        u"Fetch an http(s) feed only if its ETag is no longer this one (exit status 5 if it "
        "is)."_s,
        u"ETAG"_s);
    const QCommandLineOption ifModifiedSinceOption(u"if-modified-since"_s,
        u"Fetch an http(s) feed only if it changed after this date (an HTTP date such as "
        "\"Tue, 15 Nov 1994 12:45:26 GMT\", or ISO 8601); exit status 5 if not."_s,
        u"DATE"_s);
    const QCommandLineOption userAgentOption(
        u"user-agent"_s, u"Send this User-Agent with http(s) requests."_s, u"AGENT"_s);
    const QCommandLineOption jobsOption(u"jobs"_s,
        u"With several sources, load and parse this many at once (default: one per core)."_s,
        u"N"_s);
    const QCommandLineOption listFeedsOption(u"list-feeds"_s,
        u"Print the feeds SOURCE offers, one per line: address, type and title, separated by "
        "tabs (SOURCE itself when it is a feed)."_s);
    const QCommandLineOption recoverOption(u"recover"_s,
        u"Read a document that is not well-formed XML, or not laid out as its format "
        "expects, by repairing it (see the guide for what is repaired)."_s);
    const QCommandLineOption sanitizeOption(u"sanitize"_s,
        u"Print every HTML field (titles, descriptions, content) as safe to display: "
        "sanitised with the default policy, URLs resolved against each item's base."_s);
    const QCommandLineOption sourcesFromOption(u"sources-from"_s,
        u"Read the sources from FILE (- for standard input), one per line; blank lines and "
        "lines starting with # are skipped. Read as the sources are loaded, so the list may "
        "be endless."_s,
        u"FILE"_s);
    const QCommandLineOption opmlOption(u"opml"_s,
        u"Read every feed of the OPML subscription list FILE; JSON lines name each feed's "
        "folder."_s,
        u"FILE"_s);
    const QCommandLineOption stateOption(u"state"_s,
        u"Keep validators, moved addresses and next fetch times in FILE across runs: load "
        "only sources that are due, print only those that changed."_s,
        u"FILE"_s);
    const QCommandLineOption forceOption(
        u"force"_s, u"With --state, load sources that are not due yet as well."_s);
    const QCommandLineOption helpOption(
        QStringList { u"h"_s, u"help"_s }, u"Show this help and exit."_s);
    const QCommandLineOption versionOption(u"version"_s, u"Show the version and exit."_s);
    parser.addOptions({ formatOption, preferOption, followOption, listFeedsOption, recoverOption,
        timeoutOption, maxSizeOption, ifNoneMatchOption, ifModifiedSinceOption, userAgentOption,
        jobsOption, helpOption, versionOption });
    parser.addOptions({ sourcesFromOption, opmlOption, stateOption, forceOption });
    parser.addOption(sanitizeOption);
    parser.addPositionalArgument(u"SOURCE"_s,
        u"A file path, a file:, http: or https: URL, or - for standard input. Several sources "
        "are printed in the order given; a failed one is reported on stderr, and the exit "
        "status is the highest of all (5, not modified, below every failure)."_s,
        u"SOURCE..."_s);

    if (!parser.parse(arguments)) {
        QString error = parser.errorText();
        if (error.endsWith(u'.'))
            error.chop(1); // the message goes on after it
        return usageError(error);
    }
    if (parser.isSet(helpOption)) {
        Options options;
        options.action = Options::Help;
        options.helpText = parser.helpText();
        return options;
    }
    if (parser.isSet(versionOption)) {
        Options options;
        options.action = Options::Version;
        return options;
    }

    Options options;
    // The last occurrence wins, as with most command-line tools.
    if (parser.isSet(formatOption)) {
        const QString format = parser.values(formatOption).constLast();
        if (format == u"dump"_s)
            options.format = OutputFormat::Dump;
        else if (format == u"specific"_s)
            options.format = OutputFormat::Specific;
        else if (format == u"json"_s)
            options.format = OutputFormat::Json;
        else if (format == u"opml"_s)
            options.format = OutputFormat::Opml;
        else
            return usageError(
                u"unknown output format '%1' (use dump, specific, json or opml)"_s.arg(format));
    }
    if (parser.isSet(preferOption)) {
        const QString prefer = parser.values(preferOption).constLast();
        if (prefer != u"rss2"_s && prefer != u"atom"_s && prefer != u"rdf"_s
            && prefer != u"json"_s)
            return usageError(
                u"unknown feed format '%1' (use rss2, atom, rdf or json)"_s.arg(prefer));
        options.prefer = prefer;
    }
    options.follow = parser.isSet(followOption);
    options.listFeeds = parser.isSet(listFeedsOption);
    if (options.listFeeds) {
        // These choose how a feed is read and printed; a list of feeds has no such choice.
        for (const QCommandLineOption *other :
            { &formatOption, &preferOption, &followOption, &recoverOption }) {
            // An OPML list is one more way to write the feeds found.
            if (other == &formatOption && options.format == OutputFormat::Opml)
                continue;
            if (parser.isSet(*other))
                return usageError(u"--list-feeds cannot be combined with --%1"_s.arg(
                    other->names().constFirst()));
        }
    }
    options.recover = parser.isSet(recoverOption);
    options.sanitize = parser.isSet(sanitizeOption);
    if (options.sanitize) {
#ifndef ORVELLE_TOOL_HTML
        return usageError(u"--sanitize is not available: built without the HTML library"_s);
#endif
        if (options.listFeeds || options.format == OutputFormat::Specific)
            return usageError(
                u"--sanitize cannot be combined with --format specific or --list-feeds"_s);
    }
    if (parser.isSet(timeoutOption)) {
        const QString text = parser.values(timeoutOption).constLast();
        bool ok = false;
        const double seconds = text.toDouble(&ok);
        // At least one millisecond, and no more than an int of milliseconds holds.
        if (!ok || !(seconds >= 0.001)
            || seconds > double(std::numeric_limits<int>::max()) / 1000.0)
            return usageError(
                u"--timeout needs a positive number of seconds, not '%1'"_s.arg(text));
        options.timeoutMsecs = qRound(seconds * 1000.0);
    }
    if (parser.isSet(maxSizeOption)) {
        const QString text = parser.values(maxSizeOption).constLast();
        bool ok = false;
        const qint64 bytes = text.toLongLong(&ok);
        if (!ok || bytes <= 0)
            return usageError(
                u"--max-size needs a positive whole number of bytes, not '%1'"_s.arg(text));
        options.maximumSize = bytes;
    }

    if (parser.isSet(ifNoneMatchOption)) {
        const QString etag = parser.values(ifNoneMatchOption).constLast();
        if (etag.isEmpty() || etag.contains(u'\r') || etag.contains(u'\n'))
            return usageError(u"--if-none-match needs an ETag on one line"_s);
        options.ifNoneMatch = etag.toUtf8();
    }
    if (parser.isSet(ifModifiedSinceOption)) {
        const QString text = parser.values(ifModifiedSinceOption).constLast();
        const time_t seconds = parseDate(text, RFCDate);
        if (!seconds)
            return usageError(u"--if-modified-since needs a date, not '%1'"_s.arg(text));
        options.ifModifiedSince = QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC);
    }
    if (parser.isSet(userAgentOption)) {
        const QString agent = parser.values(userAgentOption).constLast();
        if (agent.isEmpty() || agent.contains(u'\r') || agent.contains(u'\n'))
            return usageError(u"--user-agent needs a name on one line"_s);
        options.userAgent = agent.toUtf8();
    }
    if (parser.isSet(jobsOption)) {
        const QString text = parser.values(jobsOption).constLast();
        bool ok = false;
        const int jobs = text.toInt(&ok);
        if (!ok || jobs <= 0)
            return usageError(u"--jobs needs a positive whole number, not '%1'"_s.arg(text));
        options.jobs = jobs;
    }

    const QStringList positional = parser.positionalArguments();
    if (parser.isSet(sourcesFromOption) || parser.isSet(opmlOption)) {
        if (parser.isSet(sourcesFromOption) && parser.isSet(opmlOption))
            return usageError(u"--sources-from and --opml cannot be combined"_s);
        if (!positional.isEmpty())
            return usageError(u"SOURCE cannot be given with --sources-from or --opml"_s);
        if (parser.isSet(sourcesFromOption)) {
            options.sourcesFrom = parser.values(sourcesFromOption).constLast();
            if (options.sourcesFrom.isEmpty())
                return usageError(u"--sources-from needs a file name or -"_s);
        } else {
            options.opmlFile = parser.values(opmlOption).constLast();
            if (options.opmlFile.isEmpty())
                return usageError(u"--opml needs a file name or -"_s);
        }
    }
    if (parser.isSet(stateOption)) {
        options.stateFile = parser.values(stateOption).constLast();
        if (options.stateFile.isEmpty() || options.stateFile == u"-"_s)
            return usageError(u"--state needs a file name"_s);
    }
    options.force = parser.isSet(forceOption);
    if (options.force && options.stateFile.isNull())
        return usageError(u"--force needs --state"_s);
    if (!options.sourcesFrom.isNull() || !options.opmlFile.isNull()) {
        options.jsonLines = true;
        return options;
    }
    if (positional.isEmpty())
        return usageError(u"no SOURCE given"_s);
    // Every source is checked before any is loaded: a typo fails the whole call at once.
    for (const QString &source : positional) {
        if (source.isEmpty())
            return usageError(u"SOURCE is empty"_s);
        if (source == u"-"_s)
            continue;
        QString error;
        if (sourceToUrl(source, &error).isEmpty())
            return usageError(error);
    }
    if (positional.count(u"-"_s) > 1)
        return usageError(u"standard input (-) can be read once only"_s);
    if (positional.size() > 1 || options.streams()) {
        options.sources = positional;
        options.jsonLines = true;
    }
    return withSource(options, positional.constFirst());
}

} // namespace Orvelle::Tool
