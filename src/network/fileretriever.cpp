#include <Orvelle/network/fileretriever.h>

#include <Orvelle/network/retrievererror.h>

#include <QFile>
#include <QMetaObject>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orvelle {

class FileRetriever::FileRetrieverPrivate
{
public:
    qint64 maximumSize = 50 * 1024 * 1024;
    int error = NoError;
    quint64 generation = 0; // a queued report only goes out while this is unchanged
};

FileRetriever::FileRetriever()
    : d(new FileRetrieverPrivate)
{
}

FileRetriever::~FileRetriever() = default;

// The file name as the file system has it. The URL's percent-encoding keeps every byte, even
// of a name that is not UTF-8, which QString (and so toLocalFile()) cannot hold.
static QByteArray localFileName(const QUrl &url)
{
    if (!url.host().isEmpty())
        return QFile::encodeName(url.toLocalFile());
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

static int readFile(const QByteArray &path, qint64 maximumSize, QByteArray *data)
{
    struct stat status;
    if (path.isEmpty() || ::stat(path.constData(), &status) != 0)
        return errno == EACCES ? FileNotReadable : FileNotFound;
    // Directories, devices and pipes: reading /dev/zero or a FIFO would never end.
    if (!S_ISREG(status.st_mode))
        return NotAFile;
    if (status.st_size > maximumSize)
        return SizeLimitExceeded;
    // Never blocks on a FIFO put in the file's place since; what was opened is checked again.
    const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return FileNotReadable;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return NotAFile;
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return FileNotReadable;
    }
    // Read in chunks up to one byte past the cap: the file may grow after the size check.
    constexpr qint64 chunk = 64 * 1024;
    while (!file.atEnd() && data->size() <= maximumSize) {
        const QByteArray part = file.read(qMin(chunk, maximumSize + 1 - data->size()));
        if (part.isEmpty())
            break;
        data->append(part);
    }
    if (file.error() != QFileDevice::NoError)
        return FileNotReadable;
    if (data->size() > maximumSize)
        return SizeLimitExceeded;
    return NoError;
}

void FileRetriever::retrieveData(const QUrl &url)
{
    QByteArray data;
    int code = url.isLocalFile() ? readFile(localFileName(url), d->maximumSize, &data)
                                 : int(UnsupportedScheme);
    if (code != NoError)
        data.clear();
    const quint64 generation = d->generation;
    // Report from the event loop, as the loader's callers expect of every shipped retriever.
    QMetaObject::invokeMethod(
        this,
        [this, generation, data, code] {
            if (generation != d->generation)
                return;
            d->error = code;
            Q_EMIT dataRetrieved(data, code == NoError); // may delete this
        },
        Qt::QueuedConnection);
}

int FileRetriever::errorCode() const
{
    return d->error;
}

void FileRetriever::abort()
{
    ++d->generation;
}

void FileRetriever::setMaximumSize(qint64 bytes)
{
    d->maximumSize = bytes;
}

qint64 FileRetriever::maximumSize() const
{
    return d->maximumSize;
}

} // namespace Orvelle
