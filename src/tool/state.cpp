/*
 * Keeps what one run learns about its sources for the next run, in a JSON file. load() takes a
 * lock, checks the file's format and version and fills a table in memory; value() answers from
 * that table; save() merges a run's changes over it and replaces the file in one step. The table
 * is not changed by save(), so value() keeps giving what was loaded. The lock is held from load()
 * until the object is destroyed, which covers the whole time between reading the old state and
 * writing the new one.
 */
#include "state.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace Orvelle::Tool {

namespace {

// load() refuses a file with another number, so raise this when a change to the entries would make
// older readers misread them.
constexpr int StateVersion = 1;
const QLatin1StringView FormatName("orvelle-state");

// Call this straight after the call that failed: a later system call may overwrite errno.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Latin-1 gives each byte one character, so toLatin1() in fromJson() gets the same bytes back:
// byte 0xE9 is stored as U+00E9 and returns as 0xE9.
QJsonValue optionalText(const QByteArray &text)
{
    return text.isNull() ? QJsonValue() : QJsonValue(QString::fromLatin1(text));
}

// Apart from the failure count, a field at its default is left out, and fromJson() leaves the
// default in place for a missing key. A new field needs its line in both functions, or it is lost
// at the next save.
QJsonObject toJson(const SourceState &state)
{
    QJsonObject object;
    if (!state.url.isEmpty())
        object.insert(u"url"_s, state.url.toString(QUrl::FullyEncoded));
    if (!state.etag.isNull())
        object.insert(u"etag"_s, optionalText(state.etag));
    if (!state.lastModified.isNull())
        object.insert(u"lastModified"_s, optionalText(state.lastModified));
    if (!state.digest.isNull())
        object.insert(u"digest"_s, QString::fromLatin1(state.digest));
    // Written as UTC text, so the file reads the same in every time zone: 86400 becomes
    // 1970-01-02T00:00:00Z.
    if (state.nextFetch != 0)
        object.insert(u"nextFetch"_s,
            QDateTime::fromSecsSinceEpoch(qint64(state.nextFetch), Qt::UTC).toString(Qt::ISODate));
    object.insert(u"failures"_s, state.failures);
    if (state.feedInterval > 0)
        object.insert(u"feedInterval"_s, double(state.feedInterval));
    return object;
}

// Missing keys are accepted, wrong types and values out of range are not. On false the state may
// be half filled, and the caller must drop it.
bool fromJson(const QJsonValue &value, SourceState *state)
{
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    // Returns true for a missing or null key and leaves the field untouched, so a null QByteArray
    // still means that the value was never given.
    const auto text = [&object](const QString &key, QByteArray *field) {
        const QJsonValue v = object.value(key);
        if (v.isUndefined() || v.isNull())
            return true;
        if (!v.isString())
            return false;
        *field = v.toString().toLatin1();
        return true;
    };
    QByteArray url;
    if (!text(u"url"_s, &url) || !text(u"etag"_s, &state->etag)
        || !text(u"lastModified"_s, &state->lastModified) || !text(u"digest"_s, &state->digest))
        return false;
    if (!url.isEmpty()) {
        state->url = QUrl::fromEncoded(url, QUrl::StrictMode);
        if (!state->url.isValid())
            return false;
    }
    const QJsonValue next = object.value(u"nextFetch"_s);
    if (!next.isUndefined()) {
        // toString() gives an empty string for a value that is no string, which is no valid date
        // either; a null is therefore refused here, unlike in the text fields.
        const QDateTime time = QDateTime::fromString(next.toString(), Qt::ISODate);
        if (!next.isString() || !time.isValid())
            return false;
        state->nextFetch = time_t(time.toSecsSinceEpoch());
    }
    const QJsonValue failures = object.value(u"failures"_s);
    if (!failures.isUndefined()) {
        // The upper bound keeps the number within an int, whose largest value is 2147483647.
        if (!failures.isDouble() || failures.toDouble() < 0 || failures.toDouble() > 1e9)
            return false;
        state->failures = failures.toInt();
    }
    const QJsonValue interval = object.value(u"feedInterval"_s);
    if (!interval.isUndefined()) {
        if (!interval.isDouble() || interval.toDouble() < 0 || interval.toDouble() > 1e10)
            return false;
        state->feedInterval = qint64(interval.toDouble());
    }
    return true;
}

// write() may take only part of the data: of 10 bytes it may accept 4, and the loop goes on with
// the other 6. A false return leaves errno as write() set it, for the caller's message.
bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

} // namespace

StateFile::StateFile(const QString &path)
    : m_path(path)
{
}

// Closing the descriptor releases the lock. The lock file stays on disk: removing it would let one
// run hold the old file while another creates and locks a new one of the same name.
StateFile::~StateFile()
{
    if (m_lock >= 0)
        ::close(m_lock);
}

