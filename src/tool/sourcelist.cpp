/*
 * Turns the command line's choice of input into a stream of sources that the run pulls one by one.
 * Arguments and OPML files are known in full before the run starts and are served from memory; a
 * list file is read only as far as the run has asked. A failure to open or parse ends in a null
 * list with a message and an exit status, while a read error in the middle of a list file shows
 * only later, through error() once next() has returned false.
 */
#include "sourcelist.h"
#include "toolrun.h"

#include <Orvelle/opml/document.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace Orvelle::Tool {

namespace {

// A line longer than this is no address anyone typed: it is reported, not buffered.
constexpr qint64 MaximumLine = 64 * 1024;

// Serves a list that is complete from the start; m_next is the index of the next source to hand
// out.
class FixedList : public SourceList
{
public:
    explicit FixedList(QList<ListedSource> sources)
        : m_sources(std::move(sources))
    {
    }

    bool next(ListedSource *source) override
    {
        // Once past the end, further calls keep returning false, so several workers may each find
        // the end for themselves.
        if (m_next >= m_sources.size())
            return false;
        *source = std::move(m_sources[m_next]);
        m_sources[m_next++] = ListedSource(); // handed out: free it
        return true;
    }

private:
    QList<ListedSource> m_sources;
    qsizetype m_next = 0;
};

// Reads one line at a time, as the run asks for the next source: the list is never all in
// memory, and may be a pipe that never ends.
class LineList : public SourceList
{
public:
    LineList(std::unique_ptr<QFile> file, const QString &name)
        : m_file(std::move(file))
        , m_name(name)
    {
    }

    bool next(ListedSource *source) override
    {
        while (m_file) {
            // 65536 bytes and their newline fit in one read, so a result above 65536 bytes with no
            // newline at its end is the start of a longer line.
            QByteArray line = m_file->readLine(MaximumLine + 2);
            // A blank line still carries its newline, so an empty result means the end of the file
            // or a failed read.
            if (line.isEmpty()) {
                if (m_file->error() != QFileDevice::NoError || !m_file->atEnd())
                    m_error = u"cannot read %1: %2"_s.arg(m_name, m_file->errorString());
                // With the file gone, later calls skip the loop and return false at once, and
                // m_error stays as set here.
                m_file.reset();
                return false;
            }
            ++m_line;
            if (!line.endsWith('\n') && line.size() > MaximumLine) {
                // Skip the rest of the line, whatever its length.
                QByteArray rest;
                // These pieces belong to the line already counted, so m_line stays as it is. An
                // empty read ends the skipping and leaves the end of the file to the next call.
                do
                    rest = m_file->readLine(MaximumLine + 2);
                while (!rest.isEmpty() && !rest.endsWith('\n'));
                *source = ListedSource { QString(), {},
                    u"longer than %1 bytes"_s.arg(MaximumLine),
                    m_line };
                return true;
            }
            // Trimming takes off the line ending, also a carriage return, and lets an indented #
            // still mark a comment.
            const QString text = QString::fromUtf8(line).trimmed();
            if (text.isEmpty() || text.startsWith(u'#'))
                continue;
            *source = ListedSource { text, {}, QString(), m_line };
            return true;
        }
        return false;
    }

private:
    std::unique_ptr<QFile> m_file;
    QString m_name;
    qint64 m_line = 0;
};

std::unique_ptr<QFile> openFile(const QString &path, QString *error, const QString &name)
{
    auto file = std::make_unique<QFile>();
    bool opened;
    // QFile does not close a descriptor it is given this way, so standard input stays open after
    // the file object is gone.
    if (path == u"-"_s) {
        opened = file->open(STDIN_FILENO, QIODevice::ReadOnly);
    } else {
        file->setFileName(path);
        opened = file->open(QIODevice::ReadOnly);
    }
    if (!opened) {
        *error = u"cannot read %1: %2"_s.arg(name, file->errorString());
        return nullptr;
    }
    return file;
}

} // namespace

SourceList::~SourceList() = default;

std::unique_ptr<SourceList> SourceList::open(const QStringList &arguments,
    const QString &sourcesFrom, const QString &opmlFile, QString *error, int *status,
    QString *title)
{
    *status = ExitRetrieverFailed;
    // A list file wins over an OPML file, and both win over the arguments. The status set above
    // stands for failures to open or read; the caller looks at it only when the result is null.
    if (!sourcesFrom.isNull()) {
        const QString name = sourcesFrom == u"-"_s ? u"the source list on standard input"_s
                                                   : u"the source list %1"_s.arg(sourcesFrom);
        std::unique_ptr<QFile> file = openFile(sourcesFrom, error, name);
        if (!file)
            return nullptr;
        return std::make_unique<LineList>(std::move(file), name);
    }
    if (!opmlFile.isNull()) {
        const QString name = opmlFile == u"-"_s ? u"the OPML file on standard input"_s
                                                : u"the OPML file %1"_s.arg(opmlFile);
        std::unique_ptr<QFile> file = openFile(opmlFile, error, name);
        if (!file)
            return nullptr;
        // One byte past the limit tells a file that is too large without reading all of it.
        const QByteArray bytes = file->read(Opml::Document::maximumSize() + 1);
        // read() returns what it got before an error, so without this check a cut-off file would
        // go to the parser and be reported as a bad list.
        if (file->error() != QFileDevice::NoError) {
            *error = u"cannot read %1: %2"_s.arg(name, file->errorString());
            return nullptr;
        }
        Opml::ReadError readError;
        const Opml::Document document = Opml::Document::read(bytes, &readError);
        if (readError.code != Opml::ErrorCode::NoError) {
            *error = u"%1 is not a subscription list: %2"_s.arg(name, readError.message);
            // A file over the limit keeps the status of a failed retrieval; other parse errors
            // mean the content is wrong and get their own status.
            if (readError.code == Opml::ErrorCode::TooLarge)
                *error = u"%1 is larger than %2 bytes"_s.arg(name).arg(
                    Opml::Document::maximumSize());
            else
                *status = ExitNotAFeed;
            return nullptr;
        }
        *title = document.title();
        QList<ListedSource> sources;
        for (const Opml::Outline &feed : document.feeds())
            sources.append(ListedSource { feed.xmlUrl().trimmed(), feed.folderPath(), {}, 0 });
        return std::make_unique<FixedList>(std::move(sources));
    }
    QList<ListedSource> sources;
    for (const QString &argument : arguments)
        sources.append(ListedSource { argument, {}, {}, 0 });
    return std::make_unique<FixedList>(std::move(sources));
}

} // namespace Orvelle::Tool