bool StateFile::load(QString *error)
{
    // The file itself is replaced on every save, so the lock is a file of its own beside it.
    const QByteArray lockPath = QFile::encodeName(m_path + u".lock"_s);
    // O_CLOEXEC keeps the descriptor out of programs this process starts; one that inherited it
    // would go on holding the lock.
    m_lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lock < 0) {
        *error = u"cannot lock the state file %1: %2"_s.arg(m_path, systemError());
        return false;
    }
    // Taken before the state is read, since another run could otherwise save in between and have
    // its changes overwritten. LOCK_NB makes a second run fail at once instead of waiting.
    if (::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        *error = errno == EWOULDBLOCK
            ? u"the state file %1 is in use by another run"_s.arg(m_path)
            : u"cannot lock the state file %1: %2"_s.arg(m_path, systemError());
        return false;
    }

    QFile file(m_path);
    if (!file.exists())
        return true; // the first run
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"cannot read the state file %1: %2"_s.arg(m_path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll() has no failure result of its own, so a read that broke off shows only here.
    if (file.error() != QFileDevice::NoError) {
        *error = u"cannot read the state file %1: %2"_s.arg(m_path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // Both places are filled by one arg() call, so a percent sign in the path is not taken for a
    // place to fill.
    const QString broken = u"the state file %1 is damaged (%2); move it away to start afresh"_s;
    if (document.isNull()) {
        *error = broken.arg(m_path,
            u"not JSON: %1 at byte %2"_s.arg(parseError.errorString()).arg(parseError.offset));
        return false;
    }
    const QJsonObject root = document.object();
    // object() is empty for a document that is an array, so the format test fails for it as well.
    if (!document.isObject() || root.value(u"format"_s).toString() != FormatName) {
        *error = u"%1 is not an orvelle state file"_s.arg(m_path);
        return false;
    }
    const QJsonValue version = root.value(u"version"_s);
    if (!version.isDouble() || version.toDouble() != StateVersion) {
        *error = u"the state file %1 is of version %2; this orvelle reads version %3"_s.arg(
            m_path, version.isDouble() ? QString::number(version.toDouble()) : u"unknown"_s)
                     .arg(StateVersion);
        return false;
    }
    const QJsonValue sources = root.value(u"sources"_s);
    if (!sources.isObject()) {
        *error = broken.arg(m_path, u"no sources"_s);
        return false;
    }
    const QJsonObject entries = sources.toObject();
    m_sources.reserve(entries.size());
    // One bad entry fails the whole load. Skipping it instead would drop that source's state for
    // good at the next save.
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        SourceState state;
        if (!fromJson(it.value(), &state)) {
            *error = broken.arg(m_path, u"the entry of %1 cannot be read"_s.arg(it.key()));
            return false;
        }
        m_sources.insert(it.key(), state);
    }
    return true;
}

bool StateFile::save(const QHash<QString, SourceState> &updates, QString *error) const
{
    // Entries this run did not touch are carried over. With alpha and beta in the file and updates
    // for beta and gamma, alpha is written as read and the other two come from the updates.
    QJsonObject sources;
    for (auto it = m_sources.constBegin(); it != m_sources.constEnd(); ++it) {
        if (!updates.contains(it.key()))
            sources.insert(it.key(), toJson(it.value()));
    }
    for (auto it = updates.constBegin(); it != updates.constEnd(); ++it)
        sources.insert(it.key(), toJson(it.value()));
    const QJsonObject root { { u"format"_s, FormatName }, { u"version"_s, StateVersion },
        { u"sources"_s, sources } };
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);

    // A new file beside the old one, synced before it replaces it: a crash at any point
    // leaves one whole file under the name.
    const QFileInfo info(m_path);
    const QByteArray target = QFile::encodeName(m_path);
    const QByteArray temporary
        = QFile::encodeName(m_path + u".tmp-%1"_s.arg(QCoreApplication::applicationPid()));
    struct stat old;
    // The new file takes over the permission bits of the one it replaces; a first file is readable
    // by its owner only.
    const mode_t mode = ::stat(target.constData(), &old) == 0 ? (old.st_mode & 07777) : 0600;
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        *error = u"cannot write the state file %1: %2"_s.arg(m_path, systemError());
        return false;
    }
    // The message is made before close() and unlink(), which could change errno.
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        *error = u"cannot write the state file %1: %2"_s.arg(m_path, systemError());
        ::close(fd);
        ::unlink(temporary.constData());
        return false;
    }
    // close() can still report a failed write, so the rename waits for its success. Until the
    // rename the old file has not been touched.
    if (::close(fd) != 0 || ::rename(temporary.constData(), target.constData()) != 0) {
        *error = u"cannot write the state file %1: %2"_s.arg(m_path, systemError());
        ::unlink(temporary.constData());
        return false;
    }
    // The rename itself lasts once the directory is on disk.
    const QByteArray directory = QFile::encodeName(info.absolutePath());
    // A failure here is not reported: the new state is already in place under its name.
    const int dir = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace Orvelle::Tool
